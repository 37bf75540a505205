/*
 * Checks the SKU picker's search, its stock figures and a handful of pricing helpers. The first
 * two tests fill a fresh ProgramFolder through fillPickerShop, describe a search in a PickerSearch
 * and run it with openPicker. listed() flattens the rows to short strings, so a whole result,
 * order included, compares as one list. The generated statement is also inspected as text, and the
 * last test calls the helpers with plain values and needs no database.
 */
#include "platform/db/query.h"
#include "products/stock_picker_logic.h"
#include "tests/products/picker_shop.h"
#include <gtest/gtest.h>

using products::PickerSearch;
using products::SearchMode;

namespace {

// "code/colour=stock" of each row, in the order listed.
QStringList listed(const ProgramFolder& pf, const PickerSearch& search) {
    db::Query q;
    products::openPicker(q, pf.connectionString(), search);
    QStringList out;
    // The query already stands on its first row after opening, so the loop reads before it steps.
    // A search without matches is at eof at once and yields the empty list that several cases
    // expect.
    for (; !q.eof(); q.next())
        out << q.field(QStringLiteral("商品编号")).asString() + u'/' +
                   q.field(QStringLiteral("颜色")).asString() + u'=' +
                   q.field(QStringLiteral("库存数")).asString();
    return out;
}

// Leaves the mode and the other filters at PickerSearch's defaults, so a case states just what it
// changes.
PickerSearch in(const QString& warehouse, const QString& text = {}) {
    PickerSearch s;
    s.warehouse = warehouse;
    s.text = text;
    return s;
}

}  // namespace

TEST(SelectProLogic, ListsOneWarehousesSkusWithExactStockAndBindsEveryValue) {
    ProgramFolder pf;
    fillPickerShop(pf);
    const QString main = QStringLiteral("总仓");
    PickerSearch hideZero = in(main);
    hideZero.hideZero = true;
    PickerSearch category = in(main);
    category.category = QStringLiteral("女装");
    // The blanks around P1 must not keep the exact search from finding the code.
    PickerSearch exact = in(main, QStringLiteral(" P1 "));
    exact.mode = SearchMode::Exact;
    exact.colour = QStringLiteral("白");
    exact.size = QStringLiteral("l");  // compared without regard to case, as codes are
    exact.barcode = QStringLiteral("690002");
    PickerSearch barcode = in(main, QStringLiteral("690001"));
    barcode.mode = SearchMode::Barcode;
    barcode.barcode = QStringLiteral("690001");
    // The text still holds 690001 here, so the empty result expected below shows that barcode mode
    // does not fall back on the text.
    PickerSearch noBarcode = barcode;
    noBarcode.barcode = QStringLiteral(" ");
    // Pasted into the SQL, this colour would end its literal early and add a condition that is
    // true for other rows. As a bound value it is merely a colour that no SKU has.
    PickerSearch quoteInSku = exact;
    quoteInSku.colour = QStringLiteral("白' OR '1'='1");

    struct Case {
        const char* name;
        PickerSearch search;
        QStringList rows;
    };
    // Rows are compared position by position, so the expected order matters. The % and _ cases
    // guard the escaping of LIKE wildcards: unescaped, either would match practically any text
    // instead of one row and none.
    const std::vector<Case> cases = {
        {"no search: every SKU of the warehouse by code", in(main),
         {"P1/白=2.5", "P1/黑=31", "P2/蓝=0", "P3/灰=3"}},
        {"another warehouse", in(QStringLiteral("分仓")), {"P1/白=2", "P2/蓝=7"}},
        {"a warehouse without movements", in(QStringLiteral("门店")), {}},
        {"below 1 hidden, a fraction kept", hideZero, {"P1/白=2.5", "P1/黑=31", "P3/灰=3"}},
        {"category", category, {"P2/蓝=0"}},
        {"name", in(main, QStringLiteral(" 衬 ")), {"P1/白=2.5", "P1/黑=31"}},
        {"mnemonic in other case", in(main, QStringLiteral("kz")), {"P2/蓝=0"}},
        {"part of a barcode", in(main, QStringLiteral("0004")), {"P3/灰=3"}},
        {"a quote is text", in(main, QStringLiteral("O'Neil")), {"P3/灰=3"}},
        {"a wildcard is text", in(main, QStringLiteral("%")), {"P3/灰=3"}},
        {"a lone underscore matches nothing", in(main, QStringLiteral("_")), {}},
        {"exact SKU", exact, {"P1/白=2.5"}},
        {"exact SKU with a quote matches nothing", quoteInSku, {}},
        {"scanned barcode", barcode, {"P1/黑=31"}},
        {"blank barcode finds nothing", noBarcode, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(pf, c.search), c.rows) << c.name;

    // Rows alone cannot tell a bound value from one quoted into the statement, so the text is
    // checked for both the search words and the warehouse.
    const products::PickerStatement s = products::pickerStatement(in(main, QStringLiteral("O'Neil")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("Neil")));
    EXPECT_FALSE(s.sql.contains(main));
}

TEST(SelectProLogic, RowsCarryTheMovementSumsAndSplitByCost) {
    ProgramFolder pf;
    fillPickerShop(pf);
    // A second purchase at another cost: with cost by batch P1 黑/M is two rows.
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,数量,进价,实价,有效) "
        "VALUES ('JH2','P1','黑','M','690001','','总仓',6,12,12,-1)"));
    PickerSearch s = in(QStringLiteral("总仓"), QStringLiteral("690001"));
    db::Query q;
    products::openPicker(q, pf.connectionString(), s);
    // Two purchases at different costs still make one row while costByBatch is off.
    ASSERT_EQ(q.recordCount(), 1);
    // The stock follows from the other sums: 25 opening + 16 purchased (10 + 6) − 4 sold = 37. The
    // cost stays 10 although the second purchase was made at 12.
    const std::pair<const char*, double> sums[] = {{"期初数量", 25}, {"进货数量", 16},
                                                   {"销售数量", 4},  {"盘点数量差", 0},
                                                   {"调出数量", 0},  {"库存数", 37},
                                                   {"进价", 10},     {"默认折扣", 0.9}};
    for (const auto& [column, value] : sums)
        EXPECT_EQ(q.field(QString::fromUtf8(column)).asNumber(), value) << column;

    // Split by cost, the second purchase stands alone with 6, and the first row keeps 25 + 10 − 4
    // = 31; together they are the 37 from above.
    s.costByBatch = true;
    EXPECT_EQ(listed(pf, s), (QStringList{"P1/黑=31", "P1/黑=6"}));
}

