/*
 * Checks how db::Connection opens, shares and creates database files, and how writes behave when
 * another connection holds the lock or the file cannot grow. TempDatabase supplies the file and
 * works through the shared connection, while a raw sqlite3 handle plays the second program.
 * Failures are read from the thrown DbError, by its kind and by the text meant for a person. Open
 * connections and the busy limit outlast a single statement, so tests that touch them clean up
 * before they end.
 */
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "temp_database.h"
#include "tests/fixtures/foreign_database.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <thread>
#include <vector>
#include <sqlite3.h>

namespace {

// Data Source may stand last or be followed by another setting; a string without settings is the
// path itself.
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

    // The length is given because the text holds a zero byte, where a plain C string would end
    // after 15 bytes. SQLite by itself would open the empty file as a new database.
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
            EXPECT_EQ(e.kind(), db::DbError::Kind::Damaged) << e.what();
            EXPECT_EQ(e.message(), db::damagedMessage(false));
        }
        // Both rounds use the same path, so nothing kept from the first may answer for the second.
        db::Connection::closeAll();
    }
}

TEST(Connection, OneSharedConnectionPerFile) {
    TempDatabase db;
    // The same file by a detour, as in /tmp/x/../x/data.mdb. The path must be resolved before the
    // connection is looked up, or one file would get two.
    const QString roundabout =
        QFileInfo(db.path()).absolutePath() + QStringLiteral("/../") +
        QFileInfo(QFileInfo(db.path()).absolutePath()).fileName() + QStringLiteral("/data.mdb");
    EXPECT_EQ(db::Connection::shared(db.connectionString()), db::Connection::shared(roundabout));
}

TEST(Connection, CreateFromScriptLeavesNoHalfMadeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    // The script fails only at its second statement, after the first has run; no file may remain,
    // nor a journal beside it.
    EXPECT_THROW(db::Connection::createFromScript(
                     path, QStringLiteral("CREATE TABLE a (x); CREATE TABLE a (x);")),
                 db::DbError);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    db::Connection::createFromScript(path, QStringLiteral("CREATE TABLE a (x);"));
    // An existing file is refused, not replaced: table a can still be read afterwards.
    EXPECT_THROW(db::Connection::createFromScript(path, QStringLiteral("CREATE TABLE b (x);")),
                 db::DbError);
    EXPECT_EQ(db::Query::scalar(path, QStringLiteral("SELECT count(*) FROM a")).asInteger(), 0);
    // Closed before dir is destroyed, as some systems do not delete a file that is still open.
    db::Connection::closeAll();
}

