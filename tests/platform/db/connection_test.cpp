#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "temp_database.h"
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

TEST(Connection, DataSourceIsTheFileOfTheConnectionString) {
    const struct {
        const char* connectionString;
        const char* file;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;"
         "Jet OLEDB:Database Password=qazpelmoku;Data Source=/shop/data/data.mdb",
         "/shop/data/data.mdb"},
        {"Data Source=/shop/data/帐套2.mdb;Persist Security Info=true", "/shop/data/帐套2.mdb"},
        {"/shop/data/data.mdb", "/shop/data/data.mdb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::Connection::dataSourceOf(QString::fromUtf8(c.connectionString)),
                  QString::fromUtf8(c.file));
}

TEST(Connection, RefusesMissingFilesAndFilesThatAreNoDatabase) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("data.mdb"));
    EXPECT_THROW(db::Connection::shared(missing), db::DbError);
    EXPECT_FALSE(QFile::exists(missing));  // never created by opening

    for (const QByteArray& content : {QByteArray("Standard Jet DB\0 not sqlite at all", 34),
                                      QByteArray()}) {
        const QString path = dir.filePath(QStringLiteral("bad.mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        try {
            db::Connection::shared(path);
            ADD_FAILURE() << "opened " << content.size() << " bytes";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.what();
        }
        db::Connection::closeAll();
    }
}

TEST(Connection, OneSharedConnectionPerFile) {
    TempDatabase db;
    const QString roundabout =
        QFileInfo(db.path()).absolutePath() + QStringLiteral("/../") +
        QFileInfo(QFileInfo(db.path()).absolutePath()).fileName() + QStringLiteral("/data.mdb");
    EXPECT_EQ(db::Connection::shared(db.connectionString()), db::Connection::shared(roundabout));
}

TEST(Connection, CreateFromScriptLeavesNoHalfMadeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    EXPECT_THROW(db::Connection::createFromScript(
                     path, QStringLiteral("CREATE TABLE a (x); CREATE TABLE a (x);")),
                 db::DbError);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    db::Connection::createFromScript(path, QStringLiteral("CREATE TABLE a (x);"));
    EXPECT_THROW(db::Connection::createFromScript(path, QStringLiteral("CREATE TABLE b (x);")),
                 db::DbError);
    EXPECT_EQ(db::Query::scalar(path, QStringLiteral("SELECT count(*) FROM a")).asInteger(), 0);
    db::Connection::closeAll();
}

// Another program on the same file: a second, independent connection.
TEST(Connection, TwoProgramsSeeEachOthersCommittedRows) {
    TempDatabase db(QStringLiteral("CREATE TABLE s (v TEXT);"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    auto countInOther = [&] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM s", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    };

    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO s VALUES ('till')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM s")).asInteger(), 1);
    {
        db::Transaction t(db.connectionString());
        db.exec(QStringLiteral("INSERT INTO s VALUES ('office')"));
        EXPECT_EQ(countInOther(), 1);  // not yet committed
        t.commit();
    }
    EXPECT_EQ(countInOther(), 2);
    sqlite3_close(other);
}

}  // namespace
