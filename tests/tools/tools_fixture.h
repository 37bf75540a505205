#pragma once
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tools/restore/restore_logic.h"
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

// The administrator of the delivered database, as the tools take them.
inline const restore::Operator kAdmin{QStringLiteral("管理员"), QStringLiteral("486")};

// Scripted dialogs that also note, for each message, the step the tool's
// busy indicator showed meanwhile (empty when none was up).
class ToolDialogs : public ScriptedDialogs {
public:
    ui::Answer message(const QString& caption, const QString& text, ui::Buttons buttons,
                       ui::Icon icon) override;
    QStringList busySteps;
};

// A raw connection of the engine to a database file, as another program has
// it open; closed when it goes.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // Runs statements; the engine's result code.
    int exec(const char* sql) const;

private:
    struct sqlite3* db_ = nullptr;
};

// A save of another program that meets a tool's hold on the database: the
// file is opened now and the save runs on a thread of its own, waiting for
// the lock as a program waits while the tool works. Constructed once the
// save waits (or has ended without meeting the lock).
class WaitingSave {
public:
    WaitingSave(const QString& path, const char* sql);
    ~WaitingSave();
    WaitingSave(const WaitingSave&) = delete;
    WaitingSave& operator=(const WaitingSave&) = delete;
    bool waited() const { return waited_; }
    // The engine's result of the save, once it has ended.
    int result();

private:
    struct sqlite3* db_ = nullptr;
    std::atomic<bool> waited_ = false;
    std::atomic<bool> ended_ = false;
    int result_ = 0;
    std::thread thread_;
};

// A program folder for the maintenance tools, with the programs' locks in a
// folder of the test's own, so that a test can play a running back office.
class ToolsTest : public ::testing::Test {
protected:
    ToolsTest();
    ~ToolsTest() override;

    // Leaves one row in the operation log whose action is `mark`, so that a
    // file shows which database it is a copy of.
    void markLive(const QString& mark) const;
    // The marks of the operation log of a database file.
    static QStringList marksOf(const QString& path);
    // The live database as it stands, closed, so a tool may work on it.
    QByteArray liveBytes() const;
    // Copies the live database into data/`name`, as a backup is made.
    QString backupAs(const QString& name) const;
    // Runs a tool that replaces data/data.mdb while two other programs try to
    // save into it: one opened the file before and has read nothing yet, the
    // other opens it while the tool holds it and waits. `runTool` calls its
    // argument while it holds the file and returns whether it replaced it.
    // Each save is either refused or in the new file, nothing of the old file
    // is left beside the new one, and the new file is sound.
    void expectLateSavesRefusedOrKept(const std::function<bool(const std::function<void()>& whileHeld)>& runTool);

    QTemporaryDir locks;
    ProgramFolder pf{ProgramFolder::Database::File};
    ToolDialogs dialogs;
};

QByteArray bytesOf(const QString& path);
// How many descriptors of this process have the file at `path` open.
int descriptorsOf(const QString& path);
