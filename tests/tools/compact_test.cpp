#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/single_instance.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include "tests/fixtures/network_folder.h"
#include "tests/fixtures/read_only_file.h"
#include "tests/tools/tools_fixture.h"
#include "tools/compact/compact_form.h"
#include "tools/compact/compact_logic.h"
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QDir>
#include <sqlite3.h>
#include <atomic>
#include <thread>

namespace {

const QString kFailed = QStringLiteral("出错了，无法压缩！");
const QString kCompactInUse = kFailed + QStringLiteral("\n数据库文件正在使用中,请检查软件是否仍未关闭,操作失败！");

class CompactTest : public ToolsTest {
protected:
    // Every row of every table, as text.
    QStringList everyRow() const {
        const QString cs = pf.connectionString();
        QStringList rows;
        for (const QString& table : db::Query::firstColumn(
                 cs, QStringLiteral("select name from sqlite_master where type='table' "
                                    "and name not like 'sqlite%' order by name"))) {
            db::Query q(cs);
            q.setSql(QStringLiteral("select rowid, * from \"%1\" order by rowid").arg(table));
            q.open();
            for (int r = 0; r < q.recordCount(); ++r) {
                QStringList values{table};
                for (const QVariant& v : q.row(r)) values << v.toString();
                rows << values.join('|');
            }
        }
        db::Connection::closeAll();
        return rows;
    }
    // Many rows written and most removed again: pages a compaction frees.
    void churn() const {
        pf.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 20000) "
                               "insert into 日志表(操作员,操作,时间) select '管理员', printf('mark-%05d', i), "
                               "'2024-05-01 10:00:00' from n"));
        pf.exec(QStringLiteral("delete from 日志表 where 操作 > 'mark-00100'"));
        db::Connection::closeAll();
    }
    QString copy() const { return pf.file(QStringLiteral("data/temp.mdb")); }
};

TEST_F(CompactTest, CompactingKeepsEveryRowAndFreesTheSpace) {
    churn();
    const QStringList before = everyRow();
    const qint64 size = QFileInfo(pf.databasePath()).size();
    const compact::Outcome outcome = compact::compactDatabase();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, QStringLiteral("操作完成!"));
    EXPECT_LT(QFileInfo(pf.databasePath()).size(), size);
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(marksOf(pf.databasePath()).size(), 100);
}

// While the back office or the till runs, nothing changes.
TEST_F(CompactTest, ARefusedCompactionChangesNeitherFile) {
    churn();
    const QByteArray before = liveBytes();
    for (const QString& holder : {shell::ostrandInstance(), shell::kessupInstance()}) {
        SCOPED_TRACE(holder.toStdString());
        os::SingleInstance running(holder);
        const compact::Outcome outcome = compact::compactDatabase();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, kCompactInUse);
        EXPECT_EQ(liveBytes(), before);
        EXPECT_FALSE(QFile::exists(copy()));
    }
}

// Another program that has the database open, reading, writing or only
// holding it, is not compacted away from under: its saves would be in
// neither file. The compaction is refused, and what it commits stays.
TEST_F(CompactTest, AnotherProgramWithTheDatabaseOpenIsNotCompactedAway) {
    churn();
    struct Case {
        const char* what;
        const char* begin;
    };
    const Case cases[] = {
        {"reading", "BEGIN; SELECT count(*) FROM 日志表"},
        {"writing", "BEGIN IMMEDIATE; INSERT INTO 日志表(操作员,操作,时间) VALUES('管理员','mark-other','2024-05-01 10:00:00')"},
        {"open after a read", "SELECT count(*) FROM 日志表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = marksOf(pf.databasePath());
        const OtherProgram other(pf.databasePath());
        ASSERT_EQ(other.exec(c.begin), SQLITE_OK);
        const compact::Outcome outcome = compact::compactDatabase();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, kCompactInUse);
        EXPECT_FALSE(QFile::exists(copy()));
        ASSERT_EQ(other.exec("INSERT INTO 日志表(操作员,操作,时间) VALUES('管理员','mark-after','2024-05-01 10:00:00')"),
                  SQLITE_OK);
        if (std::string(c.begin).starts_with("BEGIN")) {
            ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
        }
        QStringList expected = before;
        if (std::string(c.what) == "writing") expected << "mark-other";
        expected << "mark-after";
        EXPECT_EQ(marksOf(pf.databasePath()), expected);
        pf.exec(QStringLiteral("delete from 日志表 where 操作 in ('mark-other','mark-after')"));
        db::Connection::closeAll();
    }
}