// Another program on the same file: a second, independent connection.
TEST(Connection, TwoProgramsSeeEachOthersCommittedRows) {
    TempDatabase db(QStringLiteral("CREATE TABLE s (v TEXT);"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    // Each call prepares and finalizes its own statement, so it reads the newest committed state
    // and holds no read open between calls.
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

// A commit is safe once it is in the journal; copying its pages into the
// database file waits for the event loop, and the rows read the same
// before and after.
TEST(Connection, ALargeCommitLeavesCopyingIntoTheFileToTheEventLoop) {
    TempDatabase db(QStringLiteral("CREATE TABLE big (v BLOB);"));
    const qint64 before = QFileInfo(db.path()).size();
    {
        db::Transaction t(db.connectionString());
        // Makes 1500 rows of 4000 bytes. With SQLite's default settings that is about 1500 pages
        // of 4096 bytes, past the 1000 at which a commit itself would copy the log into the file.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                               "WHERE i < 1500) INSERT INTO big SELECT zeroblob(4000) FROM n"));
        t.commit();
    }
    EXPECT_EQ(QFileInfo(db.path()).size(), before);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM big")).asInteger(), 1500);
    // Runs the copying that the commit left waiting; the file then grows by more than 1500 × 4000
    // = 6,000,000 bytes.
    QCoreApplication::processEvents();
    EXPECT_GT(QFileInfo(db.path()).size(), before + 1500 * 4000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM big")).asInteger(), 1500);
}

// Another program holds the write lock: a write waits its turn and goes
// through when the holder commits; one that waits past the limit fails with
// the plain message, neither the engine's text nor the statement.
TEST(Connection, AWriteWaitsItsTurnAndOneThatCannotSaysSoPlainly) {
    TempDatabase db(QStringLiteral("CREATE TABLE s (v TEXT);"));
    db.exec(QStringLiteral("INSERT INTO s VALUES ('first')"));  // the shared connection is open
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO s VALUES ('other')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // From here to join() only the holder may use other; its COMMIT ends the wait below.
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    QElapsedTimer waited;
    waited.start();
    {
        db::Transaction t(db.connectionString());
        db.exec(QStringLiteral("INSERT INTO s VALUES ('mine')"));
        t.commit();
    }
    holder.join();
    // The clock starts after the thread, which may already be sleeping, so slightly less than 300
    // ms can be measured; 250 leaves room for that.
    EXPECT_GE(waited.elapsed(), 250);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(v) FROM s")).asString(),
              QStringLiteral("first,other,mine"));

    // Set for the class, not for one connection, so it is put back below; later tests would
    // otherwise keep this short limit.
    db::Connection::setBusyLimit(std::chrono::milliseconds(100));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The second entry writes nothing: a Transaction asks for the write lock when it is made, so
    // it fails there and not at its first insert.
    const std::function<void()> writes[] = {
        [&] { db.exec(QStringLiteral("INSERT INTO s VALUES ('late')")); },
        [&] { db::Transaction t(db.connectionString()); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "the write went through";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.busy());
            EXPECT_EQ(e.message(), db::busyMessage());
            EXPECT_EQ(e.forPerson(QStringLiteral("保存失败。")),
                      QStringLiteral("保存失败。\n") + db::busyMessage());
        }
    }
    db::Connection::setBusyLimit(db::Connection::kBusyLimit);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM s")).asInteger(), 3);
}

// A write that waits for another program's lock says so again and again
// while it waits, so that a window can tell its person; here the other
// program commits once the wait has been told, and the write goes through.
TEST(Connection, AWriteThatWaitsSaysWhatItWaitsFor) {
    TempDatabase db(QStringLiteral("CREATE TABLE s (v TEXT);"));
    db.exec(QStringLiteral("INSERT INTO s VALUES ('first')"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO s VALUES ('other')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<db::Wait> told;
    const auto connection = db::Connection::shared(db.connectionString());
    // Called while the exec below is still waiting, so the commit that ends the wait can be made
    // here. told is empty only at the first call, so the commit runs once.
    connection->setWaitCallback([&](db::Wait what) {
        if (told.empty()) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        told.push_back(what);
    });
    db.exec(QStringLiteral("INSERT INTO s VALUES ('mine')"));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), db::Wait::Turn);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(v) FROM s")).asString(),
              QStringLiteral("first,other,mine"));
    // A write that does not wait tells nothing.
    told.clear();
    db.exec(QStringLiteral("INSERT INTO s VALUES ('again')"));
    EXPECT_TRUE(told.empty());
    // The callback refers to locals of this test, and the shared connection may outlive them.
    connection->setWaitCallback({});
    sqlite3_close(other);
}

// A write that finds no room on the disk says so plainly; the engine's text
// stays in the debug log.
TEST(Connection, AFullDiskIsSaidPlainly) {
    TempDatabase db(QStringLiteral("CREATE TABLE s (v BLOB);"));
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).asInteger();
    // The limit belongs to the connection, so it must be set through the one that does the insert.
    // At the present page count the file cannot grow, and 100000 bytes need new pages.
    db.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));  // as if the disk held no more
    try {
        db.exec(QStringLiteral("INSERT INTO s VALUES (zeroblob(100000))"));
        FAIL() << "the write went through";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::DiskFull);
        EXPECT_EQ(e.forPerson(QStringLiteral("交易没有保存。")),
                  QStringLiteral("交易没有保存。\n数据库文件所在的磁盘已满，本次操作没有完成。请腾出磁盘空间后再操作。"));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM s")).asInteger(), 0);
}

// Looking at a file changes nothing in it: a database in the rollback
// journal stays so, byte for byte.
TEST(Connection, AProbeChangesNothingInTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    const QByteArray before =
        writeForeignDatabase(path, "CREATE TABLE notes (t TEXT); CREATE TABLE tags (t TEXT)");
    // Only names the file; it is opened after the probe, so the bytes compared are those the probe
    // left behind.
    QFile f(path);

    const db::Connection::Probe probe = db::Connection::probe(path);
    EXPECT_EQ(probe.tables, (QStringList{QStringLiteral("notes"), QStringLiteral("tags")}));
    EXPECT_FALSE(probe.readOnly);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // No journal or log file may appear beside it either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("other.db")});
    EXPECT_THROW(db::Connection::probe(dir.filePath(QStringLiteral("missing.db"))), db::DbError);
}

}  // namespace
