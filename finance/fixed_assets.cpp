/*
 * Reads and writes the fixed-asset table for the asset window and the opening-asset grid. The
 * lists and the search run on a query the caller owns and leave it open for display, while the row
 * operations use a short-lived query of their own. A grid row should pass assetRowRefusal before
 * storeAssetRow, which does no checking itself. Scrapping only sets the flag 已报废, -1 for scrapped
 * and 0 for in use, so the row stays in the table.
 */
#include "finance/fixed_assets.h"
#include "finance/record_fields.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"
#include "platform/ui/text_limit.h"
#include "shell/keyword_search.h"

namespace finance {
namespace {

const char* const kSelect = "select * from 固定资产表";

bool isNumberColumn(const QString& column) {
    return column == QStringLiteral("资产数量") || column == QStringLiteral("资产原价") ||
           column == QStringLiteral("资产现价");
}

// A date as typed or pasted: "2024-03-05", "2024-3-5" or "2024/3/5".
QDate typedDate(const QString& text) {
    // M and d take one or two digits, so padded and unpadded dates both fit. 2024-2-30 has the
    // first shape but names no day and does not fit the second, so the result is a null QDate.
    for (const QString& format : {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid()) return date;
    }
    return {};
}

// The value a grid cell writes: NULL when blank, a number or a date in the
// columns that hold them (a text there is the caller's to refuse first).
QVariant stored(const QString& column, const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant();
    if (isNumberColumn(column)) {
        const std::optional<double> number = text::parseWrittenNumber(text);
        if (number) return *number;
    }
    if (column == QStringLiteral("购置日期") && typedDate(text).isValid()) return typedDate(text);
    return text;
}

}  // namespace

const QStringList& assetAddFields() {
    static const QStringList fields = {
        QStringLiteral("资产编号=string"),     QStringLiteral("资产名称=stringlist"),
        QStringLiteral("资产规格=stringlist"), QStringLiteral("资产数量=integer"),
        QStringLiteral("资产单位=stringlist"), QStringLiteral("资产原价=float"),
        QStringLiteral("资产现价=float"),      QStringLiteral("购置日期=date"),
        QStringLiteral("保修信息=stringlist"), QStringLiteral("厂家名称=stringlist"),
        QStringLiteral("厂家电话=string"),     QStringLiteral("资产备注=stringlist"),
        QStringLiteral("已报废=boolean")};
    return fields;
}

const QStringList& assetViewFields() {
    static const QStringList fields = [] {
        QStringList view = assetAddFields();
        // Index 10 is the phone's place in assetAddFields, counted from zero. If a field is added
        // or removed before it there, this line overwrites a neighbour and the phone is listed
        // twice.
        view[10] = QStringLiteral("厂家电话=stringlist");
        return view;
    }();
    return fields;
}

void openAssetList(db::Query& q, const QString& connStr, AssetList list) {
    QString sql = QString::fromUtf8(kSelect);
    switch (list) {
    case AssetList::Newest:
        sql += QStringLiteral(" order by ID desc");
        break;
    case AssetList::All:
        sql += QStringLiteral(" order by 资产编号 desc, ID");
        break;
    case AssetList::InUse:
        sql += QStringLiteral(" where 已报废=0 order by 购置日期 desc, ID");
        break;
    case AssetList::Scrapped:
        sql += QStringLiteral(" where 已报废=-1 order by 购置日期 desc, ID");
        break;
    // With twelve assets bought on 1 to 12 March, offset 9 finds 3 March and ten rows are listed;
    // if the one from the 2nd had also been bought on the 3rd, there would be eleven. An asset
    // without a date counts as '' and appears only when the bound is empty too.
    case AssetList::Latest:
        // Every asset bought no earlier than the tenth latest, so those tied
        // with it stay in; with fewer than ten the bound is empty and all
        // are listed.
        sql += QStringLiteral(
            " where coalesce(购置日期,'') >= coalesce((select 购置日期 from 固定资产表"
            " order by 购置日期 desc limit 1 offset 9),'') order by 购置日期 desc, ID");
        break;
    }
    q.close();
    q.setConnectionString(connStr);
    q.setSql(sql);
    q.open();
}

void openAssetSearch(db::Query& q, const QString& connStr, const AssetSearch& search) {
    // The first two boxes are searched as typed, the others trimmed.
    const std::pair<const char*, QString> boxes[] = {
        {"资产编号", search.code},           {"资产名称", search.name},
        {"资产规格", search.model.trimmed()}, {"厂家名称", search.manufacturer.trimmed()},
        {"厂家电话", search.phone.trimmed()}, {"资产备注", search.note.trimmed()}};
    QStringList conditions;
    QVariantHash params;
    for (const auto& [column, text] : boxes) {
        // A box holding only spaces counts as blank. Parameters are numbered by the conditions
        // gathered so far, not by box: with only name and phone filled in, they are p0 and p1.
        if (text.trimmed().isEmpty()) continue;
        const QString param = QStringLiteral("p%1").arg(conditions.size());
        conditions << shell::containsCondition(QString::fromUtf8(column), param);
        params.insert(param, shell::likeLiteral(text));
    }
    QString sql = QString::fromUtf8(kSelect);
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ID");
    q.close();
    q.setConnectionString(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
}

void scrapAsset(const QString& connStr, qint64 id, QDate day) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 固定资产表 set 已报废=-1, 报废日期=:day where ID=:id"));
    q.bind(QStringLiteral("day"), day);
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

void unscrapAsset(const QString& connStr, qint64 id) {
    db::Query q(connStr);
    // Since the old 报废日期 stays, 已报废 alone tells whether an asset is scrapped now.
    q.setSql(QStringLiteral("update 固定资产表 set 已报废=0 where ID=:id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

void deleteAsset(const QString& connStr, qint64 id) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 固定资产表 where ID=:id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

// A column's place here is also its index in AssetRow::values and the number of its :v parameter,
// so reading, checking and storing all follow this order. Code and name must stay first and
// second, because storeAssetRow fills in their defaults by index.
const QStringList& assetPasteLayout() {
    static const QStringList columns = {
        QStringLiteral("资产编号"), QStringLiteral("资产名称"), QStringLiteral("资产规格"),
        QStringLiteral("资产单位"), QStringLiteral("资产数量"), QStringLiteral("资产原价"),
        QStringLiteral("资产现价"), QStringLiteral("购置日期"), QStringLiteral("保修信息"),
        QStringLiteral("厂家名称"), QStringLiteral("厂家电话"), QStringLiteral("资产备注")};
    return columns;
}

// Stops at the first column with a problem. A row shorter than the layout is accepted: value(c)
// gives an empty text past the end, and blanks are not checked.
QString assetRowRefusal(const AssetRow& row) {
    const QStringList& columns = assetPasteLayout();
    for (int c = 0; c < columns.size(); ++c) {
        const QString text = row.values.value(c).trimmed();
        if (text.isEmpty()) continue;
        if (isNumberColumn(columns[c]) && !text::parseWrittenNumber(text))
            return text::writtenNumberRefusal(columns[c], text);
        if (columns[c] == QStringLiteral("购置日期") && !typedDate(text).isValid())
            return QStringLiteral("购置日期不是有效的日期（例如 2024-03-05）。");
        // Measured with its outer spaces, because stored() writes the text untrimmed.
        if (const int width = columnWidth(kAssetTable, columns[c]); width > 0)
            if (const auto tooLong = ui::tooLong(columns[c], row.values.value(c), width)) return *tooLong;
    }
    return {};
}

// Works on a copy of the values, so when the statement fails the caller's row keeps its texts and
// its ID as they were. On success the row gets the filled-in defaults back, padded to one value
// per column.
void storeAssetRow(const QString& connStr, AssetRow& row) {
    const QStringList& columns = assetPasteLayout();
    QStringList values = row.values;
    while (values.size() < columns.size()) values << QString();
    if (values[0].trimmed().isEmpty()) values[0] = QStringLiteral("001");
    // A new row with a blank name is inserted with NULL there; once it has ID 37, say, storing it
    // again names it 37.
    if (values[1].trimmed().isEmpty() && row.id) values[1] = QString::number(*row.id);
    QStringList names, params, assignments;
    for (int c = 0; c < columns.size(); ++c) {
        names << columns[c];
        params << QStringLiteral(":v%1").arg(c);
        assignments << columns[c] + QStringLiteral("=:v%1").arg(c);
    }
    db::Query q(connStr);
    if (row.id) {
        q.setSql(QStringLiteral("update 固定资产表 set ") + assignments.join(u',') + QStringLiteral(" where ID=:id"));
        q.bind(QStringLiteral("id"), *row.id);
    } else {
        q.setSql(QStringLiteral("insert into 固定资产表 (") + names.join(u',') + QStringLiteral(") values (") +
                 params.join(u',') + u')');
    }
    for (int c = 0; c < columns.size(); ++c) q.bind(QStringLiteral("v%1").arg(c), stored(columns[c], values[c]));
    q.exec();
    // With the ID set, the next store of this row updates it instead of inserting a second one.
    if (!row.id) row.id = q.lastInsertId();
    row.values = values;
}

std::vector<AssetRow> readAssetRows(const QString& connStr) {
    db::Query q(connStr);
    // ID comes first, so field c of the result belongs at values[c - 1], and the rows can go back
    // through storeAssetRow unchanged.
    q.setSql(QStringLiteral("select ID,") + assetPasteLayout().join(u',') + QStringLiteral(" from 固定资产表 order by ID"));
    q.open();
    std::vector<AssetRow> rows;
    for (q.first(); !q.eof(); q.next()) {
        AssetRow row{q.field(0).asInteger(), {}};
        for (int c = 1; c < q.fieldCount(); ++c) row.values << q.field(c).asString();
        rows.push_back(row);
    }
    return rows;
}

void clearAssets(const QString& connStr) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 固定资产表"));
    q.exec();
}

}  // namespace finance
