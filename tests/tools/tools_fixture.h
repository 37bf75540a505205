#pragma once
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    ScriptedDialogs dialogs;
};

QByteArray bytesOf(const QString& path);
