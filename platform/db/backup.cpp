#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/engine_kind.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <QFileInfo>
#include <filesystem>

namespace db {

namespace {

// A client program of the server's (pg_dump, pg_restore): the one on the
// path, else the newest installed.
QString serverTool(const QString& name) {
    if (QString found = QStandardPaths::findExecutable(name); !found.isEmpty()) return found;
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? name : QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(versions.last(), name);
}

// Runs a client program with its arguments as they are (no shell between);
// throws DbError with what it said when it fails.
void runTool(const QString& name, const QStringList& arguments) {
    QProcess tool;
    tool.start(serverTool(name), arguments);
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw DbError(name + QStringLiteral(": ") +
                      QString::fromLocal8Bit(tool.readAllStandardError()).trimmed() + tool.errorString());
}

// The server's own dump of the whole database, in its custom format, read
// back whole before it counts as made.
void dumpServerDatabase(const QString& connStr, const QString& partial) {
    const QString parameters = connStr.mid(connStr.indexOf(u':') + 1);
    runTool(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                        QStringLiteral("--file=") + partial, QStringLiteral("--dbname=") + parameters});
    runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), partial});
}

}  // namespace

void backupDatabase(const QString& connStr, const QString& destPath) {
    if (isServer(connStr)) {
        const QString partial = destPath + QStringLiteral(".part");
        QFile::remove(partial);
        try {
            dumpServerDatabase(connStr, partial);
        } catch (...) {
            QFile::remove(partial);
            throw;
        }
        std::error_code error;
        std::filesystem::rename(partial.toStdU16String(), destPath.toStdU16String(), error);
        if (error) {
            QFile::remove(partial);
            throw DbError(QString::fromStdString(error.message()) + u'\n' + destPath);
        }
        return;
    }
    const QString source = QFileInfo(Connection::dataSourceOf(connStr)).canonicalFilePath();
    if (source.isEmpty())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(Connection::dataSourceOf(connStr)));
    const QString partial = destPath + QStringLiteral(".part");
    removeDatabaseFile(partial);
    copyInUse(source, partial);
    try {
        // A copy is put in place only when the engine finds it whole.
        if (const QStringList problems = flushAndCheck(partial); !problems.isEmpty())
            throw DbError(problems.join(u'\n') + u'\n' + partial);
    } catch (...) {
        removeDatabaseFile(partial);
        throw;
    }
    // One rename replaces an older copy, so there is never a moment without one.
    std::error_code error;
    std::filesystem::rename(partial.toStdU16String(), destPath.toStdU16String(), error);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        QFile::remove(partial + QLatin1String(suffix));
        if (!error) QFile::remove(destPath + QLatin1String(suffix));
    }
    if (error) {
        removeDatabaseFile(partial);
        throw DbError(QString::fromStdString(error.message()) + u'\n' + destPath);
    }
}

}  // namespace db
