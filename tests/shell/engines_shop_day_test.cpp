#include "cashier/sale_commit.h"
#include "cashier/shift_end.h"
#include "documents/document_list_logic.h"
#include "finance/account_balances.h"
#include "finance/business_analysis.h"
#include "finance/voucher_save.h"
#include "inventory/stock_view_logic.h"
#include "inventory/stocktake_logic.h"
#include "inventory/transfer_logic.h"
#include "partners/partner_balance.h"
#include "partners/settlement.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_list_logic.h"
#include "purchasing/purchase_save.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_list_logic.h"
#include "sales/sales_save.h"
#include "shell/document_numbers.h"
#include "shell/startup_tasks.h"
#include "shell/stock.h"
#include "tests/cashier/till_shop.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/server_database.h"
#include "tests/fixtures/table_rows.h"
#include "tests/fixtures/utf8.h"
#include <gtest/gtest.h>
#include <map>

// One shop day played through the programs' own saves on the database file
// and again on the server; every figure the windows show of it must come
// out the same on both, to the last row and character.
namespace {

const QDate kDay(2024, 3, 5);

// Every bit of the number: the shortest text that reads back as it.
QString number(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Every row of an opened query as "column=value;…". The save stamps some
// rows' 时间 with the computer's clock, which moves between the two runs.
QStringList rowsOf(db::Query& q) {
    q.fetchAll();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            if (q.fieldNames().at(c) != u"时间") cells << q.fieldNames().at(c) + u'=' + typedCell(q.field(c));
        rows << cells.join(u';');
    }
    return rows;
}

QStringList rowsOf(const QString& conn, const QString& sql) {
    db::Query q(conn);
    q.setSql(sql);
    q.open();
    return rowsOf(q);
}

// What each window shows of the day, by the window and figure.
using Figures = std::map<std::string, QStringList>;

// The day: the till's shop (P1 衬衫 10 and P2 裤子 5 at 总仓; members 甲 C1
// and 乙 C2, 乙 with 50 prepaid and the password "666"), a supplier and a
// bank account; then a purchase, a back-office sale to 甲, a till sale to
// 乙 paid partly from the prepaid credit, a return of 甲's, a stocktake of
// 总仓, a transfer to 分仓 (whose stock row, made last, comes first in the
// stock view), 甲's payment against the sale, a voucher and the till's
// shift end.
class ShopDay {
public:
    explicit ShopDay(ProgramFolder::Database database) : pf(database) {
        os::setFixedNow(QDateTime(kDay, QTime(8, 0)));
        fillTillShop(pf);
        pf.exec(u("INSERT INTO 客户表 (客户编号,客户名称,客户类型,期初余额) VALUES ('S1','甲供','供应商',-40)"));
        pf.exec(u("update 现金银行表 set 期初金额=200 where 帐号名称='现金'"));
        pf.exec(u("insert into 现金银行表(帐号名称,期初金额) values('银行',1000)"));
        shell::registerShift(conn, u("收银员"), os::now());
    }
    ~ShopDay() { os::setFixedNow({}); }

    void play() {
        purchase();
        backOfficeSale();
        tillCommit();
        salesReturn();
        stocktake();
        transfer();
        settlement();
        voucher();
        shiftEnd();
    }
    Figures figures() const;

private:
    QString draw(const char* table, const char* marker, const char* dateColumn) const {
        return shell::drawNumber(office, u(table), kDay, u(marker), u(dateColumn)).number;
    }
    static void add(ui::MemTable& lines, std::initializer_list<std::pair<const char*, QVariant>> values) {
        lines.append();
        for (const auto& [field, value] : values) lines.setValue(u(field), value);
        lines.post();
    }
    double balance(const char* code) const { return partners::customerBalance(conn, u(code))->asNumber(); }
    double stock(const char* code, const char* warehouse) const {
        db::Query q = shell::KucunQuery(shell::StockGrouping::ProductWarehouse)
                          .where(shell::StockKey::Product, u(code))
                          .where(shell::StockKey::Warehouse, u(warehouse))
                          .open(conn);
        return q.recordCount() == 0 ? 0 : q.field(u("库存数")).asNumber();
    }

