#pragma once
#include <QDateTime>
#include <QStringList>
#include <cstdio>

// What a probe's process did, one line per event on its standard output
// (the script appends it to the process's log): the time in milliseconds
// since the epoch, then the fields, tab-separated. Each line is flushed at
// once, so that a process killed right after a commit has said so.
inline void probeLog(const QStringList& fields) {
    QString text = fields.join(u'\t');
    text.replace(u'\n', u' ');
    std::printf("%lld\t%s\n", QDateTime::currentMSecsSinceEpoch(), qUtf8Printable(text));
    std::fflush(stdout);
}