// A program started while the database is compacted waits its turn, writes
// nothing into the file being replaced, and then works on the new file.
TEST_F(CompactTest, AProgramStartedMeanwhileWaitsAndFindsTheCompactedFile) {
    churn();
    const QString live = pf.databasePath();
    std::thread starting;
    bool othersKeptOut = false;
    bool opened = false;
    std::atomic<bool> ended = false;
    const compact::Outcome outcome = compact::compactDatabase([&](const QString& step) {
        if (step != QStringLiteral("正在替换数据库文件……")) return;
        // Held: another program can neither write nor read.
        const OtherProgram other(live);
        othersKeptOut = other.exec("SELECT count(*) FROM 日志表") == SQLITE_BUSY &&
                        other.exec("INSERT INTO 日志表(操作员,操作,时间) VALUES('管理员','mark-lost','2024-05-01 10:00:00')") ==
                            SQLITE_BUSY;
        // The back office's connection opens the file now and waits for it.
        const int open = descriptorsOf(live);
        starting = std::thread([&opened, &ended, cs = pf.connectionString()] {
            try {
                db::Connection::shared(cs);
                opened = true;
            } catch (const db::DbError&) {
            }
            ended = true;
        });
        while (descriptorsOf(live) == open && !ended) std::this_thread::yield();
    });
    starting.join();
    EXPECT_TRUE(outcome.done);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(othersKeptOut);
    // Its connection is the one the program goes on with.
    pf.exec(QStringLiteral("insert into 日志表(操作员,操作,时间) values('管理员','mark-new','2024-05-01 10:00:00')"));
    EXPECT_EQ(marksOf(live).size(), 101);
    EXPECT_TRUE(marksOf(live).contains(QStringLiteral("mark-new")));
    EXPECT_FALSE(marksOf(live).contains(QStringLiteral("mark-lost")));
}

// Another program that had the database open without reading it yet, or
// that opens it while it is compacted, finds the old file once its turn
// comes: its save must not go into that file, nor into a log that the
// compacted file would take for its own.
TEST_F(CompactTest, ALateSaveOfAnotherProgramIsRefusedOrInTheCompactedFile) {
    churn();
    expectLateSavesRefusedOrKept([](const std::function<void()>& whileHeld) {
        return compact::compactDatabase([&](const QString& step) {
                   if (step == QStringLiteral("正在替换数据库文件……")) whileHeld();
               })
            .done;
    });
}

// A compaction stopped midway leaves its copy behind: the next one clears
// it. One that cannot be cleared is named.
TEST_F(CompactTest, ACopyLeftByAStoppedCompactionIsCleared) {
    churn();
    const QStringList before = everyRow();
    for (const char* suffix : {"", "-journal"}) {
        QFile left(copy() + QLatin1String(suffix));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("left over");
    }
    const compact::Outcome outcome = compact::compactDatabase();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(everyRow(), before);
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_FALSE(QFile::exists(copy() + "-journal"));

    ASSERT_TRUE(QDir().mkpath(copy() + "/inside"));
    const QByteArray compacted = liveBytes();
    EXPECT_EQ(compact::compactDatabase().message,
              kFailed + QStringLiteral("\n请先删除文件 %1 再压缩。").arg(QDir::toNativeSeparators(copy())));
    EXPECT_EQ(liveBytes(), compacted);
}