    // 20 shirts at 11 and 4 trousers at 28.5, 2 off, freight 6, 100 paid.
    void purchase() {
        purchasing::PurchaseHeader h;
        h.number = draw("采购明细表", "运费", "日期");
        h.date = kDay.toString(Qt::ISODate);
        h.supplierName = u("甲供");
        h.supplierCode = u("S1");
        h.warehouse = u("总仓");
        h.account = u("现金");
        h.freight = 6;
        h.discountAmount = 2;
        h.paid = 100;
        h.total = 332;
        h.balance = -40;
        ui::MemTable lines;
        lines.setFields(purchasing::purchaseLineFields());
        add(lines, {{"商品编号", "P1"}, {"pinming", u("衬衫")}, {"yanse", u("黑")}, {"chima", "M"}, {"tiaoma", "690001"},
                    {"shuliang", 20}, {"shijia", 11}, {"jinjia", 10}, {"danjia", 25}, {"pifajia", 20},
                    {"huiyuanjia", 22}, {"fzxishu", 0}});
        add(lines, {{"商品编号", "P2"}, {"pinming", u("裤子")}, {"yanse", u("蓝")}, {"chima", "30"}, {"tiaoma", "690002"},
                    {"shuliang", 4}, {"shijia", 28.5}, {"jinjia", 30}, {"danjia", 50}, {"pifajia", 40},
                    {"huiyuanjia", 45}, {"fzxishu", 0}});
        ASSERT_EQ(purchasing::savePurchaseDocument(office, h, lines, {}), purchasing::SaveResult::Saved);
    }

    void saleLine(ui::MemTable& lines, bool shirt, double quantity, double price) const {
        add(lines, {{"商品编号", shirt ? "P1" : "P2"}, {"pinming", shirt ? u("衬衫") : u("裤子")},
                    {"guige", shirt ? u("XL") : u("加长款式")}, {"danwei", shirt ? u("件") : u("条")},
                    {"tiaoma", shirt ? "690001" : "690002"}, {"yanse", shirt ? u("黑") : u("蓝")},
                    {"chima", shirt ? "M" : "30"}, {"shuliang", quantity}, {"shijia", price},
                    {"yuanjia", shirt ? 25 : 50}, {"danjia", shirt ? 25 : 50}, {"jinjia", shirt ? 10 : 30},
                    {"zhekou", 1}, {"pifajia", shirt ? 20 : 40}, {"huiyuanjia", shirt ? 22 : 45},
                    {"cangku", u("总仓")}, {"fandian", 0}});
    }
    void saveSale(std::initializer_list<std::tuple<bool, double, double>> sold, double total, double paid) {
        sales::SalesHeader h;
        h.number = draw("销售记录表", "运费", "日期");
        h.date = kDay.toString(Qt::ISODate);
        h.customerName = u("甲");
        h.customerCode = u("C1");
        h.priceType = u("会员价");
        h.warehouse = u("总仓");
        h.salesperson = u("小王");
        h.account = u("现金");
        h.total = total;
        h.paid = paid;
        h.balance = balance("C1");
        ui::MemTable lines;
        lines.setFields(sales::salesLineFields());
        for (const auto& [shirt, quantity, price] : sold) saleLine(lines, shirt, quantity, price);
        ASSERT_EQ(sales::saveSalesDocument(office, h, lines, std::nullopt), sales::SaveResult::Saved);
    }
    // 3 shirts and a pair of trousers at the member's prices, 1.5 off, 80 paid.
    void backOfficeSale() { saveSale({{true, 3, 22}, {false, 1, 45}}, 109.5, 80); }
    // One shirt back, its 22 refunded.
    void salesReturn() { saveSale({{true, -1, 22}}, -22, -22); }

    // 2 shirts and trousers, 100 due: 60 in cash, 40 from 乙's credit.
    void tillCommit() {
        os::setFixedNow(QDateTime(kDay, QTime(10, 30)));
        const shell::Numbering till = tillNumbering(pf);
        cashier::TillSale s = tillSale(till);
        s.customerCode = u("C2");
        s.customerName = u("乙");
        s.priceType = u("会员价");
        s.paidText = u("60");
        s.due = 100;
        s.balance = balance("C2");
        s.customerPassword = u("666");
        ui::MemTable lines;
        lines.setFields(sales::salesLineFields());
        addTillLine(lines, {"P1", "衬衫", 2, 25});
        addTillLine(lines, {"P2", "裤子", 1, 50});
        ASSERT_EQ(cashier::commitSale({conn, u("收银员")}, s, lines), cashier::CommitResult::Committed);
    }

    // 5 shirts to 分仓.
    void transfer() {
        inventory::TransferHeader h{draw("调拨表", "件数", "日期"), kDay, u("分仓"), u("总仓"), u("补货"), u("小王"), {}, true};
        ui::MemTable lines;
        lines.setFields(inventory::transferLineFields());
        add(lines, {{"商品编号", "P1"}, {"pinming", u("衬衫")}, {"yanse", u("黑")}, {"chima", "M"}, {"tiaoma", "690001"},
                    {"danwei", u("件")}, {"kcshuliang", stock("P1", "总仓")}, {"moveshuliang", 5}, {"jinjia", 11},
                    {"danjia", 25}});
        ASSERT_EQ(inventory::saveNewTransfer(conn, h, lines), inventory::TransferSave::Saved);
    }

