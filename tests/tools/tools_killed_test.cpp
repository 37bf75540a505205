// The restore and the compaction stopped dead at every moment of their work
// (each change they make to the data folder's files): the database is whole
// and opens for a program that may only read, and the next run puts right
// what the stopped one left.
#include "platform/db/connection.h"
#include "tests/tools/killed_run.h"
#include "tests/tools/tools_fixture.h"
#include "tools/compact/compact_logic.h"
#include "tools/restore/restore_logic.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

const QStringList kLive{"mark-1", "mark-2"};
const QStringList kBackup{"mark-1"};

class KilledToolTest : public ToolsTest {
protected:
    // Puts the data folder back as it was before the first run.
    void resetDataFolder(const QHash<QString, QByteArray>& files) const {
        const QDir data(pf.file("data"));
        for (const QString& name : data.entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(data.filePath(name)));
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile file(data.filePath(it.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(*it), it->size());
        }
    }
    QStringList dataFiles() const { return QDir(pf.file("data")).entryList(QDir::Files, QDir::Name); }

    // Runs the tool's work, stopped before its `moment`-th change.
    KilledRun runKilled(const std::function<bool()>& work, int moment) const {
        db::Connection::closeAll();
        return runKilledBefore(work, pf.file("data"), moment);
    }

    // The marks of the database as a program that may only read finds them,
    // on a copy of the file with what lies beside it: a read-only connection
    // would leave journal files of its own in the data folder. An error when
    // it cannot open the file, or the file is not whole.
    QStringList readOnlyMarks() const {
        const QTemporaryDir scratch;
        const QDir data(pf.file("data"));
        for (const QString& name : data.entryList({QStringLiteral("data.mdb*")}, QDir::Files))
            if (!QFile::copy(data.filePath(name), scratch.filePath(name))) return {QStringLiteral("not copied")};
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(scratch.filePath("data.mdb")).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        QStringList found;
        const auto collect = [](void* into, int, char** values, char**) {
            *static_cast<QStringList*>(into) << QString::fromUtf8(values[0]);
            return 0;
        };
        QStringList check;
        if (sqlite3_exec(db, "PRAGMA quick_check", collect, &check, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "select 操作 from 日志表 where 操作 like 'mark-%' order by 编号", collect, &found,
                         nullptr) != SQLITE_OK)
            found = {QString::fromUtf8(sqlite3_errmsg(db))};
        else if (check != QStringList{"ok"})
            found = check;
        sqlite3_close_v2(db);
        return found;
    }
};

TEST_F(KilledToolTest, ARestoreStoppedAtAnyMomentLeavesTheDatabaseWholeAndTheNextOneClearsUp) {
    markLive(QStringLiteral("mark-1"));
    backupAs(QStringLiteral("good.mdb"));
    markLive(QStringLiteral("mark-2"));
    const QHash<QString, QByteArray> before{{"data.mdb", liveBytes()},
                                            {"good.mdb", bytesOf(pf.file("data/good.mdb"))}};
    const auto work = [this] { return restore::restoreBackup(pf.file("data/good.mdb"), kAdmin, {}).done; };
    for (int moment = 1;; ++moment) {
        SCOPED_TRACE(moment);
        ASSERT_LT(moment, 500) << "the restore does not end";
        ASSERT_NO_FATAL_FAILURE(resetDataFolder(before));
        const KilledRun run = runKilled(work, moment);
        const QStringList marks = readOnlyMarks();
        ASSERT_TRUE(marks == kLive || marks == kBackup) << marks.join(u',').toStdString();
        if (run.finished) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(marks, kBackup);
            EXPECT_EQ(dataFiles(), (QStringList{"data.mdb", "good.mdb", "old.mdb"}));
            EXPECT_EQ(marksOf(pf.file("data/old.mdb")), kLive);
            break;
        }
        const restore::Outcome next = restore::restoreBackup(pf.file("data/good.mdb"), kAdmin, {});
        db::Connection::closeAll();
        ASSERT_TRUE(next.done) << next.message.toStdString();
        ASSERT_EQ(dataFiles(), (QStringList{"data.mdb", "good.mdb", "old.mdb"}));
        ASSERT_EQ(marksOf(pf.databasePath()), kBackup);
        // What the stopped run found live, or what it had put in place.
        const QStringList kept = marksOf(pf.file("data/old.mdb"));
        ASSERT_TRUE(kept == kLive || kept == kBackup) << kept.join(u',').toStdString();
    }
}

TEST_F(KilledToolTest, ACompactionStoppedAtAnyMomentLeavesTheDatabaseWholeAndTheNextOneClearsUp) {
    markLive(QStringLiteral("mark-1"));
    markLive(QStringLiteral("mark-2"));
    const QHash<QString, QByteArray> before{{"data.mdb", liveBytes()}};
    for (int moment = 1;; ++moment) {
        SCOPED_TRACE(moment);
        ASSERT_LT(moment, 500) << "the compaction does not end";
        ASSERT_NO_FATAL_FAILURE(resetDataFolder(before));
        const KilledRun run = runKilled([] { return compact::compactDatabase().done; }, moment);
        ASSERT_EQ(readOnlyMarks(), kLive);
        if (run.finished) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(dataFiles(), QStringList{"data.mdb"});
            break;
        }
        const compact::Outcome next = compact::compactDatabase();
        db::Connection::closeAll();
        ASSERT_TRUE(next.done) << next.message.toStdString();
        ASSERT_EQ(dataFiles(), QStringList{"data.mdb"});
        ASSERT_EQ(marksOf(pf.databasePath()), kLive);
    }
}

}  // namespace
