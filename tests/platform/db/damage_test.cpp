// A database damaged where the programs have not read yet: the damage is
// said plainly where it is met, and from then the program writes nothing
// more to it, on either engine.
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "temp_database.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/fixtures/server_database.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

namespace {

const QString kFile = QStringLiteral(
    "数据库文件已损坏，本次操作没有完成，程序不再向它写入任何内容。请关闭本软件的各个程序，"
    "使用[Dalvren]程序用备份恢复数据库。");

// Fails the test unless `work` throws the damage, said after `what`.
void expectDamage(const std::function<void()>& work, const QString& said) {
    try {
        work();
        FAIL() << "no damage was met";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Damaged) << e.message().toStdString();
        EXPECT_EQ(e.forPerson(QStringLiteral("交易没有保存。")), QStringLiteral("交易没有保存。\n") + said);
    }
}

// The bytes of the database file and its journal files.
QByteArray filesOf(const QString& path) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        QFile file(name);
        hash.addData(name.toUtf8());
        if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
    }
    return hash.result();
}

// Every way of writing, each met with the damage: a lone statement, a
// transaction, and a commit of what a transaction wrote before the damage.
void expectEveryWriteRefused(const QString& connStr, const QString& said) {
    const auto insert = [&] {
        db::Query q(connStr);
        q.setSql(QStringLiteral("insert into 单 (名) values ('后来的')"));
        q.exec();
    };
    expectDamage(insert, said);
    expectDamage([&] {
        db::Transaction t(connStr);
        insert();
        t.commit();
    }, said);
}

}  // namespace

TEST(Damage, AFilesDamagedPageIsSaidWhereItIsReadAndNothingMoreIsWritten) {
    TempDatabase db(QStringLiteral("CREATE TABLE 单 (名 TEXT); CREATE TABLE 坏 (名 TEXT);"
                                   "INSERT INTO 坏 VALUES ('一'); INSERT INTO 单 VALUES ('先前的');"));
    db::Connection::closeAll();
    zeroRootPage(db.path(), QStringLiteral("坏"));

    // The start reads and writes where the file is sound.
    db.exec(QStringLiteral("insert into 单 (名) values ('开始时')"));
    {
        db::Transaction open(db.connectionString());
        db.exec(QStringLiteral("insert into 单 (名) values ('损坏前写的')"));
        expectDamage([&] { db.scalar(QStringLiteral("select count(*) from 坏")); }, kFile);
        expectDamage([&] { open.commit(); }, kFile);
    }
    const QByteArray before = filesOf(db.path());

    expectEveryWriteRefused(db.connectionString(), kFile);
    // What is sound is still read, for the person to look and print.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from 单")).asInteger(), 2);
    db::Connection::closeAll();
    EXPECT_EQ(filesOf(db.path()), before);
}

TEST(Damage, DataTheServerFindsCorruptedIsSaidWhereItIsReadAndNothingMoreIsWritten) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    const ServerDatabase shop(*server);
    const QString connStr = shop.connectionString();
    db::Connection::shared(connStr)->execServerScript(
        QStringLiteral("CREATE TABLE 单 (名 text); CREATE TABLE 坏 (名 text); INSERT INTO 坏 VALUES ('一')"));
    corruptOnServer(connStr, QStringLiteral("坏"));
    const QString said = QStringLiteral(
        "数据库服务器上的数据已损坏，本次操作没有完成，程序不再向它写入任何内容。请关闭本软件的各个程序，"
        "使用[Dalvren]程序用备份恢复数据库。");
    const auto count = [&] {
        return db::Query::scalar(connStr, QStringLiteral("select count(*) from 单")).asInteger();
    };

    {
        db::Query q(connStr);
        q.setSql(QStringLiteral("insert into 单 (名) values ('开始时')"));
        q.exec();
        db::Transaction open(connStr);
        q.exec();
        expectDamage([&] { db::Query::scalar(connStr, QStringLiteral("select count(*) from 坏")); }, said);
    }
    expectEveryWriteRefused(connStr, said);
    EXPECT_EQ(count(), 1);
    // A connection made again after the link broke off writes no more either.
    EXPECT_THROW(db::Connection::shared(connStr)->execServerScript(
                     QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())")),
                 db::DbError);
    expectEveryWriteRefused(connStr, said);
    EXPECT_EQ(count(), 1);
}
