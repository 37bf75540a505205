#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// The shop's fixed assets (固定资产表): the lists of the asset window, its
// search, scrapping, and the rows of the opening-asset grid.
namespace finance {

inline const QString kAssetTable = QStringLiteral("固定资产表");

// The field lists the asset window hands the generic record forms.
const QStringList& assetAddFields();
const QStringList& assetViewFields();

// The asset window's lists; assets that sort alike in the order they were
// entered.
enum class AssetList {
    Newest,     // as the window opens: newest entered first
    All,        // 所有数据
    InUse,      // 仅显示未报废
    Scrapped,   // 仅显示已报废
    Latest,     // 最近固定资产: the ten latest bought, every asset tied with the tenth too
};
void openAssetList(db::Query& q, const QString& connStr, AssetList list);

// The six search boxes, in order; a blank box adds no condition, the others
// must all be contained in their columns. In the order they were entered.
struct AssetSearch {
    QString code, name, model, manufacturer, phone, note;
};
void openAssetSearch(db::Query& q, const QString& connStr, const AssetSearch& search);

// Scraps the one asset `id` on `day`; unscrapping keeps its 报废日期.
void scrapAsset(const QString& connStr, qint64 id, QDate day);
void unscrapAsset(const QString& connStr, qint64 id);
void deleteAsset(const QString& connStr, qint64 id);

// The opening-asset grid's columns, in the order pasted spreadsheet cells
// fill them.
const QStringList& assetPasteLayout();

// A row of the opening-asset grid: its ID once stored, and its values by
// the paste layout's columns (texts as typed or pasted).
struct AssetRow {
    std::optional<qint64> id;
    QStringList values;
};

// Why the row cannot be stored (a quantity or price that is no number, a
// date that is no date, a text longer than its column), empty when it can.
QString assetRowRefusal(const AssetRow& row);

// Stores the row as the grid writes it: a blank code becomes "001", a blank
// name the row's ID (a new row has none yet, so its name stays blank).
// Inserts a new row and sets its ID. Throws DbError.
void storeAssetRow(const QString& connStr, AssetRow& row);

// Every kept asset, in the opening grid's form, in table order.
std::vector<AssetRow> readAssetRows(const QString& connStr);

// Deletes every asset.
void clearAssets(const QString& connStr);

}  // namespace finance
