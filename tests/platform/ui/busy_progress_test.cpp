#include "platform/ui/busy_progress.h"
#include "platform/db/every_wait.h"
#include "platform/ui/every_wait.h"
#include "tests/platform/db/temp_database.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// A clock the test moves by hand.
struct ManualClock {
    TimePoint now{};
    int reads = 0;
    ui::BusyProgress::Clock clock() {
        return [this] {
            ++reads;
            return now;
        };
    }
};

QDialog* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("BusyProgress") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// A statement that keeps the engine busy for a few million steps.
const QString kLongStatement = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i+1 from n where i<300000) select sum(i) from n");

TEST(BusyProgress, ShortWorkShowsOnlyTheHourglassAndLongWorkItsWindowWithHowFarItIs) {
    ManualClock time;
    {
        ui::BusyProgress busy(QStringLiteral("正在修改仓库名称：东仓"), 4, {}, 400ms, time.clock());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        time.now += 399ms;
        busy.step();
        EXPECT_EQ(shownWindow(), nullptr);

        time.now += 1ms;
        busy.step();
        QDialog* window = shownWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("请稍候"));
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("BusyText"))->text(),
                  QStringLiteral("正在修改仓库名称：东仓"));
        const QProgressBar* bar = window->findChild<QProgressBar*>(QStringLiteral("BusyBar"));
        EXPECT_EQ(bar->maximum(), 4);
        EXPECT_EQ(bar->value(), 2);

        // Steps that come quicker than the window repaints still count.
        busy.step();
        EXPECT_EQ(bar->value(), 3);
        busy.progressTo(7, 10);
        EXPECT_EQ(bar->maximum(), 10);
        EXPECT_EQ(bar->value(), 7);
    }
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Work that does not count its steps gets the moving bar.
    ui::BusyProgress uncounted(QStringLiteral("正在备份数据库，请稍候…"), 0, {}, 0ms, time.clock());
    uncounted.pump();
    ASSERT_NE(shownWindow(), nullptr);
    const QProgressBar* bar = shownWindow()->findChild<QProgressBar*>(QStringLiteral("BusyBar"));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);
}

TEST(BusyProgress, ALongStatementOnItsDatabaseRepaintsWhileItRuns) {
    TempDatabase database;
    const QString connStr = database.connectionString();
    int earlier = 0;  // a callback the connection had before
    db::Connection::shared(connStr)->setProgressCallback([&] { ++earlier; });
    ManualClock outerTime, innerTime;
    {
        ui::BusyProgress outer(QStringLiteral("外"), 0, connStr, 0ms, outerTime.clock());
        {
            ui::BusyProgress inner(QStringLiteral("内"), 0, connStr, 0ms, innerTime.clock());
            EXPECT_EQ(shownWindow(), nullptr);
            EXPECT_EQ(database.scalar(kLongStatement).asInteger(), 45000150000LL);
            // The statement called back while it ran, and the window came up;
            // the callbacks before were called as well.
            EXPECT_GT(innerTime.reads, 1);
            EXPECT_GT(outerTime.reads, 1);
            EXPECT_GT(earlier, 0);
            EXPECT_NE(shownWindow(), nullptr);
        }
        // Each puts back the callback it found.
        const int innerReads = innerTime.reads, outerReads = outerTime.reads;
        database.scalar(kLongStatement);
        EXPECT_EQ(innerTime.reads, innerReads);
        EXPECT_GT(outerTime.reads, outerReads);
    }
    const int outerReads = outerTime.reads, earlierCalls = earlier;
    database.scalar(kLongStatement);
    EXPECT_EQ(outerTime.reads, outerReads);
    EXPECT_GT(earlier, earlierCalls);
    db::Connection::shared(connStr)->setProgressCallback({});
}

