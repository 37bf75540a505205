#include "platform/os/process_setup.h"
#include "platform/os/debug_log.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSysInfo>
#include <QTranslator>
#include <malloc.h>
#include <sys/stat.h>

namespace os {

void restrictNewFilesToOwner() { ::umask(S_IRWXG | S_IRWXO); }

void keepOneMemoryPool() { ::mallopt(M_ARENA_MAX, 1); }

void keepFreedMemory() {
    constexpr int kMiB = 1024 * 1024;
    // Blocks up to 32 MiB come from the heap, whose top is given back only
    // once 64 MiB of it lie free; larger ones are mapped and unmapped alone.
    ::mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
    ::mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

bool installChineseTranslations(QCoreApplication& app) {
    // Dates and numbers that Qt itself shows (the file dialogs' columns, the
    // calendars) read the Chinese way, whatever the machine's own locale.
    // The program's own numbers are read and written with QLocale::c().
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        debugLog(QStringLiteral("Qt's Chinese translations not found in ") + folder);
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QByteArray machineId() {
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName().toUtf8() : id;
}

}  // namespace os
