/*
 * Builds the SQL that lists a warehouse's SKUs with their stock, and turns a picked row into the
 * values of a document line or matches its columns with the controls of an assembly slot.
 * openPicker takes text and parameters from pickerStatement, binds them and opens the query; the
 * other functions work on its rows or on the settings for pricing them. A constant table of caller
 * kinds steers which fields a line gets. Apart from constant tables nothing is kept between calls,
 * so results depend on the arguments alone.
 */
#include "products/stock_picker_logic.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "shell/keyword_search.h"
#include "shell/stock.h"
#include <QStringList>
#include <cmath>

namespace products {

// newLineValues compares a kind's name with these two, so they must match the spelling in kKinds
// exactly.
const QString kNewSalesKind = QStringLiteral("新建销售单");
const QString kNewStocktakeKind = QStringLiteral("新建盘点单");

namespace {

using T = PickTarget;

// findCallerKind hands out pointers into this table and callers hold on to them, so it has to stay
// constant and last as long as the program.
constexpr CallerKind kKinds[] = {
    // name, target, hide-below-1 applies, sale line, transfer
    {"新建销售单", T::Lines, true, true, false},
    {"查看销售单", T::Lines, true, true, false},
    {"调拨单", T::Lines, true, false, true},
    {"查看调拨单", T::Lines, true, false, true},
    {"新建盘点单", T::Lines, true, false, false},
    {"查看盘点单", T::Lines, true, false, false},
    {"新建拆装单", T::Lines, false, false, false},
    {"拆装单组装成品", T::AssemblyProduced, false, false, false},
    {"拆装单拆开商品", T::AssemblyConsumed, false, false, false},
    {"查看拆装单", T::Lines, true, false, false},
};

// The product columns each row carries, as the grid and the documents read
// them; 进价 comes from the movements instead when the stock is split by cost.
QStringList productColumns(bool costByBatch) {
    QStringList columns{"品名", "规格", "商品类别", "特价", "辅助单位", "单位系数", "售后提醒"};
    if (!costByBatch) columns << QStringLiteral("进价");
    columns << QStringList{"单价", "批发价", "会员价", "助记码", "默认折扣",
                           "单位", "品牌",   "备注"};
    return columns;
}

// The columns a like-search looks in.
const QStringList& searchedColumns() {
    static const QStringList columns{"商品编号", "品名", "备注", "规格", "助记码", "品牌", "条码"};
    return columns;
}

QString textOf(const QVariantMap& row, const char* column) {
    return db::Field(row.value(QString::fromUtf8(column))).asString();
}

// A column missing from the row reads as null too and gives 0, as does text that is not a number.
double numberOf(const QVariantMap& row, const QString& column) {
    const QVariant v = row.value(column);
    return v.isNull() ? 0 : v.toDouble();
}

// A product without a discount counts as "1", the full price: blank text gives "1", and " 0.9 "
// gives "0.9".
QString discountText(const QVariant& value) {
    const QString text = db::Field(value).asString().trimmed();
    return text.isEmpty() ? QStringLiteral("1") : text;
}

}  // namespace

const CallerKind* findCallerKind(const QString& name) {
    for (const CallerKind& kind : kKinds)
        if (name == QString::fromUtf8(kind.name)) return &kind;
    return nullptr;
}

namespace {

// The products a search can list, found before any stock is summed, so the
// stock is read only for them: for a like-search those whose own columns or
// whose SKU rows' barcodes hold the text, for a scanned barcode those whose
// SKU rows carry it. A barcode that only document lines still carry (its SKU
// row was removed) is not searched for.
QString candidates(const PickerSearch& search, const QString& text, QVariantHash& params) {
    if (search.mode == SearchMode::Barcode) {
        params.insert(QStringLiteral("pk_barcode"), search.barcode);
        return QStringLiteral("SELECT 商品编号 FROM 颜色尺码表 WHERE 条码 = :pk_barcode");
    }
    QStringList own;
    // 条码 is left out of this half because the second half of the UNION looks for it in 颜色尺码表.
    for (const QString& column : searchedColumns())
        if (column != u"条码") own << shell::containsCondition(column, QStringLiteral("pk_text"));
    // The outer WHERE of pickerStatement uses pk_text again and relies on its having been set
    // here.
    params.insert(QStringLiteral("pk_text"), shell::likeLiteral(text));
    return QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ") + own.join(QStringLiteral(" OR ")) +
           QStringLiteral(" UNION SELECT 商品编号 FROM 颜色尺码表 WHERE ") +
           shell::containsCondition(QStringLiteral("条码"), QStringLiteral("pk_text"));
}

}  // namespace

// The stock query becomes a subquery. Conditions on the stock's keys go inside it, while those on
// its finished columns, such as 库存数 and 商品类别, go into the WHERE around it.
PickerStatement pickerStatement(const PickerSearch& search, bool onServer, bool whole) {
    using shell::StockKey;
    const QString text = search.text.trimmed();
    // A like-search for blank text is no search: it skips the candidates and the text condition,
    // and lists each SKU that the other filters let through.
    const bool likeSearch = search.mode == SearchMode::Like && !text.isEmpty();
    const bool scanned = search.mode == SearchMode::Barcode && !search.barcode.trimmed().isEmpty();

    shell::KucunQuery stock(shell::StockGrouping::SkuWarehouse);
    stock.where(StockKey::Warehouse, search.warehouse)
        .withProductColumns(productColumns(search.costByBatch));
    if (search.costByBatch) stock.splitByCost();
    // The list shows its first screen before the rest is read: a server
    // left to join the products as a whole sorts every row first.
    if (onServer) stock.looksUpProductsOnServer();
    if (whole) stock.readWhole();
    // Exact hands on all five keys as they are, so an empty colour or batch is passed to the stock
    // query too and not skipped here.
    if (search.mode == SearchMode::Exact)
        stock.where(StockKey::Product, text)
            .where(StockKey::Colour, search.colour)
            .where(StockKey::Size, search.size)
            .where(StockKey::Barcode, search.barcode)
            .where(StockKey::Batch, search.batch);
    if (scanned) stock.where(StockKey::Barcode, search.barcode);
    if (search.mode == SearchMode::CodeAndName) stock.where(StockKey::Product, text);
    PickerStatement s;
    // The name 候选 must be the same in both places. MATERIALIZED has the database work the list out
    // once instead of folding it into the stock query.
    if (likeSearch || scanned) {
        stock.whereProductIn(QStringLiteral("候选"));
        s.sql = QStringLiteral("WITH 候选(商品编号) AS MATERIALIZED (") +
                candidates(search, text, s.params) + QStringLiteral(") ");
    }
    // Taken only after the last condition on `stock` has been set. Inserting its parameters
    // replaces equal names already present, so the names added in this function and in candidates
    // start with pk_ and must stay distinct from its own.
    const shell::StockStatement core = stock.statement();
    s.sql += QStringLiteral("SELECT * FROM (") + core.sql + QStringLiteral(") AS 库存");
    s.params.insert(core.params);
    QStringList where;
    if (search.hideZero) where << QStringLiteral("库存数 > 0");
    if (!search.category.isEmpty()) {
        where << QStringLiteral("商品类别 = :pk_category");
        s.params.insert(QStringLiteral("pk_category"), search.category);
    }
    // A scan of nothing finds nothing, not every SKU without a barcode.
    if (search.mode == SearchMode::Barcode && !scanned) where << QStringLiteral("1 = 0");
    if (search.mode == SearchMode::CodeAndName) {
        where << QStringLiteral("品名 = :pk_name");
        s.params.insert(QStringLiteral("pk_name"), search.name);
    }
    // The candidates are products, but the rows are SKUs, so the text is tested again on each row.
    // If a product has barcodes 690111 and 690222, a search for 0111 finds the product, and this
    // condition drops the second SKU unless another of its columns holds the text.
    if (likeSearch) {
        QStringList any;
        for (const QString& column : searchedColumns())
            any << shell::containsCondition(column, QStringLiteral("pk_text"));
        where << QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    if (!where.isEmpty()) s.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Splitting by cost can give one SKU several rows, so 进价 joins the sort key to keep their
    // order fixed.
    const QString sku = QStringLiteral("商品编号,颜色,尺码,条码,批次") +
                        (search.costByBatch ? QStringLiteral(",进价") : QString());
    // A like-search is listed by SKU. The other modes put the lowest 库存数 first and let the SKU
    // columns settle ties.
    s.sql += search.mode == SearchMode::Like ? QStringLiteral(" ORDER BY ") + sku
                                             : QStringLiteral(" ORDER BY 库存数,") + sku;
    return s;
}

// A row limit of the largest int means every row and also selects the whole-read form of the
// statement. A db::DbError passes through to the caller; listProducts catches it there.
void openPicker(db::Query& q, const QString& connStr, const PickerSearch& search,
                int firstRows) {
    const PickerStatement s =
        pickerStatement(search, db::isServer(connStr), firstRows == std::numeric_limits<int>::max());
    // The query is reused from search to search, so the old result is closed before the connection
    // and text change; the parameters are bound once the new text is in place.
    q.close();
    q.setConnectionString(connStr);
    q.setSql(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
    q.openFirst(firstRows);
}

// Splits the stock into whole auxiliary units and a rest: 29 with factor 12, 箱 and 瓶 gives
// trunc(2.42) = 2 and 29 - 24 = 5, so "2箱5瓶". Truncating toward zero gives both parts the same
// sign: -29 becomes "-2箱-5瓶". A factor of 0 or less returns the unit alone, before the division.
QString auxQuantityText(double stock, double factor, const QString& auxUnit, const QString& unit) {
    if (factor <= 0) return unit;
    const double whole = std::trunc(stock / factor);
    return db::Field(whole).asString() + auxUnit + db::Field(stock - whole * factor).asString() +
           unit;
}

// The positions are looked up once and captured by value, because the returned function outlives
// this call. A name missing from `fields` gives -1, so the function may run only on rows that
// carry all four columns.
ui::DataGrid::RowExtension auxQuantityColumn(const QStringList& fields) {
    const auto column = [&](const char* name) { return fields.indexOf(QString::fromUtf8(name)); };
    const int stock = column("库存数"), factor = column("单位系数"), auxUnit = column("辅助单位"),
              unit = column("单位");
    return [=](std::vector<QVariant>& row) {
        const auto at = [&](int c) { return db::Field(row[c]); };
        row.emplace_back(auxQuantityText(at(stock).asNumber(), at(factor).asNumber(), at(auxUnit).asString(),
                                         at(unit).asString()));
    };
}

// Blank gives 1, and text that is not a number gives 0.
double defaultDiscount(const QVariant& value) {
    return discountText(value).toDouble();
}

// Price levels are known by their captions, which the settings can change, so the caption is
// mapped back to the column. The loop does not stop at a match: of two levels with the same
// caption the later one wins. No match leaves 单价.
QString chosenPriceColumn(const SalesContext& sales) {
    QString column = QStringLiteral("单价");
    const std::pair<const QString&, const char*> levels[] = {
        {sales.danjiaCaption, "单价"}, {sales.pifajiaCaption, "批发价"},
        {sales.huiyuanjiaCaption, "会员价"}};
    for (const auto& [caption, price] : levels)
        if (sales.priceLevelCaption == caption) column = QString::fromUtf8(price);
    return column;
}

// A product's own discount goes before the document's: with a document discount of 0.9, a product
// with blank or "1" takes it, and one with 0.8 keeps its own.
bool takesDocumentDiscount(const QVariant& productDiscount, const QString& documentDiscount) {
    return discountText(productDiscount) == u"1" && documentDiscount != u"1";
}

// The order of the list matters: zhekou and shuliang can occur twice, and the later entry replaces
// the earlier one when the fields are set in turn.
std::vector<std::pair<QString, QVariant>> newLineValues(const CallerKind& kind,
                                                        const QVariantMap& row,
                                                        const SalesContext& sales,
                                                        bool draftCount) {
    const bool newSales = kind.name == kNewSalesKind;
    const QVariant discount = row.value(QStringLiteral("默认折扣"));
    std::vector<std::pair<QString, QVariant>> v = {
        {"ID", "0"},
        {"商品编号", textOf(row, "商品编号")},
        {"pinming", textOf(row, "品名")},
        {"guige", textOf(row, "规格")},
        {"tiaoma", textOf(row, "条码")},
        {"yanse", textOf(row, "颜色")},
        {"chima", textOf(row, "尺码")},
        {"danwei", textOf(row, "单位")},
        {"danjia", textOf(row, "单价")},
        {"jinjia", textOf(row, "进价")},
        {"jinhuodanhao", QString()},
        {"kcshuliang", textOf(row, "库存数")},
        {"zjma", textOf(row, "助记码")},
        {"leibie", textOf(row, "商品类别")},
        {"zhekou", discountText(discount)},
    };
    if (newSales) {
        v.emplace_back("bujifen", db::Field(row.value(QStringLiteral("特价"))).asBool());
        if (takesDocumentDiscount(discount, sales.documentDiscount))
            v.emplace_back("zhekou", sales.documentDiscount);
    }
    if (kind.saleLine) {
        // Only a new sale follows the document's price level; when an existing sale is edited, the
        // line starts from 单价.
        const QString price = newSales ? chosenPriceColumn(sales) : QStringLiteral("单价");
        // A 批发价 of 50 with 默认折扣 0.9 gives 45. Where the document's discount is taken, the
        // product's factor is 1, so the price here is still undiscounted; the picker form then
        // asks the document to apply its discount.
        v.emplace_back("shijia", numberOf(row, price) * defaultDiscount(discount));
        v.emplace_back("SHday", db::Field(row.value(QStringLiteral("售后提醒"))).asInteger());
        v.emplace_back("cangku", textOf(row, "仓库"));
    }
    v.insert(v.end(), {
                          {"fzdanwei", textOf(row, "辅助单位")},
                          {"fzxishu", textOf(row, "单位系数")},
                          {"pinpai", textOf(row, "品牌")},
                          {"SPbeizhu", textOf(row, "备注")},
                          {"tejia", db::Field(row.value(QStringLiteral("特价"))).asBool()},
                          {"pifajia", textOf(row, "批发价")},
                          {"huiyuanjia", textOf(row, "会员价")},
                          {"yuanjia", textOf(row, "单价")},
                      });
    if (kind.transfer) v.emplace_back("moveshuliang", "1");
    v.emplace_back("shuliang", "1");
    // Comes after the 1 above so that it replaces it: a line put into a stocktake draft by 列表添加
    // starts with a count of 0.
    if (draftCount && kind.name == kNewStocktakeKind) v.emplace_back("shuliang", "0");
    v.emplace_back("pici", textOf(row, "批次"));
    return v;
}

// Pairs each line field with the picker column it is compared to. jinjia is among them, so rows
// that differ only in cost, say 12.5 and 13, count as different.
const std::vector<std::pair<QString, QString>>& sameSkuFields() {
    static const std::vector<std::pair<QString, QString>> fields = {
        {"商品编号", "商品编号"}, {"yanse", "颜色"}, {"jinjia", "进价"},
        {"chima", "尺码"},       {"tiaoma", "条码"}, {"pici", "批次"}};
    return fields;
}

std::vector<std::pair<QString, QString>> headerSlots(PickTarget target) {
    // Picker column, the consumed product's control, the produced product's.
    static const char* const kSlots[][3] = {
        {"商品编号", "FlatComboBox6", "RzButtonEdit2"}, {"商品类别", "FlatEdit12", "RzEdit2"},
        {"备注", "FlatEdit18", "FlatEdit16"},           {"品名", "RzButtonEdit1", "FlatEdit2"},
        {"单位", "FlatEdit5", "FlatEdit9"},             {"规格", "FlatEdit4", "FlatEdit8"},
        {"品牌", "FlatEdit1", "FlatEdit3"},             {"助记码", "FlatEdit13", "RzEdit3"},
        {"库存数", "FlatEdit10", "FlatEdit6"},          {"颜色", "RzEdit5", "RzEdit10"},
        {"尺码", "RzEdit6", "RzEdit11"},                {"单价", "RzEdit7", "RzEdit12"},
        {"辅助单位", "RzEdit8", "RzEdit13"},            {"单位系数", "RzEdit9", "RzEdit14"},
        {"条码", "RzEdit4", "RzEdit15"},                {"批次", "RzEdit16", "RzEdit17"},
    };
    std::vector<std::pair<QString, QString>> out;
    if (target == PickTarget::Lines) return out;
    // Index 0 of a slot is the picker column, 1 the consumed product's control and 2 the produced
    // one's: 品名 goes to RzButtonEdit1 or to FlatEdit2. Lines has returned empty above, so what is
    // not consumed here is produced.
    const int which = target == PickTarget::AssemblyConsumed ? 1 : 2;
    for (const auto& slot : kSlots)
        out.emplace_back(QString::fromUtf8(slot[0]), QString::fromUtf8(slot[which]));
    return out;
}

}  // namespace products
