#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

// The programs of the suite as they find, start and close one another. Each
// holds a lock of its name for its user while it runs (one instance), and
// the lock hears the other programs' requests to close.
namespace shell {

QString ostrandInstance();
QString kessupInstance();
QString dalvrenInstance();
QString pellachInstance();

// How long a requester waits for another program to close.
inline constexpr std::chrono::milliseconds kCloseWait{10000};

// Asks the back office and the till to close, as the maintenance tools do
// before they touch the database. True when neither runs afterwards.
bool closeDatabasePrograms();
// Whether the back office or the till runs.
bool databaseProgramsRunning();

// The absolute path of the program `name` in the program folder: a program
// is never looked for in the working folder or the search path.
QString programFile(const QString& name);

// Starts the program `name` of the program folder on its own, in the program
// folder, with `arguments` and with `extra` added to its environment. False
// when it could not be started.
bool startProgram(const QString& name, const QStringList& arguments = {},
                  const QProcessEnvironment& extra = {});

// The till receives the operator the back office hands over in its
// environment, readable by this user alone, never on its command line (which
// every local user can read) nor in a file.
inline constexpr char kHandOverPasswordVariable[] = "KESSUP_LOGIN_PASSWORD";
// The password handed over, read once: the variable is removed from the
// environment at once, so no program the till starts inherits it.
QString takeHandOverPassword();

}  // namespace shell