    // 总仓 counted: half a shirt more than the books, a pair of trousers less.
    void stocktake() {
        inventory::StocktakeHeader h{draw("盘点记录表", "盘盈总额", "盘点日期"), kDay, u("小王"), u("总仓"),
                                     u("全盘"), u("月盘"), {}, true};
        ui::MemTable lines;
        lines.setFields(inventory::stocktakeLineFields());
        const inventory::StocktakeLineRules rules(lines, true, [] { return false; });
        const double shirts = stock("P1", "总仓"), trousers = stock("P2", "总仓");
        add(lines, {{"商品编号", "P1"}, {"pinming", u("衬衫")}, {"yanse", u("黑")}, {"chima", "M"}, {"tiaoma", "690001"},
                    {"cangku", u("总仓")}, {"kcshuliang", shirts}, {"shuliang", shirts + 0.5}, {"jinjia", 11},
                    {"danjia", 25}, {"fzxishu", "0"}});
        add(lines, {{"商品编号", "P2"}, {"pinming", u("裤子")}, {"yanse", u("蓝")}, {"chima", "30"}, {"tiaoma", "690002"},
                    {"cangku", u("总仓")}, {"kcshuliang", trousers}, {"shuliang", trousers - 1}, {"jinjia", 28.5},
                    {"danjia", 50}, {"fzxishu", "0"}});
        ASSERT_EQ(inventory::saveNewStocktake(office, h, lines), inventory::SaveResult::Saved);
    }

    // 甲 pays 20 of what the sale still owes, spread as the window spreads it.
    void settlement() {
        const partners::SettlementLedger& ledger = partners::customerLedger();
        ui::MemTable copy;
        partners::loadUnpaid(conn, ledger, u("C1"), kDay, kDay, copy);
        partners::allocate(copy, ledger.payField, partners::toUnits(20), partners::toUnits(-balance("C1")));
        const partners::SettlementEntry entry{draw("客户余额明细账", "付款金额", "付款日期"), u("甲"), u("C1"), u("现金"),
                                              u("还款"), office.operatorName, u("总仓"), kDay, partners::toUnits(20)};
        ASSERT_EQ(partners::commitSettlement(conn, ledger, partners::settlementRows(copy, ledger.payField), entry).kind,
                  partners::CommitOutcome::Done);
    }

    // Interest into the bank, the rent out of the cash.
    void voucher() {
        finance::Voucher v;
        v.date = kDay;
        v.category = u("日常");
        v.warehouse = u("总仓");
        v.lines = {{u("利息"), 3.6, 0, {}, u("银行"), {}}, {u("房租"), 0, 120.25, {}, u("现金"), {}}};
        ASSERT_EQ(finance::saveVoucher(office, v, finance::VoucherSaveKind::OwnNumber).status,
                  finance::VoucherSaveStatus::Saved);
    }

