/*
 * Copies the working database to one fixed file name and turns a DbError from that copy into a
 * message and false; the success message appears only once the copy call has returned.
 */
#include "products/auto_backup.h"
#include "platform/db/backup.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "shell/main_window.h"
#include <QDir>

namespace products {

bool backUpBeforeChange() {
    TForm1* f = Form1();
    const QString folder = f->BackupPath.isEmpty() ? os::programPath(QStringLiteral("data/")) : f->BackupPath;
    try {
        db::backupDatabase(f->ConnStr, QDir(folder).filePath(QStringLiteral("自动备份.mdb")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("自动备份失败，未做任何修改。")), e.message());
        return false;
    }
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    return true;
}

}  // namespace products
