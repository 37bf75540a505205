#pragma once
#include "platform/ui/data_grid.h"
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVariantMap>
#include <limits>
#include <utility>
#include <vector>

namespace db {
class Query;
}

// The stock-aware product picker without its window: which documents may use
// it, the statement that lists one warehouse's SKUs with their stock, and the
// values a picked row gives a document line.
namespace products {

// Where a picked row goes for a caller kind.
enum class PickTarget {
    Lines,             // the caller's line table
    AssemblyConsumed,  // the consumed product's slot of the assembly document
    AssemblyProduced,  // the produced product's slot of the assembly document
};

// A document that uses the picker, by the kind it names.
struct CallerKind {
    const char* name;
    PickTarget target;
    bool hideZeroApplies;  // 小于1不显示 may hide rows
    bool saleLine;         // the line carries 实价, after-sales days and warehouse
    bool transfer;         // the line moves a quantity (moveshuliang)
};

// The kind named `name`; nullptr for any other text, an empty one included.
const CallerKind* findCallerKind(const QString& name);

extern const QString kNewSalesKind;       // "新建销售单"
extern const QString kNewStocktakeKind;   // "新建盘点单"

enum class SearchMode {
    Like,     // the search text anywhere in code, name, notes, 规格, mnemonic, brand or barcode
    Barcode,  // "条码查询": exactly the barcode
    Exact,    // "精确查询": exactly one SKU: code, colour, size, barcode and batch
    CodeAndName,  // "品名条码": the SKUs of the product whose code is the text and whose name is `name`
};

struct PickerSearch {
    QString warehouse;
    SearchMode mode = SearchMode::Like;
    QString text;  // the search text (the code in Exact mode); trimmed here
    QString colour, size, barcode, batch;
    QString name;  // the product's 品名 in CodeAndName mode
    QString category;        // empty: every category
    bool hideZero = false;   // keep only rows with stock above 0
    bool costByBatch = false;  // one row per cost as well
};

struct PickerStatement {
    QString sql;
    QVariantHash params;
};

// One row per SKU of the warehouse (and per cost when split by cost), with
// the product's columns and the stock figures of the derived stock, ordered
// by code (by stock in the Barcode, Exact and CodeAndName modes). Every
// value is bound. `onServer`: the statement for a database server, which
// gives the same rows in the same order; `whole`: for a read of every row
// at once rather than of a first screen, the same rows again.
PickerStatement pickerStatement(const PickerSearch& search, bool onServer = false, bool whole = false);

// Opens `q` on the statement, reading its first `firstRows` rows (the rest
// follow with q.fetchMore). Throws db::DbError.
void openPicker(db::Query& q, const QString& connStr, const PickerSearch& search,
                int firstRows = std::numeric_limits<int>::max());

// The grid's 辅助数量: the stock in whole auxiliary units and the rest in
// units ("2箱1个"), or the unit alone when the factor is not above 0.
QString auxQuantityText(double stock, double factor, const QString& auxUnit, const QString& unit);

// Appends 辅助数量 to each row of a result whose fields are `fields` (with
// 库存数, 单位系数, 辅助单位 and 单位), for DataGrid::showQuery.
ui::DataGrid::RowExtension auxQuantityColumn(const QStringList& fields);

// The product's default discount. Empty counts as 1: a line must never be
// priced at 0 because a product record left the discount blank.
double defaultDiscount(const QVariant& value);

// What the sales document shows the picker: its price-level caption and its
// overall discount.
struct SalesContext {
    QString priceLevelCaption;  // TSales_Dan.JiaLabel
    QString documentDiscount;   // TSales_Dan.FlatEdit4
    QString danjiaCaption, pifajiaCaption, huiyuanjiaCaption;
};

// The price column that a new sales line is charged at.
QString chosenPriceColumn(const SalesContext& sales);

// The document discount is to be applied to the lines: the product has no
// discount of its own and the document's discount is not 1.
bool takesDocumentDiscount(const QVariant& productDiscount, const QString& documentDiscount);

// The values of a new line for a picked row (columns of the picker's
// result, by name), in the order they are set. `sales` is used for the kinds
// of saleLine; `draftCount` sets the counted quantity of a stocktake line
// to 0.
std::vector<std::pair<QString, QVariant>> newLineValues(const CallerKind& kind,
                                                        const QVariantMap& row,
                                                        const SalesContext& sales,
                                                        bool draftCount);

// The line fields that make a line the same SKU as a picked row, with the
// row's column for each.
const std::vector<std::pair<QString, QString>>& sameSkuFields();

// The assembly document's controls (by objectName) that take a picked row's
// columns, for a header kind.
std::vector<std::pair<QString, QString>> headerSlots(PickTarget target);

}  // namespace products
