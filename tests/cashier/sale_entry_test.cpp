#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "platform/db/query.h"
#include "tests/products/picker_shop.h"
#include <gtest/gtest.h>

// The barcode box of the till: codes, second entries as quantities and the
// labels of weighing scales.
namespace {

using Kind = cashier::EntryOutcome::Kind;

class SaleEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(pf);
        // A weighed product with a three-digit code: list price 50, special.
        pf.exec(QStringLiteral("INSERT INTO 商品表 (商品编号,品名,单位,进价,单价,批发价,会员价,特价,默认折扣,单位系数) "
                               "VALUES ('456','牛肉','斤',30,50,45,48,-1,1,0)"));
        pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
                               "VALUES ('456','','','','','总仓',100,30)"));
        sales::PricingSettings s;
        s.minDiscount = QStringLiteral("0.8");
        s.danjiaCaption = QStringLiteral("零售价");
        s.pifajiaCaption = QStringLiteral("批发价");
        s.huiyuanjiaCaption = QStringLiteral("会员价");
        sale = std::make_unique<cashier::SaleList>(pf.connectionString(), s);
        entry = std::make_unique<cashier::SaleEntry>(*sale);
        settings.lookup.warehouse = QStringLiteral("总仓");
    }

    cashier::EntryOutcome enter(const QString& text) {
        db::Query found;
        return entry->enter(text, settings, pf.connectionString(), found);
    }

    void scales(int codeDigits, documents::ScaleMode mode) {
        settings.rules.scale = documents::ScaleBarcodeFormat{QStringLiteral("20"), codeDigits, mode};
    }

    // "code×quantity@price" of every line.
    QStringList lines() const {
        QStringList out;
        const ui::MemTable& l = sale->lines();
        for (int r = 0; r < l.recordCount(); ++r)
            out << l.value(r, QStringLiteral("商品编号")).toString() + u'x' +
                       l.value(r, QStringLiteral("shuliang")).toString() + u'@' +
                       l.value(r, QStringLiteral("shijia")).toString();
        return out;
    }

    ProgramFolder pf;
    std::unique_ptr<cashier::SaleList> sale;
    std::unique_ptr<cashier::SaleEntry> entry;
    cashier::EntrySettings settings;
};

TEST_F(SaleEntryTest, AnAmountLabelChargesItsAmountOnANewLine) {
    scales(3, documents::ScaleMode::Amount);
    QStringList display;
    QObject::connect(sale.get(), &cashier::SaleList::newLinePriced, [&](double v) { display << QString::number(v); });
    // 12.34 is far below the minimum discount of a special-price product
    // of 50: the customer pays what the label says, although the shop
    // shows subtotals at one decimal.
    EXPECT_EQ(enter(QStringLiteral("20456012347")).kind, Kind::Added);
    EXPECT_EQ(enter(QStringLiteral("20456005009")).kind, Kind::Added);
    EXPECT_EQ(lines(), (QStringList{"456x1@12.34", "456x1@5"}));
    EXPECT_DOUBLE_EQ(sale->totals().total, 17.34);
    EXPECT_EQ(sale->lines().value(0, QStringLiteral("zhekou")).toString(), QStringLiteral("0.25"));
    EXPECT_EQ(display, QStringList({"12.34", "5"})) << "the display shows the amounts, not the price of 50";
}

TEST_F(SaleEntryTest, AWeightLabelSetsTheQuantityAtTheProductsPrice) {
    scales(3, documents::ScaleMode::Weight);
    settings.rules.secondEntryIsQuantity = true;
    const cashier::EntryOutcome out = enter(QStringLiteral("20456012347"));
    EXPECT_EQ(out.kind, Kind::Added);
    EXPECT_EQ(out.boxText, QString());  // the weight is the quantity: none is asked for
    EXPECT_EQ(lines(), (QStringList{"456x1.234@50"}));
}