// A file whose rows cannot all be read is not put in place of anything; the
// check says what is wrong, and nothing is left beside the file.
TEST_F(CompactTest, DamageIsReportedAndNothingReplaced) {
    churn();
    const QString cs = pf.connectionString();
    const qint64 pageSize = db::Query::scalar(cs, QStringLiteral("pragma page_size")).asInteger();
    const qint64 root = db::Query::scalar(cs, QStringLiteral("select rootpage from sqlite_master where name='日志表'"))
                            .asInteger();
    db::Connection::closeAll();
    const QByteArray sound = bytesOf(pf.databasePath());
    QByteArray pageLost = sound;
    pageLost.replace((root - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a table's page overwritten", pageLost},
        {"cut short", sound.left(sound.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile live(pf.databasePath());
            ASSERT_TRUE(live.open(QIODevice::WriteOnly | QIODevice::Truncate));
            live.write(c.bytes);
        }
        const compact::Outcome outcome = compact::compactDatabase();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, kFailed);
        EXPECT_FALSE(outcome.damage.isEmpty());
        EXPECT_EQ(bytesOf(pf.databasePath()), c.bytes);
        EXPECT_EQ(QDir(pf.file("data")).entryList({QStringLiteral("data.mdb*"), QStringLiteral("temp.mdb*")}, QDir::Files),
                  QStringList{QStringLiteral("data.mdb")});
    }

    QFile::remove(pf.databasePath());
    EXPECT_EQ(compact::compactDatabase().message, shell::missingDatabaseMessage());
}

// A text file or an empty file in place of the database, or one that
// cannot be written, is refused in plain words, with nothing made beside it.
TEST_F(CompactTest, ATextFileOrAnUnwritableFileIsRefusedInPlainWords) {
    if (runAgainBoundByPermissions()) return;
    for (const QByteArray& bytes : {QStringLiteral("这不是数据库，只是一段文字。\n").toUtf8(), QByteArray()}) {
        SCOPED_TRACE(bytes.size());
        db::Connection::closeAll();
        {
            QFile live(pf.databasePath());
            ASSERT_TRUE(live.open(QIODevice::WriteOnly | QIODevice::Truncate));
            live.write(bytes);
        }
        dialogs.shown.clear();
        compact::TForm1 form;
        form.FlatButton1->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("开始压缩数据库吗？建议您先备份数据库。"), kFailed,
                                                QStringLiteral("数据库检查发现文件已损坏，无法修复，请用备份恢复数据库：\n"
                                                               "数据库文件无法打开，文件已损坏或不是数据库文件。")}));
        EXPECT_EQ(bytesOf(pf.databasePath()), bytes);
        EXPECT_EQ(QDir(pf.file("data")).entryList({QStringLiteral("data.mdb*"), QStringLiteral("temp.mdb*")}, QDir::Files),
                  QStringList{QStringLiteral("data.mdb")});
    }

    ProgramFolder other{ProgramFolder::Database::File};
    db::Connection::closeAll();
    const QByteArray before = bytesOf(other.databasePath());
    const ReadOnlyFile readOnly(other.databasePath());
    ASSERT_TRUE(readOnly.applied());
    EXPECT_EQ(compact::compactDatabase().message,
              QStringLiteral("数据库文件 data.mdb 不能写入（只读或没有写入权限），请去掉文件的只读属性或给予写入权限后再打开软件。"));
    EXPECT_EQ(bytesOf(other.databasePath()), before);
    EXPECT_EQ(QDir(other.file("data")).entryList({QStringLiteral("data.mdb*"), QStringLiteral("temp.mdb*")}, QDir::Files),
              QStringList{QStringLiteral("data.mdb")});
}

TEST_F(CompactTest, ADatabaseInANetworkFolderIsRefusedWithNothingMadeBesideIt) {
    churn();
    db::Connection::closeAll();
    const QByteArray before = liveBytes();
    const QStringList names = NetworkFolder::namesIn(pf.file("data"));
    const NetworkFolder share(pf.file("data"));
    EXPECT_EQ(compact::compactDatabase().message, shell::networkFolderMessage(QStringLiteral("data.mdb")));
    EXPECT_EQ(NetworkFolder::namesIn(pf.file("data")), names);
    EXPECT_EQ(liveBytes(), before);
}

TEST_F(CompactTest, TheButtonAsksFirst) {
    churn();
    const QByteArray before = liveBytes();
    compact::TForm1 form;
    dialogs.answers = {ui::Answer::No};
    form.FlatButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("开始压缩数据库吗？建议您先备份数据库。")});
    EXPECT_EQ(liveBytes(), before);
    dialogs.shown.clear();
    form.FlatButton1->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("开始压缩数据库吗？建议您先备份数据库。"), QStringLiteral("操作完成!")}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_NE(liveBytes(), before);
}

}  // namespace
