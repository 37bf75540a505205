/*
 * Tests the path from a scanned code to a line of a document. openScanMatches() looks the code up
 * in one warehouse under the picker's filters, currentPickedRow() turns the query's current row
 * into a map, and addPickedRow() merges that map into a MemTable of lines or appends it. The kind
 * of document, the discount and the Listed mode decide which line is touched and which quantity
 * rises. Tests read the outcome from the TouchedLine returned and from the table itself.
 */
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include "products/picker_scan.h"
#include "tests/products/picker_shop.h"
#include <gtest/gtest.h>

using products::Listed;
using products::ScanLookup;
using ui::FieldType;

namespace {

class PickerScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(pf);
        const FieldType S = FieldType::Text, N = FieldType::Number, I = FieldType::Integer, B = FieldType::Boolean;
        // These are the columns of a document's line table. A kind of document needs its own
        // columns to be present, or no line is added at all.
        lines.setFields({{"ID", I},         {"商品编号", S},     {"pinming", S},    {"guige", S},    {"tiaoma", S},
                         {"yanse", S},      {"chima", S},        {"danwei", S},     {"danjia", N},   {"jinjia", N},
                         {"jinhuodanhao", S}, {"kcshuliang", N}, {"zjma", S},       {"leibie", S},   {"zhekou", N},
                         {"bujifen", B},    {"shijia", N},       {"SHday", I},      {"cangku", S},   {"fzdanwei", S},
                         {"fzxishu", N},    {"pinpai", S},       {"SPbeizhu", S},   {"tejia", B},    {"pifajia", N},
                         {"huiyuanjia", N}, {"yuanjia", N},      {"moveshuliang", N}, {"shuliang", N}, {"pici", S}});
    }

    // "code/colour" of each row the scan of `code` finds in 总仓.
    QStringList found(const QString& code, const products::PickerFilters& filters = {}) {
        db::Query q;
        products::openScanMatches(q, pf.connectionString(), ScanLookup{QStringLiteral("总仓"), code, filters, false});
        QStringList out;
        // Rows are taken in the order the query returns them, so the expected lists fix that order
        // too.
        for (; !q.eof(); q.next())
            out << q.field(QStringLiteral("商品编号")).asString() + u'/' + q.field(QStringLiteral("颜色")).asString();
        return out;
    }

    // The picker's row of the SKU with barcode `barcode` in 总仓.
    QVariantMap picked(const QString& barcode) {
        // Reads the row the query stands on after opening, so the barcode must belong to a SKU
        // that the shop data holds.
        db::Query q;
        products::openScanMatches(q, pf.connectionString(), ScanLookup{QStringLiteral("总仓"), barcode, {}, false});
        return products::currentPickedRow(q);
    }

    // The kind must be one that findCallerKind() knows, as its result is dereferenced directly.
    // The discount of 1 used by default leaves prices unchanged.
    products::TouchedLine add(const char* kind, const QString& barcode, Listed listed,
                              const QString& documentDiscount = QStringLiteral("1")) {
        const products::SalesContext sales{QStringLiteral("单价"), documentDiscount, QStringLiteral("单价"),
                                           QStringLiteral("批发价"), QStringLiteral("会员价")};
        return products::addPickedRow(lines, *products::findCallerKind(QString::fromUtf8(kind)), picked(barcode),
                                      sales, listed);
    }

    // "code/colour×quantity" of every line.
    QStringList lineList(const char* quantity = "shuliang") const {
        QStringList out;
        for (int r = 0; r < lines.recordCount(); ++r)
            out << lines.value(r, QStringLiteral("商品编号")).toString() + u'/' +
                       lines.value(r, QStringLiteral("yanse")).toString() + u'x' +
                       db::Field(lines.value(r, QString::fromUtf8(quantity))).asString();
        return out;
    }

    ProgramFolder pf;
    ui::MemTable lines;
};

}  // namespace