TEST_F(SaleEntryTest, ALabelThatFindsNoSingleLineIsDropped) {
    scales(3, documents::ScaleMode::Weight);
    enter(QStringLiteral("690001"));
    // No product 999; with five code digits the same label is no label and
    // is looked up whole, finding nothing.
    EXPECT_EQ(enter(QStringLiteral("20999012347")).kind, Kind::Choose);
    scales(5, documents::ScaleMode::Weight);
    EXPECT_EQ(enter(QStringLiteral("20456012347")).kind, Kind::Choose);
    EXPECT_EQ(lines(), (QStringList{"P1x1@18"}));
}

TEST_F(SaleEntryTest, ASecondEntryIsTheQuantityOfTheLineTheCodeTouched) {
    settings.rules.secondEntryIsQuantity = true;
    cashier::EntryOutcome out = enter(QStringLiteral("690001"));
    EXPECT_EQ(out.kind, Kind::Added);
    EXPECT_EQ(out.boxText, QStringLiteral("1"));
    EXPECT_TRUE(out.selectBox);
    EXPECT_EQ(enter(QStringLiteral("3")).kind, Kind::QuantitySet);
    enter(QStringLiteral("690004"));
    enter(QStringLiteral("1"));
    // The first product again raises its own line, and the quantity typed
    // after it goes to that line, not to the last one.
    enter(QStringLiteral("690001"));
    EXPECT_EQ(lines(), (QStringList{"P1x4@18", "P3x1@8"}));
    for (const char* notANumber : {"12a", "abc1", "6900 01"}) {
        out = enter(QString::fromUtf8(notANumber));
        EXPECT_EQ(out.kind, Kind::NotAQuantity) << notANumber;
        EXPECT_EQ(out.boxText, QString::fromUtf8(notANumber));
    }
    EXPECT_EQ(enter(QStringLiteral("2.5")).kind, Kind::QuantitySet);
    EXPECT_EQ(lines(), (QStringList{"P1x2.5@18", "P3x1@8"}));
    // A code again once the quantity came.
    EXPECT_EQ(enter(QStringLiteral("690004")).kind, Kind::Added);
    EXPECT_EQ(enter(QStringLiteral("   ")).kind, Kind::Nothing);
}

// The cashier scans the next product instead of typing a quantity: the
// barcode is a code, not the quantity of the line before it.
TEST_F(SaleEntryTest, AScannedBarcodeIsNoQuantity) {
    pf.exec(QStringLiteral("INSERT INTO 商品表 (商品编号,品名,单位,进价,单价,默认折扣,单位系数) VALUES "
                           "('E13','矿泉水','瓶',1,2,1,0),('E8','口香糖','盒',3,5,1,0)"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('E13','','','6902088110011','','总仓',50,1),('E8','','','69012345','','总仓',50,3)"));
    settings.rules.secondEntryIsQuantity = true;
    enter(QStringLiteral("690001"));
    // EAN-13 (no typed number that large) and EAN-8 (a number a quantity
    // could be) alike.
    for (const char* barcode : {"6902088110011", "69012345"}) {
        const cashier::EntryOutcome out = enter(QString::fromUtf8(barcode));
        EXPECT_EQ(out.kind, Kind::Added) << barcode;
        EXPECT_EQ(out.boxText, QStringLiteral("1")) << barcode;
    }
    // Seven digits are still typed: a quantity.
    EXPECT_EQ(enter(QStringLiteral("1234567")).kind, Kind::QuantitySet);
    EXPECT_EQ(lines(), (QStringList{"P1x1@18", "E13x1@2", "E8x1234567@5"}));
}

TEST_F(SaleEntryTest, ACodeWithSeveralMatchesIsLeftToThePicker) {
    db::Query found;
    // P1 has two SKUs in 总仓; a typed quote is just text.
    EXPECT_EQ(entry->enter(QStringLiteral("衬衫"), settings, pf.connectionString(), found).kind, Kind::Choose);
    EXPECT_EQ(found.recordCount(), 2);
    EXPECT_EQ(entry->enter(QStringLiteral("O'Neil"), settings, pf.connectionString(), found).kind, Kind::Added);
    EXPECT_EQ(entry->enter(QStringLiteral("50%"), settings, pf.connectionString(), found).kind, Kind::Added);
    EXPECT_EQ(lines(), (QStringList{"P3x2@8"}));
}

}  // namespace
