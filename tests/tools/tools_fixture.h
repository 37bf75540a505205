#pragma once
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    QTemporaryDir locks;
    ProgramFolder pf;
    ToolDialogs dialogs;
};

QByteArray bytesOf(const QString& path);
// How many descriptors of this process have the file at `path` open.
int descriptorsOf(const QString& path);
