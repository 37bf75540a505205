#pragma once
#include "shell/show_busy.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

struct UpgradeOptions {
    // Run as the last step of converting an old database, which reports its
    // own end: no completion box.
    bool fromConversion = false;
    // The database was backed up already, as it stood before this run
    // (the conversion that runs first took the copy): no second one.
    bool backedUp = false;
    // data.ini's backup folder, as the running program holds it: where that
    // copy goes (shell/backup.h's backupFolder).
    QString backupPath;
    // The operator's default warehouse: the opening warehouse of the SKU rows
    // the upgrade gives products. Empty when no one has logged in yet.
    QString defaultWarehouse;
    // With an OEM company name set, the completion box leads to the OEM's
    // web address instead of the program's own page.
    QString oemCompanyName;
    QString oemWebsite;
    // What the oldest layouts take from the running program: the stock alert
    // limits given to every product, and the member and minimum discounts,
    // which those layouts kept as whole percentages and which are rewritten
    // in place as fractions (none given: left alone).
    double stockAlertTop = 100;
    double stockAlertBottom = 1;
    QString* memberDiscount = nullptr;
    QString* minDiscount = nullptr;
    // Converting a database of the earlier layout: who converts it (empty
    // before a login), the retail price caption new partners get, whether
    // the documents dated before 2013 go, and who hears of each stage.
    QString operatorName;
    QString retailCaption;
    bool dropDocumentsBefore2013 = false;
    std::function<void(const QString& stage)> progress;
    // Called once when the steps are over, before any closing message: the
    // window restores its cursor here.
    std::function<void()> stepsDone;
    // Shows the person the long steps (the stock totals summed afresh) are
    // alive.
    ShowBusy showBusy;
};

// How an upgrade or a conversion ended, for the window to say: what it found
// in the data on the way (in order), and why it stopped when it did.
struct UpgradeResult {
    bool done = false;
    QStringList warnings;
    QString failure;  // empty when done
};

// Brings the database to the current layout: adds the tables, columns and
// settings rows an older layout lacks, converts the data older layouts kept
// in another form and drops what is no longer used. It can run any number of
// times: each step either finds its work done or does it. Before it first
// changes or drops data it copies the database to
// upgradeBackupPath(options.backupPath).
//
// A database that cannot be read or written (locked, read-only, damaged)
// stops the run with the database's message as its failure; no further step
// has run then. On a server the whole run is one transaction: a run that
// stops has changed nothing.
UpgradeResult runUpgrade(const QString& connStr, const UpgradeOptions& options = {});

// Converts a database of the earlier layout (warehouses only as a dropdown
// list, suppliers in their own table, stock as rows of the old stock table,
// stored document totals) into the current one: transfers, stocktakes and
// assembly documents are emptied, the old stock becomes SKU rows and an
// opening stocktake, suppliers become partners, opening balances become
// ledger rows; then the upgrade runs. The conversion runs after the backup
// and in one transaction, so a failure leaves the database as it was. A
// database on a server, always of the current layout, is refused unchanged.
UpgradeResult runConversion(const QString& connStr, UpgradeOptions options);

// 自动备份.mdb in the backup folder of `backupPath` (shell/backup.h).
QString upgradeBackupPath(const QString& backupPath = {});

}  // namespace shell
