/*
 * Starts, closes and looks up the suite's programs by two kinds of name: an instance name for
 * asking whether one runs or should close, and a file name resolved in the program folder. A
 * started program gets its working folder and environment from startProgram; takeHandOverPassword
 * reads the password on the receiving side.
 */
#include "shell/programs.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include <QFileInfo>
#include <QProcess>

namespace shell {

QString ostrandInstance() { return QStringLiteral("Orvanmux"); }
QString kessupInstance() { return QStringLiteral("Kessup"); }
QString dalvrenInstance() { return QStringLiteral("Dalvren"); }
QString pellachInstance() { return QStringLiteral("Pellach"); }

bool closeDatabasePrograms() {
    for (const QString& program : {ostrandInstance(), kessupInstance()}) {
        // The programs are asked in turn, each with its own kCloseWait, so two that give no answer
        // can hold the caller for about 20 seconds.
        const os::CloseOutcome outcome = os::requestClose(program, kCloseWait);
        if (outcome == os::CloseOutcome::Refused || outcome == os::CloseOutcome::NoAnswer)
            os::debugLog(QStringLiteral("%1 did not close").arg(program));
    }
    // The outcomes above feed the log alone; the result comes from looking at both programs again.
    return !databaseProgramsRunning();
}

bool databaseProgramsRunning() {
    return os::instanceRunning(ostrandInstance()) || os::instanceRunning(kessupInstance());
}

QString programFile(const QString& name) { return os::programPath(name); }

bool startProgram(const QString& name, const QStringList& arguments, const QProcessEnvironment& extra) {
    const QString file = programFile(name);
    if (!QFileInfo(file).isExecutable()) {
        os::debugLog(QStringLiteral("program not started, no such executable: ") + file);
        return false;
    }
    QProcess process;
    process.setProgram(file);
    process.setArguments(arguments);
    process.setWorkingDirectory(os::programFolder());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inserted after the system environment, so a variable in `extra` replaces an inherited one of
    // the same name.
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    if (process.startDetached()) return true;
    os::debugLog(QStringLiteral("program not started: %1: %2").arg(file, process.errorString()));
    return false;
}

QString takeHandOverPassword() {
    const QString password = qEnvironmentVariable(kHandOverPasswordVariable);
    // Read first, then removed: a second call returns an empty string.
    qunsetenv(kHandOverPasswordVariable);
    return password;
}

}  // namespace shell
