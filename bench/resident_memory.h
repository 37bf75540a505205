#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// One line of /proc/self/status in MB: "VmRSS" (all resident pages),
// "RssAnon" (the process's own memory) or "RssFile" (pages of mapped files,
// the database's among them, which the system can drop and read again).
inline double residentMegabytes(const char* entry = "VmRSS") {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    const QByteArray key = QByteArray(entry) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