TEST_F(PickerScanTest, ABarcodeFindsItsSkuElseTheCodeIsSearchedAsTypedTextUnderThePickersFilters) {
    EXPECT_EQ(found(QStringLiteral("690002")), (QStringList{"P1/白"}));
    EXPECT_EQ(found(QStringLiteral("P1")), (QStringList{"P1/白", "P1/黑"})) << "no such barcode: typed text";
    // This is the common start of several barcodes but no full one, so it falls back to the text
    // search and finds four SKUs.
    EXPECT_EQ(found(QStringLiteral("69000")), (QStringList{"P1/白", "P1/黑", "P2/蓝", "P3/灰"}));
    EXPECT_EQ(found(QStringLiteral("690003")), (QStringList{"P2/蓝"})) << "the stock of 总仓 only";
    EXPECT_EQ(found(QStringLiteral("690003"), {true, {}}), QStringList{}) << "no stock, hidden";
    // Even an exact barcode is subject to the category filter, so a hit outside 女装 is dropped.
    EXPECT_EQ(found(QStringLiteral("690001"), {false, QStringLiteral("女装")}), QStringList{});
    EXPECT_EQ(found(QStringLiteral("690003"), {false, QStringLiteral("女装")}), (QStringList{"P2/蓝"}));
    // Typed values are values, never statement text or patterns.
    EXPECT_EQ(found(QStringLiteral("O'Neil")), (QStringList{"P3/灰"}));
    EXPECT_EQ(found(QStringLiteral("50%")), (QStringList{"P3/灰"}));
    // As a pattern, % would match every product. Only P3 contains the character itself, and no
    // product contains an underscore.
    EXPECT_EQ(found(QStringLiteral("%")), (QStringList{"P3/灰"}));
    EXPECT_EQ(found(QStringLiteral("_")), QStringList{});
}

TEST_F(PickerScanTest, APickedRowJoinsTheLineOfItsSkuAtItsCostOrStartsOne) {
    products::TouchedLine touched = add("新建销售单", QStringLiteral("690001"), Listed::AddOne);
    EXPECT_EQ(touched.row, 0);
    EXPECT_TRUE(touched.appended);
    EXPECT_FALSE(touched.takesDocumentDiscount) << "the product has a discount of its own";
    // The same SKU at another cost (a cost split by batch) is a line of its own.
    lines.moveTo(0);
    lines.edit();
    // The line now costs something other than the picked row, so the next scan of the same barcode
    // cannot join it and starts row 1.
    lines.setValue(QStringLiteral("jinjia"), 9);
    lines.post();
    touched = add("新建销售单", QStringLiteral("690001"), Listed::AddOne);
    EXPECT_EQ(touched.row, 1);
    // Joins row 1, whose cost matches, and raises it to 2, while row 0 stays at 1.
    touched = add("新建销售单", QStringLiteral("690001"), Listed::AddOne);
    EXPECT_EQ(touched.row, 1);
    EXPECT_FALSE(touched.appended);
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x1", "P1/黑x2"}));

    // KeepAsIs finds the existing line and reports it without raising its quantity. NewLine
    // appends even though a matching line exists.
    EXPECT_EQ(add("新建销售单", QStringLiteral("690001"), Listed::KeepAsIs).row, 1);
    EXPECT_EQ(add("新建销售单", QStringLiteral("690001"), Listed::NewLine).row, 2);
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x1", "P1/黑x2", "P1/黑x1"}));

    touched = add("新建销售单", QStringLiteral("690003"), Listed::AddOne, QStringLiteral("0.8"));
    EXPECT_TRUE(touched.takesDocumentDiscount) << "no discount of its own, the document's is 0.8";
    // Three lines came before, so this one is row 3, and it carries the document's discount.
    EXPECT_EQ(db::Field(lines.value(3, QStringLiteral("zhekou"))).asString(), "0.8");
}

TEST_F(PickerScanTest, ATransferRaisesTheMovedQuantityEvenInAListAdd) {
    add("调拨单", QStringLiteral("690004"), Listed::AddOne);
    // On a sale KeepAsIs leaves the line alone, but here the moved quantity still goes from 1 to
    // 2, while shuliang stays at 1.
    add("调拨单", QStringLiteral("690004"), Listed::KeepAsIs);
    EXPECT_EQ(lineList("moveshuliang"), (QStringList{"P3/灰x2"}));
    EXPECT_EQ(lineList(), (QStringList{"P3/灰x1"}));
}

TEST_F(PickerScanTest, ATableWithoutAFieldOfTheKindGetsNoHalfLine) {
    // Replaces the full set with two columns, so most of what a sale line needs is absent.
    lines.setFields({{"商品编号", FieldType::Text}, {"shuliang", FieldType::Number}});
    const products::TouchedLine touched = add("新建销售单", QStringLiteral("690001"), Listed::AddOne);
    // Row -1 means that no line was touched. The table must stay empty, without a line filled only
    // in the two columns it has.
    EXPECT_EQ(touched.row, -1);
    EXPECT_TRUE(lines.isEmpty());
}
