/*
 * Saves whole purchase documents into a fresh database and reads the tables back to see what was
 * written. A save starts from a number drawn beforehand, which leaves a reserved row in 采购明细表 that
 * the save then fills. From the header, the lines and the options it also creates missing
 * products, SKU rows and the supplier, updates product prices and records the payment, all or
 * nothing. The last test checks the header and line rules by themselves, before any save.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_save.h"
#include "shell/document_numbers.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/utf8.h"
#include <gtest/gtest.h>

namespace {

// Products P1 and P2 on file (P2 with its SKU), the supplier S1, and a
// reserved purchase number.
class PurchaseSaveTest : public ::testing::Test {
protected:
    // P1 to P3 start with equal prices and the supplier S0, so a changed price or supplier stands
    // out. The supplier's name has a quote, as it goes into several statements.
    void SetUp() override {
        pf.exec(u("insert into 商品表(商品编号,品名,进价,单价,批发价,会员价,供应商编号) values"
                  "('P1','一',5,9,8,7,'S0'),('P2','二',5,9,8,7,'S0'),('P3','三',5,9,8,7,'S0')"));
        pf.exec(u("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次) values('P2','红','L','692','')"));
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型) values('S1','O''Brien','供应商')"));
        n = {pf.connectionString(), u("管理员"), u("01"), u("4"), false, u("0"), u("4")};
        // The number must be drawn before the save: this inserts the row the save fills, with 运费
        // left null as the mark of a reservation.
        header.number = shell::drawNumber(n, u("采购明细表"), QDate(2026, 5, 4), u("运费"), u("日期")).number;
        header.date = u("2026-05-04");
        header.supplierName = u("O'Brien");
        header.supplierCode = u("S1");
        header.warehouse = u("总仓");
        header.account = u("现金");
        lines.setFields(purchasing::purchaseLineFields());
        options.openingWarehouse = u("默认仓");
    }
    // The numeric fields are set to 1 first and the given values afterwards, so a test names only
    // what matters to it. No line rules are attached here, so nothing else would fill them.
    void add(std::initializer_list<std::pair<const char*, QVariant>> values) {
        lines.append();
        for (const char* f : {"shuliang", "shijia", "jinjia", "danjia", "pifajia", "huiyuanjia", "fzxishu"})
            lines.setValue(u(f), 1);
        for (const auto& [field, value] : values) lines.setValue(u(field), value);
        lines.post();
    }
    QString one(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql).asString(); }
    // The header is passed as the member itself, since a save that creates a supplier writes the
    // new code into it.
    purchasing::SaveResult save() { return purchasing::savePurchaseDocument(n, header, lines, options); }

    ProgramFolder pf;
    shell::Numbering n;
    purchasing::PurchaseHeader header;
    ui::MemTable lines;
    purchasing::SaveOptions options;
};

// The code is trimmed before it is compared, so " N'1 " and "N'1" make one product with two SKU
// rows. The line of P2 is a return and finds its SKU on file.
TEST_F(PurchaseSaveTest, NewProductsSkuRowsLinesAndThePayment) {
    add({{"商品编号", u(" N'1 ")}, {"pinming", u("新品")}, {"yanse", u("红")}, {"tiaoma", u("")}, {"shijia", 4}});
    add({{"商品编号", u("N'1")}, {"pinming", u("新品")}, {"yanse", u("蓝")}, {"tiaoma", u("6901")}});
    add({{"商品编号", u("P2")}, {"yanse", u("红")}, {"chima", u("L")}, {"tiaoma", u("692")}, {"shuliang", -2}});
    add({{"商品编号", u("  ")}});  // no product: skipped
    header.total = 4;
    // A negative payment is money back from the supplier, which the ledger text further down names
    // as such.
    header.paid = -30;
    ASSERT_EQ(save(), purchasing::SaveResult::Saved);

    EXPECT_EQ(one(u("select count(*) from 商品表 where 商品编号='N''1'")), "1");
    EXPECT_EQ(one(u("select 进价||'/'||助记码||'/'||单位系数 from 商品表 where 商品编号='N''1'")), "1.0/xp/0.0") << "the later line's cost, as a posted purchase updates it";
    EXPECT_EQ(one(u("select group_concat(颜色||':'||条码||':'||期初仓库||':'||期初进价, ',') from "
                    "(select * from 颜色尺码表 where 商品编号='N''1' order by 编号)")),
              "红::默认仓:4.0,蓝:6901:默认仓:1.0")
        << "an empty barcode stays empty in the SKU row";
    EXPECT_EQ(one(u("select count(*) from 颜色尺码表 where 商品编号='P2'")), "1") << "an existing SKU is kept";
    // A line without a barcode is stored with the product code in its place, unlike the SKU row.
    // The sign of the quantity chooses between 进货单 and 进货退货.
    EXPECT_EQ(one(u("select group_concat(商品编号||':'||条码||':'||数量||':'||付款说明||':'||商名, ',') from "
                    "(select * from 采购明细记录表 where 单号='") + header.number + u("' order by 编号)")),
              "N'1:N'1:1.0:进货单:O'Brien,N'1:6901:1.0:进货单:O'Brien,P2:692:-2.0:进货退货:O'Brien");
    EXPECT_EQ(one(u("select 运费||'/'||备注||'/'||商号||'/'||有效 from 采购明细表 where 单号='") + header.number + u("'")),
              "0.0/进货单/S1/-1");
    EXPECT_EQ(one(u("select 付款金额||'/'||备注||'/'||进货单号 from 供应商余额明细账")),
              u("-30.0/进货退货扣款/") + header.number);
}

// An unposted document changes no product. A posted one sets cost and supplier, and the three sale
// prices as well unless keepSalePrices is set. P3 is on no line and must keep its values in all
// three cases.
TEST_F(PurchaseSaveTest, PriceUpdatesTouchExactlyTheProductsOfThePostedLines) {
    add({{"商品编号", u("P1")}, {"shijia", 6}, {"danjia", 10}, {"pifajia", 9}, {"huiyuanjia", 8}});
    add({{"商品编号", u("P2")}, {"shijia", 3}, {"danjia", 4}, {"pifajia", 4}, {"huiyuanjia", 4}});
    const QString prices = u("select group_concat(商品编号||':'||进价||'/'||单价||'/'||批发价||'/'||会员价||'/'||"
                             "供应商编号, ',') from (select * from 商品表 order by 商品编号)");

    struct Case {
        bool posted, keep;
        const char* after;
    };
    for (const Case& c : {Case{false, false, "P1:5.0/9.0/8.0/7.0/S0,P2:5.0/9.0/8.0/7.0/S0,P3:5.0/9.0/8.0/7.0/S0"},
                          Case{true, true, "P1:6.0/9.0/8.0/7.0/S1,P2:3.0/9.0/8.0/7.0/S1,P3:5.0/9.0/8.0/7.0/S0"},
                          Case{true, false, "P1:6.0/10.0/9.0/8.0/S1,P2:3.0/4.0/4.0/4.0/S1,P3:5.0/9.0/8.0/7.0/S0"}}) {
        // The case before may have changed the products, so each starts from the same prices.
        pf.exec(u("update 商品表 set 进价=5,单价=9,批发价=8,会员价=7,供应商编号='S0'"));
        // A number can be filled once only, so without a new one the second save would return
        // NumberTaken.
        header.number = shell::drawNumber(n, u("采购明细表"), QDate(2026, 5, 4), u("运费"), u("日期")).number;
        header.posted = c.posted;
        options.keepSalePrices = c.keep;
        ASSERT_EQ(save(), purchasing::SaveResult::Saved);
        EXPECT_EQ(one(prices), u(c.after)) << "posted " << c.posted << " keep " << c.keep;
    }
}

// The search goes upward from 004 past 005, which is held too, and ends at 006. The new code must
// reach the header object and the stored document alike.
TEST_F(PurchaseSaveTest, ANewSupplierTakesTheFirstFreeCode) {
    // Three partners, so the count gives 004, which a partner holds already.
    pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型) values('004','甲','客户'),('005','乙','供应商')"));
    header.supplierName = u("新供应商");
    header.supplierCode = u("0");
    options.createSupplier = true;
    options.retailCaption = u("零售价");
    ASSERT_EQ(save(), purchasing::SaveResult::Saved);
    EXPECT_EQ(header.supplierCode, "006");
    EXPECT_EQ(one(u("select 客户编号||'/'||客户类型||'/'||价格类型 from 客户表 where 客户名称='新供应商'")),
              "006/供应商/零售价");
    EXPECT_EQ(one(u("select 商号 from 采购明细表 where 单号='") + header.number + u("'")), "006");
    // The name decides: a known one gives its code in place of the "0" passed in, and an unknown
    // one gives nothing even though the code S1 exists.
    EXPECT_EQ(purchasing::supplierCodeOf(pf.connectionString(), u("O'Brien"), u("0")), u("S1"));
    EXPECT_FALSE(purchasing::supplierCodeOf(pf.connectionString(), u("无名"), u("S1")));
}

// The second product fails after the new supplier and the first product could already have been
// written, so the counts below show whether the transaction took them back.
TEST_F(PurchaseSaveTest, AFailureHalfWayLeavesNothing) {
    header.supplierName = u("新供应商");
    options.createSupplier = true;
    header.paid = 10;
    add({{"商品编号", u("N1")}, {"pinming", u("新品")}});
    add({{"商品编号", u("N2")}, {"pinming", QString(300, u'长')}});  // too long for its column
    EXPECT_THROW(save(), db::DbError);
    EXPECT_EQ(header.supplierCode, "S1") << "the header as it was";
    // The reservation was made by drawNumber before the save began, so undoing the save does not
    // touch it.
    EXPECT_EQ(one(u("select count(*) from 采购明细表 where 单号='") + header.number + u("' and 运费 is null")), "1")
        << "the reservation stays for the next attempt";
    // Some entries carry their own where clause, because those tables hold rows from SetUp that
    // must not be counted.
    for (const char* table : {"采购明细记录表", "商品表 where 商品编号 like 'N%'", "颜色尺码表 where 商品编号 like 'N%'",
                              "客户表 where 客户名称='新供应商'", "供应商余额明细账"})
        EXPECT_EQ(one(u("select count(*) from ") + u(table)), "0") << table;

    lines.moveTo(1);
    lines.setValue(u("pinming"), u("短"));
    lines.post();
    EXPECT_EQ(save(), purchasing::SaveResult::Saved) << "the same document saves once corrected";
    EXPECT_EQ(save(), purchasing::SaveResult::NumberTaken) << "a filled number is not saved twice";
}

// Each step adds a fault and leaves the earlier ones in place, so the message that appears shows
// which check comes first. The order runs from the warehouse through supplier name, supplier code
// and note to the summary.
TEST(PurchaseChecks, HeaderAndLineProblemsInOrder) {
    // The format is shared by the whole process, so it is put back before the other checks for the
    // sake of later tests.
    const QString savedFormat = os::shortDateFormat();
    os::setShortDateFormat(u("yyyy-MM-dd"));  // as the login sets it
    purchasing::HeaderTexts h{u("总仓"), u("现金"), u("甲"), u("S1"), u("0"), u(""), u(""), u("2026-05-04")};
    EXPECT_EQ(purchasing::headerProblem(h).message, "");
    os::setShortDateFormat(savedFormat);
    // The limit counts bytes and not characters: 101 Chinese characters are already too long,
    // while the note needs 201 plain letters.
    h.summary = QString(101, u'说');
    EXPECT_EQ(purchasing::headerProblem(h).message, u("摘要不能超过200个字节。"));
    h.note = QString(201, u'a');
    EXPECT_EQ(purchasing::headerProblem(h).message, u("附加说明不能超过200个字节。"));
    h.supplierCode.clear();
    EXPECT_EQ(purchasing::headerProblem(h).message, u("注意：没有此供应商，请先新建供应商，再选择这个供应商。"));
    h.supplierName = u(" ");
    EXPECT_TRUE(purchasing::headerProblem(h).supplier);
    h.warehouse.clear();
    EXPECT_EQ(purchasing::headerProblem(h).message, u("收货仓库不能为空!"));
    // A single character is too short to start a supplier search; two are enough.
    EXPECT_FALSE(purchasing::looksUpSupplier(u("甲")));
    EXPECT_TRUE(purchasing::looksUpSupplier(u("甲乙")));

    ui::MemTable lines;
    lines.setFields(purchasing::purchaseLineFields());
    lines.append();
    lines.setValue(u("商品编号"), u("A/1"));
    // fzxishu is left out on purpose. An empty factor is a fault, but a factor of 0 is accepted.
    for (const char* f : {"shuliang", "shijia", "danjia", "pifajia", "huiyuanjia", "jinjia"}) lines.setValue(u(f), 1);
    lines.post();
    EXPECT_EQ(purchasing::lineProblem(lines, 0, true), u("单位系数不能为空！"));
    lines.moveTo(0);
    lines.setValue(u("fzxishu"), 0);
    lines.post();
    EXPECT_EQ(purchasing::lineProblem(lines, 0, true), "");
    // The last argument tells whether the product exists. A/1 passes as an existing code and is
    // refused as a new one.
    EXPECT_NE(purchasing::lineProblem(lines, 0, false), "") << "a new product's code must be one the product rules take";
}

}  // namespace
