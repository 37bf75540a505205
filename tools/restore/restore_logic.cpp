#include "tools/restore/restore_logic.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/network_file_system.h"
#include "platform/files/line_file.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include "shell/server_settings.h"
#include "tools/restore/restore_server.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace restore {

namespace {

constexpr int kBackupFolderLine = 53;
QString livePath() { return dataFolder() + QStringLiteral("data.mdb"); }
// Where the chosen copy is checked before it replaces the live file.
QString stagedPath() { return dataFolder() + QStringLiteral("restore.part"); }

QString withSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

// A database of this system: it opens, and the tables the start reads are there.
bool isOurs(const QString& path) {
    try {
        return db::Connection::probe(path).tables.contains(QStringLiteral("缺省值设定表"), Qt::CaseInsensitive);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not a database: %1: %2").arg(path, e.message()));
        return false;
    }
}

QString rightRefusal(const QString& database, const Operator& who) {
    return operatorRefusal(shell::connectionStringFor(database), who);
}

// Where the safety copy is made before it takes the name data/old.mdb.
QString safetyCopyPartPath() { return dataFolder() + QStringLiteral("old.part"); }

// The live database, held, kept as data/old.mdb: a second name for the
// file, which the rename that replaces data.mdb leaves holding the old
// database; where the file system has no second names, a copy. One that is
// no database any more (the reason for many a restore) is kept as the file
// it is. Either is made under a name of its own first and then renamed, so
// that old.mdb is always a whole file. Empty when kept, else why not.
QString keepSafetyCopy(db::HeldDatabase& held) {
    if (!QFileInfo::exists(livePath())) return {};
    const QString old = safetyCopyPath();
    const QString part = safetyCopyPartPath();
    try {
        if (held.keepUnderSecondName(old, part)) return {};
        db::removeDatabaseFile(part);
        held.copyInto(part);
        if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(old).constData()) == 0) return {};
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("safety copy not made: ") + e.message());
    }
    db::removeDatabaseFile(part);
    return QStringLiteral("文件不能写入。");
}

}  // namespace

QString dataFolder() { return os::programPath(QStringLiteral("data/")); }
QString safetyCopyPath() { return dataFolder() + QStringLiteral("old.mdb"); }
bool isSafetyCopy(const QString& backupFile) { return QFileInfo(backupFile).fileName() == u"old.mdb"; }

QString failedMessage() {
    return QStringLiteral("操作失败，请尝试重启电脑再操作，或参考软件[帮助信息]菜单->[在线帮助]的手动Kastrel办法。");
}
QString notUsableMessage() { return QStringLiteral("所选文件不是本软件可用的数据库文件，不能用来恢复。"); }
QString safetyCopyFailedMessage() { return QStringLiteral("默认数据库备份为[old.mdb文件]失败，恢复操作已取消："); }
QString doneMessage() { return QStringLiteral("操作完成！"); }

BackupFolder configuredBackupFolder() {
    const QStringList lines = files::readGbkLines(os::programPath(QStringLiteral("data/data.ini")));
    const QString named = lines.size() > kBackupFolderLine ? lines[kBackupFolderLine].trimmed() : QString();
    if (named.isEmpty())
        return {dataFolder(), QStringLiteral("data.ini文件不存在或不完整，读取不到数据库备份路径，将列出DATA文件夹里的备份文件。")};
    const QString folder = withSlash(QDir(os::programFolder()).absoluteFilePath(named));
    if (!QFileInfo(folder).isDir())
        return {dataFolder(), QStringLiteral("数据库备份路径[%1]不存在，将列出DATA文件夹里的备份文件。").arg(named)};
    return {folder, {}};
}

QStringList GetAllFile(const QString& folder, const QString& extension) {
    QStringList found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (name.endsWith(extension, Qt::CaseInsensitive)) found << withSlash(folder) + name;
    return found;
}

QDateTime GetFileLastAccessTime(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return {};
    QDateTime written = info.lastModified().toLocalTime();
    const QTime t = written.time();
    written.setTime(QTime(t.hour(), t.minute(), t.second() / 2 * 2));
    return written;
}

Listing listBackups(const QString& folder) {
    if (QStringList files = GetAllFile(folder, QStringLiteral(".mdb")); !files.isEmpty())
        return {withSlash(folder), files};
    return {dataFolder(), GetAllFile(dataFolder(), QStringLiteral(".mdb"))};
}