    void shiftEnd() {
        const cashier::ShiftFigures shift = cashier::countShift(conn, u("收银员"));
        ASSERT_TRUE(cashier::settleShift(conn, u("收银员"), shift.counted, QDateTime(kDay, QTime(18, 0))));
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    const QString conn = pf.connectionString();
    const shell::Numbering office{conn, u("管理员"), u("01"), u("4"), false, u("0"), u("4")};
};

Figures ShopDay::figures() const {
    Figures f;
    // The stock view: per SKU and per product, its rows and its footer.
    for (const bool merged : {false, true}) {
        const inventory::StockViewMode mode{merged, false, true};
        const std::string name = merged ? "stock view, merged" : "stock view";
        db::Query q;
        inventory::openStockView(q, conn, {}, mode);
        f[name] = rowsOf(q);
        const QHash<QString, double> sums = inventory::stockViewSums(conn, {}, mode);
        for (const QString& column : inventory::summedColumns(mode))
            f[name + " footer"] << column + u'=' + number(sums.value(column));
    }
    // The partners: the list with its balances and footer, each customer's
    // balance and points, the result window's lists.
    f["partner list"] = rowsOf(conn, partners::listWithBalancesSql({}));
    f["partner list footer"] = rowsOf(conn, partners::listWithBalancesSumsSql({}));
    for (const char* code : {"0", "C1", "C2"})
        f["customer figures"] << u(code) + u':' + partners::balanceText(partners::customerBalance(conn, u(code))) +
                                     QStringLiteral("/") + partners::pointsText(partners::customerPoints(conn, u(code)), 1);
    f["customer balances"] = rowsOf(conn, partners::allCustomerBalancesSql());
    f["customer points"] = rowsOf(conn, partners::allCustomerPointsSql());
    f["supplier balances"] = rowsOf(conn, partners::allSupplierBalancesSql(conn));
    f["debtors"] = rowsOf(conn, partners::debtorBalancesSql());
    // The lists of saved documents and their totals panels.
    documents::DocumentListFilter day;
    day.from = day.to = kDay;
    db::Query list;
    sales::openSalesList(list, conn, day, {true, true});
    f["sales list"] = rowsOf(list);
    purchasing::openPurchaseList(list, conn, day, true);
    f["purchase list"] = rowsOf(list);
    const auto totals = [](const documents::ListTotals& t) {
        return QStringList{number(t.periodPaid), number(t.periodReturns), QString::number(t.allCount),
                           number(t.allPaid),    number(t.allAmount),     number(t.allReturns),
                           number(t.allDiscount), number(t.allOpening)};
    };
    f["sales list totals"] = totals(sales::salesListTotals(conn, kDay, kDay));
    f["purchase list totals"] = totals(documents::listTotals(conn, purchasing::kPurchaseTables,
                                                             u(purchasing::kSupplierOpening), kDay, kDay));
    // The cash and bank window, for the day and for all time.
    for (const auto& [name, accounts] : {std::pair{"accounts of the day", finance::accountBalances(conn, kDay, kDay)},
                                         std::pair{"accounts now", finance::accountBalances(conn)}})
        for (const finance::AccountBalance& a : accounts)
            f[name] << QStringList{a.name, number(a.opening), number(a.supplierPayments), number(a.purchaseFreight),
                                   number(a.customerPayments), number(a.salesFreight), number(a.otherIncome),
                                   number(a.otherExpense), number(a.balance)}
                           .join(u'|');
    // The business analysis of the day, as figures and as shown.
    const finance::BusinessFigures b = finance::analyseBusiness(conn, {kDay, kDay, {}});
    for (const finance::DocumentFigures& d : {b.purchases, b.sales})
        f["business analysis"] << QStringList{QString::number(d.count), number(d.quantity), number(d.amount),
                                              number(d.discount), number(d.returnQuantity), number(d.returnAmount),
                                              number(d.freight), number(d.payments)}
                                      .join(u'|');
    f["business analysis"] << QString::number(b.transferCount) + u'|' + QString::number(b.stocktakeCount);
    for (const double v : {b.transferredOut, b.transferredIn, b.otherIncome, b.otherExpense, b.lossQuantity,
                           b.lossAmount, b.gainQuantity, b.gainAmount, b.assetsPresent, b.assetsOriginal, b.newAssets,
                           b.scrappedAssets, b.payables, b.receivables, b.stockQuantity, b.stockCost, b.stockValue,
                           b.funds, b.openingFunds, b.cashFlow()})
        f["business analysis"] << number(v);
    f["business analysis shown"] = finance::printoutLines(finance::figureTexts(b));
    return f;
}

Figures dayOn(ProgramFolder::Database database) {
    ShopDay day(database);
    day.play();
    return ::testing::Test::HasFatalFailure() ? Figures{} : day.figures();
}

TEST(EnginesShopDay, TheFileAndTheServerShowTheSameFigures) {
    if (!testServer()) GTEST_SKIP() << "this run has no database server to compare the file with";
    const Figures file = dayOn(ProgramFolder::Database::File);
    ASSERT_FALSE(HasFatalFailure()) << "the day on the file";
    const Figures server = dayOn(ProgramFolder::Database::OfTheRun);
    ASSERT_FALSE(HasFatalFailure()) << "the day on the server";

    // The day was played: figures worked out by hand, on the file.
    EXPECT_EQ(file.at("customer figures"),
              (QStringList{u("0:0/0"), u("C1:-9.5/87.5"), u("C2:10/100")}));
    EXPECT_EQ(file.at("stock view footer").first(), u("期初数量=15"));
    EXPECT_TRUE(file.at("accounts now").contains(u("现金|200|100|6|138|0|0|120.25|111.75")));
    EXPECT_TRUE(file.at("accounts now").contains(u("银行|1000|0|0|0|0|3.6|0|1003.6")));

    for (const auto& [name, figures] : file) EXPECT_EQ(figures, server.at(name)) << name;
}

}  // namespace
