#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Writing an edited product back. Document lines carry copies of a product's
// values (code, names, units, SKU colour/size/barcode/batch), so a save
// rewrites every copy; all of it is one transaction, so a failure anywhere
// leaves every table as it was.
namespace products {

// One SKU row of the edit window: its values now and as they were loaded.
struct SkuRow {
    QString id;  // 编号 of the 颜色尺码表 row; empty for a row added in the window
    QString yanse, chima, tiaoma, pici;
    double qcNumber = 0;
    QString qcCangku;
    double qcJinjia = 0;
    QString oldYanse, oldChima, oldTiaoma, oldPici;
    bool edit = false;  // a loaded row the operator changed
};

// The SKU rows of a product as stored, in the order they were entered.
// Throws db::DbError.
std::vector<SkuRow> loadSkuRows(const QString& connStr, const QString& code);

// The product's boxes as typed (texts), before any check.
struct ProductForm {
    QString category, code, name, mnemonic, guige, unit, note, brand;
    QString price, cost, wholesale, member, discount;  // 单价 进价 批发价 会员价 默认折扣
    bool special = false;
    QString stockMax, stockMin;
    QString intro, auxUnit, unitFactor, afterSalesDays;
};

// The checked values the save writes.
struct ProductValues {
    QString category, code, name, mnemonic, guige, unit, note, brand;
    double price = 0, cost = 0, wholesale = 0, member = 0, discount = 0;
    bool special = false;
    double stockMax = 0, stockMin = 0;
    QString intro, auxUnit;
    double unitFactor = 0;
    qint64 afterSalesDays = 0;
};

// Checks the boxes in the order the operator is told about them; every
// numeric box must hold a whole number text. On failure `error` holds the
// message to show.
std::optional<ProductValues> checkProductForm(const ProductForm& form, QString* error);

// The first SKU row text too long for its column, as the message to show.
std::optional<QString> checkSkuRows(const std::vector<SkuRow>& rows);

enum class EditSaveResult { Saved, CodeTaken, CodeInSalesLines, ProductMissing };

// True when sales lines of another product carry `code` (a deleted product's
// lines keep their code): a product taking that code would take their stock
// movements too. Lines of `ownCode` (the product being saved) do not count.
inline const QString kCodeInSalesLines =
    QStringLiteral("该商品编号已在销售明细使用，重复使用会导致库存不正确，请更改商品编号。");
bool codeUsedBySalesLines(const QString& connStr, const QString& code, const QString& ownCode = {});

// Saves the product that had the code `oldCode` when it was loaded: its row,
// the copies in the five document-line tables, its SKU rows (replaced by
// `skus`), and each changed SKU in every table that carries it. `savedAt` is
// the 创建时间 written. CodeTaken when another product holds the new code
// (nothing written); CodeInSalesLines when sales lines of another product
// carry it (nothing written); ProductMissing when no product has `oldCode` any more
// (nothing written). Throws db::DbError; then nothing is written either.
// Pictures are files, not rows: the caller moves them after a Saved result.
EditSaveResult saveProduct(const QString& connStr, const QString& oldCode, const ProductValues& values,
                       const std::vector<SkuRow>& skus, const QDateTime& savedAt);

// Reads the product's document lines once, as the edit window opens it, so
// that a save of a much-sold product finds their pages in memory instead of
// waiting for the disk. Only a speed-up: a failure is written to the debug
// log and otherwise ignored.
void readAheadLines(const QString& connStr, const QString& code);

// Sets the cost of a product and of every document line of it (purchase
// lines' 实价, the others' 进价), in one transaction.
void syncCostPrice(const QString& connStr, const QString& code, double cost);

// SKU rows written by the bulk operations: every generated SKU has the
// product code as barcode, opening quantity and cost 0 in `warehouse`.
struct SkuTemplate {
    QString yanse, chima, pici;
};

// Replaces the SKU rows of every product in `codes` by `templates`.
void applySkuTemplates(const QString& connStr, const QStringList& codes,
                       const std::vector<SkuTemplate>& templates, const QString& warehouse);
// The same for every product of 商品表, after removing every SKU row (also
// those of codes no product has any more).
void applySkuTemplatesToAll(const QString& connStr, const std::vector<SkuTemplate>& templates,
                            const QString& warehouse);
// Removes every SKU row of every product.
void clearAllSkus(const QString& connStr);
// Removes the SKU rows of one product; with `rowId` only that row.
void deleteSkus(const QString& connStr, const QString& code, std::optional<qint64> rowId = {});

// True when `operatorName` is the reserved administrator: the first row of
// 员工资料表.
bool isReservedAdministrator(const QString& connStr, const QString& operatorName);

}  // namespace products
