// A backup of a database that other connections go on using: every copy is
// one committed state, copied from the file's bytes and its log's.
#include "platform/db/backup.h"
#include "temp_database.h"
#include "tests/fixtures/damaged_page.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <thread>
#include <sqlite3.h>

namespace {

const QString kLedger = QStringLiteral(
    "CREATE TABLE moves (n INTEGER); CREATE TABLE total (s INTEGER); INSERT INTO total VALUES (0);");

// A connection of its own, as another program would hold one.
class Other {
public:
    explicit Other(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Other() { sqlite3_close_v2(db_); }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    qint64 number(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        qint64 value = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }
    QString text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

// Each move and the total it changes are committed together, so a copy of
// one committed state has a total equal to the sum of its moves.
void expectOneCommittedState(const QString& copy, qint64 atLeast) {
    Other backup(copy);
    EXPECT_EQ(backup.text("PRAGMA quick_check"), QStringLiteral("ok"));
    EXPECT_EQ(backup.number("SELECT ifnull(sum(n),0) FROM moves"), backup.number("SELECT s FROM total"));
    EXPECT_GE(backup.number("SELECT count(*) FROM moves"), atLeast);
}

TEST(Backup, CopiesOneCommittedStateWhileAnotherConnectionWrites) {
    TempDatabase db(kLedger);
    std::atomic<bool> stop = false;
    std::atomic<qint64> committed = 0;
    std::thread writer([&] {
        Other other(db.path());
        for (qint64 k = 1; !stop; ++k) {
            other.exec("BEGIN IMMEDIATE");
            other.exec(QByteArray("INSERT INTO moves VALUES (" + QByteArray::number(k) + ")").constData());
            other.exec(QByteArray("UPDATE total SET s=s+" + QByteArray::number(k)).constData());
            if (other.exec("COMMIT") == SQLITE_OK) committed = k;
            // Now and then a pause, in which the log can be emptied.
            if (k % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    while (committed < 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int round = 0; round < 8; ++round) {
        const qint64 before = committed;
        const QString copy = db.path() + QStringLiteral(".%1.copy").arg(round);
        db::backupDatabase(db.connectionString(), copy);
        expectOneCommittedState(copy, before);
    }
    stop = true;
    writer.join();
}

TEST(Backup, TheCopyGetsTheLatestRowsWhileAReaderKeepsTheLogFull) {
    TempDatabase db(kLedger);
    Other reader(db.path());
    reader.exec("BEGIN");
    ASSERT_EQ(reader.number("SELECT s FROM total"), 0);  // holds the state before the moves
    Other(db.path()).exec("BEGIN; INSERT INTO moves VALUES (7); UPDATE total SET s=s+7; COMMIT");
    ASSERT_GT(QFileInfo(db.path() + QStringLiteral("-wal")).size(), 0);

    const QString copy = db.path() + QStringLiteral(".copy");
    db::backupDatabase(db.connectionString(), copy);
    expectOneCommittedState(copy, 1);
    EXPECT_EQ(Other(copy).number("SELECT s FROM total"), 7);
    reader.exec("COMMIT");
}

// The copy holds what the log holds, and the file stays as it was: a
// checkpoint written into it before its copy is checked would spread damage
// that no one has read yet.
TEST(Backup, TheCopyHoldsTheLogsRowsAndNothingIsWrittenIntoTheFile) {
    TempDatabase db(kLedger);
    db.exec(QStringLiteral("INSERT INTO moves VALUES (5)"));
    db.exec(QStringLiteral("UPDATE total SET s=s+5"));
    ASSERT_GT(QFileInfo(db.path() + QStringLiteral("-wal")).size(), 0);
    const QByteArray before = writtenBytesOf(db.path());

    const QString copy = db.path() + QStringLiteral(".copy");
    db::backupDatabase(db.connectionString(), copy);
    EXPECT_EQ(writtenBytesOf(db.path()), before);
    for (const char* suffix : {"-wal", "-shm", ".part", ".part-wal", ".part-shm"})
        EXPECT_FALSE(QFileInfo::exists(copy + QLatin1String(suffix))) << suffix;
    expectOneCommittedState(copy, 1);
    EXPECT_EQ(Other(copy).number("SELECT s FROM total"), 5);
}

// What another program reads when it opens the file, counts its moves and
// closes it again (-1 when it could not).
qint64 countInAnotherProgram(const QString& path) {
    QProcess other;
    other.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("count_moves_worker")), {path});
    if (!other.waitForFinished(30000) || other.exitCode() != 0) return -1;
    return other.readAllStandardOutput().trimmed().toLongLong();
}

// The back office backs the file up at its first login while it keeps its
// own connection open; a till that starts and closes a connection afterwards
// must not take itself for the file's last user and delete the log the back
// office goes on writing, or the back office's later saves are lost.
TEST(Backup, AnotherProgramClosingAfterABackupLeavesThisProgramsLogAlone) {
    TempDatabase db(kLedger);
    db.exec(QStringLiteral("INSERT INTO moves VALUES (1)"));
    db::backupDatabase(db.connectionString(), db.path() + QStringLiteral(".copy"));
    ASSERT_EQ(countInAnotherProgram(db.path()), 1);

    db.exec(QStringLiteral("INSERT INTO moves VALUES (2)"));
    EXPECT_TRUE(QFileInfo::exists(db.path() + QStringLiteral("-wal")));
    EXPECT_EQ(countInAnotherProgram(db.path()), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM moves")).asInteger(), 2);
}

}  // namespace