TEST(SelectProLogic, KindsDiscountsPricesAndAuxiliaryQuantities) {
    // An empty or unlisted caller gives nullptr, not a default kind, so a result has to be tested
    // before it is read.
    EXPECT_EQ(products::findCallerKind(QString()), nullptr);
    EXPECT_EQ(products::findCallerKind(QStringLiteral("销售单")), nullptr);
    const products::CallerKind* transfer = products::findCallerKind(QStringLiteral("查看调拨单"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_TRUE(transfer->transfer);
    EXPECT_FALSE(products::findCallerKind(QStringLiteral("新建拆装单"))->hideZeroApplies);

    // A missing or blank discount counts as 1, which leaves the price unchanged.
    EXPECT_EQ(products::defaultDiscount(QVariant()), 1);
    EXPECT_EQ(products::defaultDiscount(QStringLiteral(" ")), 1);
    EXPECT_EQ(products::defaultDiscount(0.85), 0.85);
    // An unset discount lets the document's 0.8 in, while a stored 0.9 keeps it out. The pair 1.0
    // and 1 does not take the document's either.
    EXPECT_TRUE(products::takesDocumentDiscount(QVariant(), QStringLiteral("0.8")));
    EXPECT_FALSE(products::takesDocumentDiscount(0.9, QStringLiteral("0.8")));
    EXPECT_FALSE(products::takesDocumentDiscount(1.0, QStringLiteral("1")));

    products::SalesContext sales{{}, {}, "单价", "批发价", "会员价"};
    for (const auto& [caption, column] : std::vector<std::pair<QString, QString>>{
             {"批发价", "批发价"}, {"会员价", "会员价"}, {"单价", "单价"}, {"别的", "单价"}}) {
        // A caption that matches none of the price levels, such as 别的, falls back to 单价.
        sales.priceLevelCaption = caption;
        EXPECT_EQ(products::chosenPriceColumn(sales), column) << caption.toStdString();
    }

    // 25 at 12 to the box is 2 boxes and 1 left over. A zero remainder is still written, and a
    // fraction stays with the small unit: 2.5 gives 0 boxes and 2.5.
    EXPECT_EQ(products::auxQuantityText(25, 12, "箱", "个"), QStringLiteral("2箱1个"));
    EXPECT_EQ(products::auxQuantityText(24, 12, "箱", "个"), QStringLiteral("2箱0个"));
    EXPECT_EQ(products::auxQuantityText(2.5, 12, "箱", "个"), QStringLiteral("0箱2.5个"));
    // With a pack size of 0 there is nothing to divide by, and the result is the bare unit without
    // the quantity.
    EXPECT_EQ(products::auxQuantityText(25, 0, "箱", "个"), QStringLiteral("个"));
}
