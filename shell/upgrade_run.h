#pragma once
#include "shell/schema_upgrade.h"
#include "platform/db/error.h"
#include <QStringList>
#include <QVariantHash>

namespace shell {

// An upgrade that stops before it changed anything, for a reason of its own
// (no safety copy could be made): its message is plain words for the person.
class UpgradeStopped : public db::DbError {
public:
    using db::DbError::DbError;
};

// One run of the schema upgrade: its steps and the helpers they share. A step
// throws DbError when the database cannot be read or written; the run then
// ends where it is.
class UpgradeRun {
public:
    UpgradeRun(const QString& connStr, const UpgradeOptions& options)
        : connStr_(connStr), options_(options), backedUp_(options.backedUp) {}
    // The steps; on a server in one transaction of their own (the server
    // changes a layout inside a transaction too), so that a run that fails
    // leaves the database as it was.
    void run();
    // The conversion of the earlier layout, up to where run() takes over.
    void convert();
    // The warehouse the conversion's rows went to, when it had to find one.
    const QString& conversionWarehouse() const { return warehouse_; }
    // What the run found in the data that the person should hear of.
    const QStringList& warnings() const { return warnings_; }

private:
    // The steps (schema_upgrade.cpp).
    void steps();
    void clearUpdateMarkers();
    void addLayoutSettings();
    void addDetailColumns();
    void warnOfEarlyDates();
    void keepDatesWhole();

    // The oldest layouts, brought to where the steps above take over
    // (upgrade_legacy.cpp).
    void OldUpdate();
    void legacyColumns();
    void legacyTables();
    void rebuildProductTable();
    void legacyValues();
    void legacyDiscounts();
    void legacyLateColumns();
    void retypeToMoney(const QString& table, const QStringList& columns);

    // The earlier layout's conversion (upgrade_old_layout.cpp).
    void convertOldLayout();
    void emptyDocumentsAndPrepareLines();
    void returnsAsSales();
    void warehousesAndSkuRows();
    QString firstWarehouse() const;
    void customerOpenings();
    void suppliersAsPartners();
    void openingStocktake();
    void stage(const char* text) const;

    // The data conversions of older layouts (upgrade_conversions.cpp).
    void linkAssemblyLines();
    void convertPaidAmounts();
    void settlePaidDocuments(const QString& header, const QString& lines,
                             const QString& settledTotal);
    void copyPaymentAccounts();
    void markUploaded();
    void newUpdate();
    void createLedgers();
    void addAuxiliaryUnits();
    void newLayoutFlags();
    void dropEarlierLayout();
    void giveProductsSkuRows();
    void keepStockTotals();
    void keepStockOnHand();
    void keepCustomerFigures();
    void keepDocumentTotals();

    // Helpers.
    bool has(const QString& table, const QString& column) const;
    void add(const QString& table, const QStringList& columns,
             const QString& jetType = QStringLiteral("varchar(50)"));
    void exec(const QString& sql, const QVariantHash& params = {});
    void sysSet(const QString& key, const QString& value);
    void dropTables(const QStringList& tables);
    void dropColumns(const QString& table, const QStringList& columns);
    // A step that changes data: after the backup, in one transaction.
    void changeData(void (UpgradeRun::*steps)());
    void backUpOnce();

    QString connStr_;
    const UpgradeOptions& options_;
    bool backedUp_ = false;
    bool inServerRun_ = false;  // the steps run in the run's transaction on a server
    QString warehouse_;
    QStringList warnings_;
};

}  // namespace shell
