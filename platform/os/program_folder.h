#pragma once
#include <QDateTime>
#include <QString>

namespace os {

// The folder of the running executable, with a trailing '/'. Every relative
// path the programs use (data/data.mdb, PIC/, data/data.ini …) is relative
// to it. Tests point it at a temporary program folder.
QString programFolder();
QString programPath(const QString& relative);  // programFolder() + relative
// The full path of the running executable.
QString executablePath();
void setProgramFolder(const QString& folder, const QString& executable = {});

// The machine's local time. Tests may fix it to test clock rules.
QDateTime now();
void setFixedNow(const QDateTime& fixed);  // invalid = follow the clock again

// A settings file of the program's own (data/program.ini): values that were
// built into the program and can now be changed per installation.
QString programSetting(const QString& key, const QString& defaultValue);

}  // namespace os