// A statement that waits for another program's save says so in the window;
// the other program commits once the window has said it.
TEST(BusyProgress, AStatementThatWaitsSaysWhatItWaitsFor) {
    TempDatabase database(QStringLiteral("CREATE TABLE s (v TEXT);"));
    const QString connStr = database.connectionString();
    database.exec(QStringLiteral("INSERT INTO s VALUES ('first')"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QString said;
    const auto connection = db::Connection::shared(connStr);
    connection->setWaitCallback([&](db::Wait) {
        const QDialog* window = shownWindow();
        const QLabel* wait = window ? window->findChild<QLabel*>(QStringLiteral("BusyWait")) : nullptr;
        if (!said.isEmpty() || !wait || !wait->isVisible()) return;
        said = wait->text();
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    ManualClock time;
    {
        ui::BusyProgress busy(QStringLiteral("正在保存本单……"), 0, connStr, 0ms, time.clock());
        database.exec(QStringLiteral("INSERT INTO s VALUES ('mine')"));
    }
    EXPECT_EQ(said, QStringLiteral("数据库正被其他程序占用，正在等待它完成……"));
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM s")).asInteger(), 2);
    EXPECT_EQ(shownWindow(), nullptr);
    // The callback it found is put back.
    int calls = 0;
    EXPECT_TRUE(connection->setWaitCallback([&](db::Wait) { ++calls; }) != nullptr);
    connection->setWaitCallback({});
    sqlite3_close(other);
}

TEST(BusyProgress, WorkWithoutStepsRunsBesideTheWindowThreadAndPassesOnItsFailure) {
    ManualClock time;
    ui::BusyProgress busy(QStringLiteral("正在备份数据库，请稍候…"), 0, {}, 0ms, time.clock());
    int result = 0;
    busy.waitFor([&] { result = 42; });
    EXPECT_EQ(result, 42);
    EXPECT_THROW(busy.waitFor([] { throw std::runtime_error("copy failed"); }), std::runtime_error);
}

}  // namespace

// Where no work under way has a busy window, a statement that waits shows
// one of its own, which says what it waits for and goes with the statement,
// so that nothing shown next stands on it; where work under way has one
// without hearing its database, that window says it.
TEST(EveryWait, AWaitWithoutABusyWindowShowsOneAndWorkUnderWayHasItsOwnSayIt) {
    TempDatabase database(QStringLiteral("CREATE TABLE s (v TEXT);"));
    const QString connStr = database.connectionString();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database.path().toUtf8().constData(), &other), SQLITE_OK);
    ui::sayEveryWait();
    const auto guard = qScopeGuard([&] {
        db::setEveryWaitCallbacks({}, {});
        db::Connection::shared(connStr)->setWaitCallback({});
        sqlite3_close(other);
    });
    QStringList said;
    const auto started = std::chrono::steady_clock::now();
    std::chrono::milliseconds after{0};
    db::Connection::shared(connStr)->setWaitCallback([&](db::Wait) {
        const QDialog* window = shownWindow();
        const QLabel* wait = window ? window->findChild<QLabel*>(QStringLiteral("BusyWait")) : nullptr;
        if (!wait || !wait->isVisible()) return;
        said << window->findChild<QLabel*>(QStringLiteral("BusyText"))->text() + u'|' + wait->text();
        after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    database.exec(QStringLiteral("INSERT INTO s VALUES ('mine')"));
    EXPECT_EQ(said, QStringList{QStringLiteral("正在读写数据库……|数据库正被其他程序占用，正在等待它完成……")});
    EXPECT_LT(after.count(), 1000);
    EXPECT_EQ(shownWindow(), nullptr);

    said.clear();
    ManualClock time;
    {
        const ui::BusyProgress busy(QStringLiteral("正在备份数据库，请稍候…"), 0, {}, 0ms, time.clock());
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        database.exec(QStringLiteral("INSERT INTO s VALUES ('again')"));
    }
    EXPECT_EQ(said, QStringList{QStringLiteral("正在备份数据库，请稍候…|数据库正被其他程序占用，正在等待它完成……")});
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM s")).asInteger(), 2);
}
