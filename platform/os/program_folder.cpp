/*
 * Builds the programs' paths, settings and clock on three process-wide overrides, each falling
 * back to the running application or the system clock while unset.
 */
#include "platform/os/program_folder.h"
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace os {
namespace {
QString g_folder;
QString g_executable;
QDateTime g_fixedNow;
}  // namespace

QString programFolder() {
    if (g_folder.isEmpty()) return QCoreApplication::applicationDirPath() + '/';
    return g_folder;
}

QString programPath(const QString& relative) { return programFolder() + relative; }

QString executablePath() {
    if (g_executable.isEmpty()) return QCoreApplication::applicationFilePath();
    return g_executable;
}

void setProgramFolder(const QString& folder, const QString& executable) {
    // An empty folder stays empty, which sends programFolder() back to the application's own
    // folder; "/tmp/x" is stored as "/tmp/x/", so programPath() can simply append.
    g_folder = folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
    g_executable = executable;
}

QDateTime now() { return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime(); }

void setFixedNow(const QDateTime& fixed) { g_fixedNow = fixed; }

QString programSetting(const QString& key, const QString& defaultValue) {
    QSettings ini(programPath("data/program.ini"), QSettings::IniFormat);
    return ini.value(key, defaultValue).toString();
}

}  // namespace os