QString chosenNameRefusal(const QString& name) {
    if (name.compare(QStringLiteral("data.mdb"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("这是软件默认使用的数据库文件，不能用来恢复。");
    return {};
}

QString operatorRefusal(const QString& connStr, const Operator& who) {
    try {
        return shell::operatorRefusal(connStr, who.name, who.password, 91, QStringLiteral("密码错误！"));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("operator not checked: ") + e.message());
        return QStringLiteral("数据库文件不能读取，无法验证操作员。");
    }
}

Outcome restoreBackup(const QString& backupFile, const Operator& who,
                      const std::function<void()>& safetyCopyKept, const tools::Progress& progress) {
    if (const QString server = shell::serverConnectionString(); !server.isEmpty())
        return restoreOnServer(server, backupFile, who, safetyCopyKept, progress);
    const QString failed = failedMessage();
    const QString inUse = shell::databaseInUseMessage();
    const QString live = livePath();
    // Nothing is copied into a network folder, nor kept beside the file there.
    if (db::onNetworkFileSystem(live)) return {false, shell::networkFolderMessage(QStringLiteral("data.mdb"))};
    // The database is replaced by a rename in its folder, which an immutable
    // file or an unwritable folder does not allow: said before anything is
    // checked, said or copied.
    if (QFileInfo::exists(live) && !db::writableAsDatabase(live))
        return {false, shell::unwritableDatabaseMessage(QStringLiteral("data.mdb"))};
    // The operator answers to the database in use; only where that is gone
    // or broken, to the copy that replaces it.
    const bool liveUsable = isOurs(live);
    if (liveUsable) {
        const QString refusal = rightRefusal(live, who);
        db::Connection::closeAll();
        if (!refusal.isEmpty()) return {false, refusal};
    }
    if (!shell::closeDatabasePrograms()) return {false, inUse};
    progress(QStringLiteral("正在恢复数据库，请稍候……"));
    // Held for this tool alone until the copy is in place: what another
    // program saved meanwhile would be in neither file.
    std::optional<db::HeldDatabase> held;
    try {
        held.emplace(live);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("not restored: the database is in use: ") + e.message());
        return {false, inUse};
    }

    // What a restore stopped midway left is ours, and no other restore can
    // be running while the database is held: its copy of the backup, and
    // the safety copy it had not yet named old.mdb.
    const QString staged = stagedPath();
    db::removeDatabaseFile(staged);
    db::removeDatabaseFile(safetyCopyPartPath());
    if (QFileInfo::exists(staged)) {
        os::debugLog(QStringLiteral("not restored: %1 cannot be removed").arg(staged));
        return {false, failed + QStringLiteral("\n请先删除文件 %1 再恢复。").arg(QDir::toNativeSeparators(staged))};
    }
    const QString notUsable = notUsableMessage();
    try {
        // A restore stopped after it kept the live database leaves old.mdb a
        // second name of it: read through the hold, as closing a descriptor
        // of its own would drop the hold's lock.
        if (held->isNamedBy(backupFile))
            held->copyInto(staged);
        else
            db::copyInto(backupFile, staged);
        progress(QStringLiteral("正在检查所选的数据库文件……"));
        const QStringList problems = db::flushAndCheck(staged);
        if (!problems.isEmpty() || !isOurs(staged)) {
            os::debugLog(QStringLiteral("backup %1 refused: %2").arg(backupFile, problems.join('\n')));
            db::removeDatabaseFile(staged);
            return {false, notUsable};
        }
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("backup %1 not copied: %2").arg(backupFile, e.message()));
        db::removeDatabaseFile(staged);
        return {false, notUsable};
    }
    if (!liveUsable) {
        const QString refusal = rightRefusal(staged, who);
        db::Connection::closeAll();
        if (!refusal.isEmpty()) {
            db::removeDatabaseFile(staged);
            return {false, refusal};
        }
    }

    if (!isSafetyCopy(backupFile)) {
        if (const QString why = keepSafetyCopy(*held); !why.isEmpty()) {
            db::removeDatabaseFile(staged);
            return {false, safetyCopyFailedMessage() + why};
        }
        if (safetyCopyKept) safetyCopyKept();
    }
    // Nothing may have come back while the person read the message.
    if (shell::databaseProgramsRunning()) {
        db::removeDatabaseFile(staged);
        return {false, inUse};
    }
    progress(QStringLiteral("正在替换数据库文件……"));
    try {
        held->replaceWith(staged);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("database not replaced: ") + e.message());
        db::removeDatabaseFile(staged);
        return {false, failed};
    }
    return {true, doneMessage()};
}

}  // namespace restore
