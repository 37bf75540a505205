/*
 * Lets tests play other programs around a tool that copies or replaces a database file. Its
 * helpers close this process's own connections before a file's bytes are read or a tool runs. Raw
 * SQLite handles stand in for the other programs: one merely has the file open, the other blocks
 * on its own thread until the tool lets go. expectLateSavesRefusedOrKept takes both through a
 * tool's run and compares their result codes with the rows found afterwards.
 */
#include "tests/tools/tools_fixture.h"
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/query.h"
#include "platform/os/single_instance.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>

ToolsTest::ToolsTest() { os::setInstanceFolder(locks.path()); }

// Runs before the members are destroyed, so connections close while pf still exists and the
// instance folder is reset before locks goes.
ToolsTest::~ToolsTest() {
    db::Connection::closeAll();
    os::setInstanceFolder({});
}

void ToolsTest::markLive(const QString& mark) const {
    pf.exec(QStringLiteral("insert into 日志表(操作员,操作,时间) values('管理员', :m, '2024-05-01 10:00:00')"),
            {{QStringLiteral("m"), mark}});
    db::Connection::closeAll();
}

QStringList ToolsTest::marksOf(const QString& path) {
    // Ordered by 编号, so callers can compare the result with a list such as mark-1, mark-2.
    const QStringList marks = db::Query::firstColumn(QStringLiteral("Data Source=") + path,
                                                     QStringLiteral("select 操作 from 日志表 where 操作 like 'mark-%' order by 编号"));
    db::Connection::closeAll();
    return marks;
}

QByteArray ToolsTest::liveBytes() const {
    db::Connection::closeAll();
    return bytesOf(pf.databasePath());
}

QString ToolsTest::backupAs(const QString& name) const {
    const QString path = pf.file(QStringLiteral("data/") + name);
    db::backupDatabase(pf.connectionString(), path);
    db::Connection::closeAll();
    return path;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ui::Answer ToolDialogs::message(const QString& caption, const QString& text, ui::Buttons buttons,
                                ui::Icon icon) {
    // Appended even when empty, so busySteps keeps one entry per message, in message order.
    QString step;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"BusyProgress" && window->isVisible())
            step = window->findChild<QLabel*>(QStringLiteral("BusyText"))->text();
    busySteps << step;
    return ScriptedDialogs::message(caption, text, buttons, icon);
}

OtherProgram::OtherProgram(const QString& path) {
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
}

OtherProgram::~OtherProgram() { sqlite3_close_v2(db_); }

// No busy handler is set on this handle, so a lock held elsewhere gives SQLITE_BUSY at once
// instead of a wait.
int OtherProgram::exec(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

WaitingSave::WaitingSave(const QString& path, const char* sql) {
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // Tries again for as long as the lock is held, as a program's wait does.
    sqlite3_busy_handler(
        db_,
        [](void* self, int) {
            // Runs on the saving thread, hence the atomic flag. Returning 1 makes SQLite try
            // again; 0 would end the save with SQLITE_BUSY.
            static_cast<WaitingSave*>(self)->waited_ = true;
            std::this_thread::yield();
            return 1;
        },
        this);
    // ended_ is set after result_ and releases the constructor's loop below when the save never
    // meets a lock; waiting for waited_ alone would then hang.
    thread_ = std::thread([this, sql] {
        result_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        ended_ = true;
    });
    while (!waited_ && !ended_) std::this_thread::yield();
}

WaitingSave::~WaitingSave() {
    // The thread still uses db_, so it is joined before the handle closes; result() may have
    // joined it already.
    if (thread_.joinable()) thread_.join();
    sqlite3_close_v2(db_);
}

// Blocks until the save ends, so call it only after the lock is released: inside whileHeld it
// would wait for its own caller.
int WaitingSave::result() {
    if (thread_.joinable()) thread_.join();
    return result_;
}

void ToolsTest::expectLateSavesRefusedOrKept(
    const std::function<bool(const std::function<void()>& whileHeld)>& runTool) {
    const QString live = pf.databasePath();
    db::Connection::closeAll();
    struct Save {
        const char* mark;
        int result = SQLITE_OK;
    };
    Save opened{"mark-opened-before"}, waiting{"mark-waiting"};
    const auto insert = [](const char* mark) {
        return QByteArray("INSERT INTO 日志表(操作员,操作,时间) VALUES('其他程序','") + mark +
               "','2024-05-01 10:00:00')";
    };
    {
        // Both handles close at the end of this block, before the folder is searched for leftover
        // data.mdb* files.
        const OtherProgram before(live);
        std::optional<WaitingSave> meanwhile;
        const QByteArray waitingSql = insert(waiting.mark);
        ASSERT_TRUE(runTool([&] { meanwhile.emplace(live, waitingSql.constData()); }));
        ASSERT_TRUE(meanwhile);
        EXPECT_TRUE(meanwhile->waited());
        waiting.result = meanwhile->result();
        // Runs only after the tool has finished, on a handle opened before the replacement.
        opened.result = before.exec(insert(opened.mark).constData());
    }
    EXPECT_EQ(QDir(pf.file("data")).entryList({QStringLiteral("data.mdb*")}, QDir::Files),
              QStringList{QStringLiteral("data.mdb")});
    EXPECT_EQ(db::integrityProblems(live, false), QStringList());
    const QStringList marks = marksOf(live);
    // A save that returned SQLITE_OK must have its mark in the new file, and one that returned,
    // say, SQLITE_BUSY must not.
    for (const Save& save : {opened, waiting}) {
        SCOPED_TRACE(save.mark);
        EXPECT_EQ(marks.contains(QString::fromLatin1(save.mark)), save.result == SQLITE_OK) << save.result;
    }
}

int descriptorsOf(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Each entry is a link to the open file. Linux adds " (deleted)" to the target once the file
    // is replaced or removed, so descriptors on an old file are not counted.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == target) ++count;
    return count;
}
