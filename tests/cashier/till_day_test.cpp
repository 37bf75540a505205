#include "cashier/commit_flow.h"
#include "cashier/customer_logic.h"
#include "cashier/held_sales.h"
#include "cashier/receipt_print.h"
#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "cashier/sale_values.h"
#include "cashier/shift_end.h"
#include "finance/account_balances.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/devices/raw_print.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "tests/cashier/till_fixture.h"
#include "tests/cashier/till_shop.h"
#include "tests/fixtures/utf8.h"
#include <gtest/gtest.h>

// A day at the till, through its logic as the cashier window drives it:
// scans, labels of the shop's scale, customers, the checkout and the
// commit with its receipt, a held sale, a reprint and the shift end. Every
// figure of the books must come to what the till charged and printed, to
// the fen.
namespace {

// What the till charged for one sale and the receipt it printed.
struct Sold {
    QString number;
    double total = 0, paid = 0;
    QByteArray receipt;
};

class TillDay : public ::testing::Test {
protected:
    TillDay() {
        fillTillShop(folder.pf);
        folder.pf.exec(u("INSERT INTO 商品表 (商品编号,品名,规格,单位,进价,单价,批发价,会员价) VALUES "
                         "('P4','纽扣','小','个',0.5,1.25,1,1.1),('104','苹果','','斤',3,6.8,6,6.5)"));
        folder.pf.exec(u("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                         "('P4','','','690004','','总仓',100,0.5),('104','','','','','总仓',100,3)"));
        folder.pf.exec(u("update 颜色尺码表 set 期初数量=100"));
        folder.pf.exec(u("update 客户表 set 会员折扣=0.9 where 客户编号='C1'"));
        folder.pf.exec(u("INSERT INTO 客户表 (客户编号,客户名称,客户类型,客户密码,期初余额) VALUES ('C3','丙','客户','',0)"));
        folder.pf.exec(u("insert into 现金银行表(帐号名称,期初金额) values('现金',0)"));
        folder.pf.exec(u("insert into 上班表(上班时间,操作员) values('2026-03-14 08:00:00',:op)"),
                       {{u("op"), TillFolder::kCashier}});
        walkIn.code = u("0");
        walkIn.name = u("散客");
        sale.setDefaultCustomer(walkIn);
        entrySettings.lookup.warehouse = u("总仓");
        printer.defaultPrinter = u("小票机");
        receiptSetup.print.connStr = conn;
        receiptSetup.print.operatorName = TillFolder::kCashier;
        receiptSetup.print.receiptPort = u("USB");
        receiptSetup.headText = u("欢迎光临");
        receiptSetup.footText = u("谢谢惠顾");
        flow.commit = {conn, TillFolder::kCashier};
        flow.printAlways = true;
        number = cashier::reserveSaleNumber(numbering, kDay).number;
    }

    void scan(const char* code, int times = 1) {
        for (int i = 0; i < times; ++i) {
            db::Query found;
            ASSERT_EQ(entry.enter(u(code), entrySettings, conn, found).kind, cashier::EntryOutcome::Kind::Added) << code;
        }
    }
    void scale(documents::ScaleMode mode) { entrySettings.rules.scale = documents::ScaleBarcodeFormat{u("21"), 3, mode}; }
    void choose(const char* code, const char* givenPassword = "") {
        db::Query q(conn);
        q.setSql(u("select * from 客户表 where 客户编号=:c"));
        q.bind(u("c"), u(code));
        q.open();
        QVariantMap row;
        for (int c = 0; c < q.fieldCount(); ++c) row.insert(q.fieldNames().at(c), q.value(0, c));
        sale.chooseCustomer(cashier::customerOfRow(conn, row, 1));
        password = cashier::passwordFor(sale.customer(), {});
        if (*givenPassword) cashier::givePassword(password, sale.customer().passwordDigest, u(givenPassword));
    }
    cashier::SaleBoxes boxes() const {
        return {number, kDay.toString(Qt::ISODate), TillFolder::kCashier, u("总仓"), u("现金"), u(""), u(""), editingHeld};
    }
    // The checkout's OK: the commit flow with its receipt, a minute after
    // the sale before; then the next sale.
    Sold checkout(double paid) {
        os::setFixedNow(TillFolder::kNow.addSecs(60 * ++minute));
        sale.setPaid(paid);
        Sold sold{number, sale.totals().total, paid, {}};
        const std::size_t jobs = printer.jobs.size();
        const cashier::CommitOutcome outcome =
            cashier::confirmAndCommit(flow, cashier::tillSaleOf(sale, boxes(), password), sale.lines(),
                                      cashier::receiptSaleOf(sale, boxes()), receiptSetup);
        EXPECT_TRUE(outcome.committed) << folder.script.texts().join(u'|').toStdString();
        EXPECT_EQ(printer.jobs.size(), jobs + 1);
        if (printer.jobs.size() > jobs) sold.receipt = printer.jobs.back().bytes;
        nextSale();
        return sold;
    }
    void nextSale() {
        sale.clear();
        editingHeld = false;
        password = {};
        number = cashier::reserveSaleNumber(numbering, kDay).number;
    }
    double figure(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(conn, sql, params).asNumber();
    }
    // Subtotals at one decimal, totals as they come, no minimum discount.
    static sales::PricingSettings tillPricing() {
        sales::PricingSettings p;
        p.minDiscount = u("0");
        p.danjiaCaption = u("零售价");
        p.pifajiaCaption = u("批发价");
        p.huiyuanjiaCaption = u("会员价");
        return p;
    }

    static inline const QDate kDay = TillFolder::kNow.date();
    TillFolder folder;
    const QString conn = folder.conn();
    const shell::Numbering numbering = tillNumbering(folder.pf, TillFolder::kCashier);
    const sales::PricingSettings pricing = tillPricing();
    cashier::SaleList sale{conn, pricing};
    cashier::SaleEntry entry{sale};
    cashier::EntrySettings entrySettings;
    cashier::SaleCustomer walkIn;
    cashier::CustomerPassword password;
    devices::RawPrintCapture printer;
    cashier::ReceiptSetup receiptSetup;
    cashier::CommitFlowSettings flow;
    QString number;
    bool editingHeld = false;
    int minute = 0;
};

TEST_F(TillDay, TheBooksComeToWhatTheTillChargedAndPrinted) {
    std::vector<Sold> day;

    // Cash: three buttons at 1.25 (3.75, shown 3.8) and a shirt.
    scan("690004", 3);
    scan("690001");
    day.push_back(checkout(30));
    // Paid from prepaid credit with the customer's password.
    scan("690004", 5);
    choose("C2", "666");
    day.push_back(checkout(0));
    // On account: 20 of 50 paid.
    scan("690002");
    choose("C3");
    day.push_back(checkout(20));
    // A member's discount of 0.9 over the lines: 22.5 and 3 × 1.125.
    scan("690001");
    scan("690004", 3);
    choose("C1");
    day.push_back(checkout(30));
    // The scale's labels: an amount of 12.34, then a weight of 1.234 斤.
    scale(documents::ScaleMode::Amount);
    scan("21104012347");
    day.push_back(checkout(20));
    scale(documents::ScaleMode::Weight);
    scan("21104012347");
    day.push_back(checkout(10));
    // A sale held with a label of 7.55, another sale meanwhile with a
    // discount amount typed, then the held one taken back.
    scale(documents::ScaleMode::Amount);
    scan("690001", 2);
    scan("21104007557");
    const QString heldNumber = number;
    ASSERT_EQ(cashier::holdSale(conn, TillFolder::kCashier, cashier::tillSaleOf(sale, boxes(), password), sale.lines()),
              cashier::HoldResult::Held);
    nextSale();
    scan("690002");
    ASSERT_TRUE(cashier::typeDiscount(sale, u("2")));
    day.push_back(checkout(50));
    const std::optional<cashier::HeldSale> held = cashier::readHeldSale(conn, TillFolder::kCashier, heldNumber);
    ASSERT_TRUE(held);
    sale.clear();
    cashier::restoreHeldSale(sale, *held, cashier::heldSaleCustomer(conn, held->header, 1));
    number = heldNumber;
    editingHeld = true;
    day.push_back(checkout(60));

    const QStringList charged{"28.8", "6.3", "50", "25.9", "12.34", "8.4", "48", "57.55"};
    ASSERT_EQ(day.size(), std::size_t(charged.size()));
    for (std::size_t i = 0; i < day.size(); ++i) {
        const Sold& s = day[i];
        EXPECT_EQ(money::formatCurrency(s.total), charged[int(i)]) << s.number.toStdString();
        const QVariantHash n{{u("n"), s.number}};
        EXPECT_DOUBLE_EQ(figure(u("select ccur(sum(实价*数量)-(select 优惠金额 from 销售记录表 where 单号=:n)) "
                                  "from 销售记录明细表 where 单号=:n"), n),
                         s.total)
            << "the sale's lines less its discount amount: " << s.number.toStdString();
        const double paidIn = figure(u("select coalesce(sum(付款金额),0) from 客户余额明细账 where 单号=:n"), n);
        EXPECT_DOUBLE_EQ(paidIn, s.paid >= s.total ? s.total : s.paid) << s.number.toStdString();
        const QString printed = text::fromGbk(s.receipt);
        EXPECT_TRUE(printed.contains(u("客户支付：") + money::formatCurrency(s.paid) + u(" 元\r\n应找总额：") +
                                     money::formatCurrency(cashier::changeOf(s.paid, s.total)) + u(" 元\r\n")))
            << printed.toStdString();
    }

    // F10 prints the sale taken back, the last one, as it was printed.
    ASSERT_TRUE(cashier::reprintLastSale(receiptSetup, pricing));
    EXPECT_EQ(printer.jobs.back().bytes.toHex(' '), day.back().receipt.toHex(' '));

    // Balances and points (unscaled) of every customer.
    const auto balance = [&](const char* code) { return partners::customerBalance(conn, u(code))->asNumber(); };
    const auto points = [&](const char* code) { return partners::customerPoints(conn, u(code))->asNumber(); };
    EXPECT_DOUBLE_EQ(balance("0"), 0) << "the walk-in customer owes nothing";
    EXPECT_DOUBLE_EQ(balance("C1"), 0);
    EXPECT_DOUBLE_EQ(balance("C2"), 43.7);
    EXPECT_DOUBLE_EQ(balance("C3"), -30);
    EXPECT_DOUBLE_EQ(points("0"), 155.09);
    EXPECT_DOUBLE_EQ(points("C1"), 25.9);
    EXPECT_DOUBLE_EQ(points("C2"), 6.3);
    EXPECT_DOUBLE_EQ(points("C3"), 50);

    // The shift settlement and the cash account: what was taken in.
    const cashier::ShiftFigures shift = cashier::countShift(conn, TillFolder::kCashier);
    EXPECT_EQ(shift.salesCount, 8);
    EXPECT_DOUBLE_EQ(shift.receivedTotal, 200.99);
    const std::optional<cashier::Settlement> settled =
        cashier::settleShift(conn, TillFolder::kCashier, shift.counted, TillFolder::kNow.addSecs(3600));
    ASSERT_TRUE(settled);
    EXPECT_DOUBLE_EQ(figure(u("select 总额 from 结算表")), 200.99);
    EXPECT_DOUBLE_EQ(finance::accountBalance(conn, u("现金")), 200.99);
}

}  // namespace
