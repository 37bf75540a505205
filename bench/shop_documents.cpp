// The documents of the generated shop, oldest first: each kind spreads its
// lines evenly over the five years, with its header rows numbered as the
// programs number them.
#include "bench/shop_generator.h"
#include "bench/shop_model.h"
#include <QDateTime>
#include <algorithm>

namespace shopgen {

namespace {

// The code goes into the document numbers and the name into the operator columns of the rows.
const Person kCashier{"02", "张敏"};
const Person kAdmin{"01", "管理员"};
const Person kKeeper{"03", "李强"};

double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Maps progress to a day: with half the lines written, the result is the middle of the period. As
// long as written is below lines, the result stays below kDays and is a valid index into
// shop.days. The long long parameter keeps the product from overflowing an int, and the max avoids
// a division by zero.
int dayOf(long long written, int lines) {
    return int(written * kDays / std::max(lines, 1));
}

// A single draw decides: 55 percent kShopA, 35 percent kShopB, 10 percent kMainStore. It returns a
// reference to one of the shared store names, not a copy.
const std::string& salesStore(Rng& rng) {
    const double u = rng.unit();
    return u < 0.55 ? kShopA : u < 0.9 ? kShopB : kMainStore;
}

// Holds references only, so it may be built from the shared store names but not from temporary
// strings.
struct Route {
    const std::string& from;
    const std::string& to;
};

// The draw is compared with running sums: 45 percent go from the main store to shop A, 40 percent
// to shop B, 10 percent from A to B and 5 percent from B back to the main store. Source and target
// differ in each case.
Route transferRoute(Rng& rng) {
    const double u = rng.unit();
    if (u < 0.45) return {kMainStore, kShopA};
    if (u < 0.85) return {kMainStore, kShopB};
    if (u < 0.95) return {kShopA, kShopB};
    return {kShopB, kMainStore};
}

// The payment a document's save writes into its partner's ledger: the paid
// amount under the document's number, timed one day after the save.
RowInsert paymentRows(sqlite3* db, const char* ledger, const char* documentColumn) {
    // The order of these columns is the order in which writePayment binds its values; a column
    // added here needs its value at the same place there. Only the document column's name differs
    // between the customer and the supplier ledger.
    return RowInsert(db, QString::fromUtf8(ledger),
                     {QStringLiteral("单号"), QString::fromUtf8(documentColumn), QStringLiteral("仓库"),
                      QStringLiteral("付款金额"), QStringLiteral("付款日期"), QStringLiteral("付款方式"),
                      QStringLiteral("操作员"), QStringLiteral("单位编号"), QStringLiteral("单位名称"),
                      QStringLiteral("时间")});
}

// The document's number is bound twice, once as the payment's own 单号 and once for the column that
// points to the document. The amount keeps its sign, so a return gives a negative payment.
void writePayment(RowInsert& row, const std::string& number, const std::string& store, double amount,
                  const std::string& day, const std::string& nextDayTime, const std::string& account,
                  const Person& op, const Person& partner) {
    row.text(number)
        .text(number)
        .text(store)
        .real(amount)
        .text(day)
        .text(account)
        .text(op.name)
        .text(partner.code)
        .text(partner.name)
        .text(nextDayTime)
        .run();
}

// Calendar arithmetic, so 2024-02-28 10:00:00 becomes 2024-02-29 10:00:00. A time not in this
// exact format would come back as an empty string.
std::string nextDay(const std::string& time) {
    const QDateTime t = QDateTime::fromString(QString::fromStdString(time), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

}  // namespace

namespace {

// How a sale stands: posted or held, settled at a shift end, its table
// left; what its header notes.
struct SaleState {
    // Written as 有效 on the header and on every line of the sale.
    bool posted = true;
    // Counts only together with posted: a sale that is not posted is written as unsettled whatever
    // this says, so writeSales can leave it true for its drafts.
    bool settled = true;
    bool left = false;
    bool paid = true;  // a payment row as the save writes it; the till's holds have none
    // Empty text is written to the header as null, not as an empty string.
    std::string summary, note;
};

// The rows of sales documents: header, lines and the payment, as the
// programs save them.
class SaleRows {
public:
    // Each list fixes the binding order for write. For the lines, write calls bindCopied first and
    // then binds the other values in the order listed here. Inserting or moving a column means
    // doing the same in the matching chain of calls.
    explicit SaleRows(sqlite3* db)
        : header_(db, QStringLiteral("销售记录表"),
                  {QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("时间"),
                   QStringLiteral("操作员"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                   QStringLiteral("业务员"), QStringLiteral("仓库"), QStringLiteral("收款账户"),
                   QStringLiteral("价格类型"), QStringLiteral("摘要"), QStringLiteral("备注"),
                   QStringLiteral("运费"), QStringLiteral("折扣"), QStringLiteral("优惠金额"),
                   QStringLiteral("客户支付"), QStringLiteral("已付金额"), QStringLiteral("已清款"),
                   QStringLiteral("利润"), QStringLiteral("已结算"), QStringLiteral("已离开"),
                   QStringLiteral("有效")}),
          line_(db, QStringLiteral("销售记录明细表"),
                withCopiedColumns(
                    {QStringLiteral("单号"), QStringLiteral("数量"), QStringLiteral("单价"),
                     QStringLiteral("实价"), QStringLiteral("进价"), QStringLiteral("批发价"),
                     QStringLiteral("会员价"), QStringLiteral("折扣"), QStringLiteral("发货仓库"),
                     QStringLiteral("客户编号"), QStringLiteral("客户名"), QStringLiteral("销售员"),
                     QStringLiteral("录入员"), QStringLiteral("短日期"), QStringLiteral("时间"),
                     QStringLiteral("付款方式"), QStringLiteral("有效")})),
          payment_(paymentRows(db, "客户余额明细账", "销售单号")) {}

    // One sale of `lineCount` lines on `day` by `op`. Returns the number of
    // lines written.
    int write(Shop& shop, int day, int lineCount, const Person& op, const Person& customer, const SaleState& state) {
        // A return negates every quantity of the document, so its total, profit and payment turn
        // negative too. The draws here and below share the shop's one generator; adding, removing
        // or reordering one changes everything generated after it.
        const bool isReturn = shop.rng.chance(0.03);
        const std::string& store = salesStore(shop.rng);
        const std::string& account = salesAccount(shop.rng);
        // Some sales are delivered at the shop's cost, some get a discount.
        const double freight = shop.rng.chance(0.05) ? shop.rng.between(5, 50) : 0;
        const bool discounted = shop.rng.chance(0.1);
        // The sequence is kept in the shop because writeSales and writeTillSales each make their
        // own SaleRows. A counter in this class would start again and repeat numbers.
        const std::string number = documentNumber("XS", op.code, ++shop.salesSequence);
        const std::string time = shop.timeOn(day);
        double total = 0, profit = 0;
        for (int k = 0; k < lineCount; ++k) {
            const Product& p = shop.pickProduct();
            // Weighed goods sell between 0.2 and 2.2 units with three decimals. Of the others, 80
            // percent of the lines are a single piece.
            double qty = p.byWeight ? round3(0.2 + shop.rng.unit() * 2)
                                    : (shop.rng.chance(0.8) ? 1 : shop.rng.between(2, 4));
            if (isReturn) qty = -qty;
            // A factor on the price, 1 or 0.9, unlike the document's discount further down, which
            // is an amount. A price of 19.99 at 0.9 gives an actual price of 17.99.
            const double discount = shop.rng.chance(0.7) ? 1 : 0.9;
            const double actual = round2(p.price * discount);
            bindCopied(line_, p, shop.pickSku(p));
            line_.text(number)
                .real(qty)
                .real(p.price)
                .real(actual)
                .real(p.cost)
                .real(p.wholesale)
                .real(p.member)
                .real(discount)
                .text(store)
                .text(customer.code)
                .text(customer.name)
                .text(op.name)
                .text(op.name)
                .text(shop.days[day])
                .text(time)
                .text(account)
                .integer(state.posted ? -1 : 0)
                .run();
            // Both sums use the rounded actual price that was stored in the line, so the header
            // agrees with its lines.
            total += actual * qty;
            profit += (actual - p.cost) * qty;
        }
        // Two percent off, for positive totals only, so returns get none. A total of 150 gives a
        // discount of 3 and 147 due, and the profit is lowered by the same 3.
        const double discount = discounted && total > 0 ? round2(total * 0.02) : 0;
        const double due = round2(total) - discount;
        // The header follows its lines because the amounts due and the profit are known only after
        // the loop.
        header_.text(number).text(shop.days[day]).text(time).text(op.name).text(customer.code).text(customer.name);
        header_.text(op.name).text(store).text(account).text("单价");
        if (state.summary.empty()) header_.null(); else header_.text(state.summary);
        if (state.note.empty()) header_.null(); else header_.text(state.note);
        // The freight has its own column and enters neither the amount due nor the profit. The
        // amount due is written both as 客户支付 and as 已付金额, with 已清款 set, for held sales as well.
        // Flags are stored as -1 for true and 0 for false.
        header_.real(freight)
            .real(1)
            .real(discount)
            .real(due)
            .real(due)
            .integer(-1)
            .real(round2(profit) - discount)
            .integer(state.posted && state.settled ? -1 : 0)
            .integer(state.left ? -1 : 0)
            .integer(state.posted ? -1 : 0)
            .run();
        // The drafts from writeSales keep paid at true and so get a payment row; the till's held
        // sales do not. An amount of 0 writes none.
        if (state.paid && due != 0)
            writePayment(payment_, number, store, due, shop.days[day], nextDay(time), account, op, customer);
        return lineCount;
    }

private:
    // Kept for the life of the object and used again for every sale.
    RowInsert header_, line_, payment_;
};

}  // namespace

// Counts lines, not documents. The last document is cut to what remains, so exactly the requested
// number of lines is written. There must be at least one customer, since the first one is taken
// before the loop.
void writeSales(Shop& shop, int lines) {
    SaleRows rows(shop.db);
    const Person walkIn{"", "散客"};
    // One account buys very often: some 5,000 documents over the years.
    const Person& bigAccount = shop.customers.front();
    int written = 0;
    while (written < lines) {
        // The day follows the lines already written, so documents come out in date order without
        // sorting.
        const int day = dayOf(written, lines);
        const int n = std::min(lines - written, shop.rng.between(1, 5));
        SaleState state;
        state.posted = !shop.rng.chance(0.02);  // the rest are held sales and drafts
        const Person& op = shop.rng.chance(0.7) ? kCashier : kAdmin;
        // One draw picks the customer: 80 percent walk-in, 1.25 percent the big account, and the
        // remaining 18.75 percent evenly among all customers, the big account included.
        const double who = shop.rng.unit();
        const Person& customer = who < 0.8     ? walkIn
                                 : who < 0.8125 ? bigAccount
                                                : shop.customers[shop.rng.below(int(shop.customers.size()))];
        written += rows.write(shop, day, n, op, customer, state);
    }
}

// The floor is followed by the table in two digits, so floor 1, table 5 is "105". The names come
// floor by floor.
QStringList shopTableNames() {
    QStringList names;
    for (int floor = 1; floor <= 3; ++floor)
        for (int table = 1; table <= kTablesPerFloor; ++table)
            names << QStringLiteral("%1%2").arg(floor).arg(table, 2, 10, QLatin1Char('0'));
    return names;
}

// Adds the sales that the till's own windows work with, on top of those from writeSales and
// numbered on from them. Apart from the restaurant's earlier days, everything falls on the last
// generated day.
void writeTillSales(Shop& shop) {
    SaleRows rows(shop.db);
    const Person walkIn{"", "散客"};
    const int today = kDays - 1;
    const auto sales = [&](int count, const Person& op, const SaleState& state) {
        for (int i = 0; i < count; ++i) rows.write(shop, today, shop.rng.between(1, 5), op, walkIn, state);
    };
    // The shift not yet ended, opened this morning: the cashier's many
    // sales, the other's few.
    RowInsert shifts(shop.db, QStringLiteral("上班表"), {QStringLiteral("上班时间"), QStringLiteral("操作员")});
    // Both operators get a shift starting at 08:00:00 on the last day.
    for (const Person* op : {&kCashier, &kAdmin}) shifts.text(shop.days[today] + " 08:00:00").text(op->name).run();
    SaleState open;
    // These sales are posted but not settled, so 有效 is -1 while 已结算 is 0.
    open.settled = false;
    open.summary = "Kessup";
    sales(kCashierUnsettledSales, kCashier, open);
    sales(60, kAdmin, open);
    // Sales the cashier holds.
    SaleState held;
    // Not posted, so the header and the lines carry 有效 = 0. The amounts are still written to the
    // header, but no payment row follows.
    held.posted = false;
    held.paid = false;
    held.settled = false;
    held.summary = "Kessup";
    held.note = "Kessup挂单";
    sales(kHeldSales, kCashier, held);
    // The restaurant's tables: ten sales a day, left long since, over the
    // days before, and half of every floor seated now, some at two sales.
    const QStringList tables = shopTableNames();
    // One state serves all the restaurant's sales; only the table's name in the summary and the
    // left flag change between writes. The sales count as posted and settled.
    SaleState seated;
    seated.left = true;
    // 200 days of ten sales give 2,000 documents. The period must be at least 201 days long, or
    // the first day would be a negative index.
    for (int day = today - 200; day < today; ++day)
        for (int i = 0; i < 10; ++i) {
            seated.summary = tables[shop.rng.below(int(tables.size()))].toStdString();
            rows.write(shop, day, shop.rng.between(1, 6), kAdmin, walkIn, seated);
        }
    // From here on the guests are still seated, so the sales are written with 已离开 = 0.
    seated.left = false;
    // Takes every second table in the list. Of the indexes 0, 2, 4, 6 and so on, those divisible
    // by 3 (0, 6, 12) get a second sale of two lines.
    for (int k = 0; k < int(tables.size()); k += 2) {
        seated.summary = tables[k].toStdString();
        rows.write(shop, today, shop.rng.between(1, 6), kAdmin, walkIn, seated);
        if (k % 3 == 0) rows.write(shop, today, 2, kAdmin, walkIn, seated);
    }
}

// Writes the lines of a purchase first, summing them up, then the header with the sums, then the
// payment into the supplier's ledger. There must be at least one supplier.
void writePurchases(Shop& shop, int lines) {
    RowInsert header(
        shop.db, QStringLiteral("采购明细表"),
        {QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("时间"),
         QStringLiteral("操作员"), QStringLiteral("商号"), QStringLiteral("商名"),
         QStringLiteral("采购员"), QStringLiteral("仓库"), QStringLiteral("付款账户"),
         QStringLiteral("运费"), QStringLiteral("原价总额"), QStringLiteral("优惠金额"),
         QStringLiteral("已付金额"), QStringLiteral("已清款"), QStringLiteral("有效")});
    // Bound in this order after bindCopied. The purchase cost comes before the actual price here,
    // while the sales lines start with the selling price.
    RowInsert line(shop.db, QStringLiteral("采购明细记录表"),
                   withCopiedColumns(
                       {QStringLiteral("单号"), QStringLiteral("数量"), QStringLiteral("进价"),
                        QStringLiteral("实价"), QStringLiteral("单价"), QStringLiteral("批发价"),
                        QStringLiteral("会员价"), QStringLiteral("折扣"), QStringLiteral("仓库"),
                        QStringLiteral("商号"), QStringLiteral("商名"), QStringLiteral("短日期"),
                        QStringLiteral("时间"), QStringLiteral("录入员"), QStringLiteral("经手人"),
                        QStringLiteral("付款方式"), QStringLiteral("有效")}));
    RowInsert payment = paymentRows(shop.db, "供应商余额明细账", "进货单号");
    int written = 0;
    // The numbers start at 1 because no other function here writes documents with the JH prefix.
    for (int seq = 1; written < lines; ++seq) {
        const int day = dayOf(written, lines);
        const int n = std::min(lines - written, shop.rng.between(5, 40));
        const bool posted = !shop.rng.chance(0.01);
        // As with sales, the quantities turn negative, and with them the totals and the payment; a
        // return gets no discount.
        const bool isReturn = shop.rng.chance(0.02);  // goods sent back to the supplier
        const Person& supplier = shop.suppliers[shop.rng.below(int(shop.suppliers.size()))];
        const std::string& store = shop.rng.chance(0.9) ? kMainStore : kShopA;
        const std::string& account = purchaseAccount(shop.rng);
        const double freight = shop.rng.chance(0.2) ? shop.rng.between(20, 200) : 0;
        const bool discounted = shop.rng.chance(0.1);
        const std::string number = documentNumber("JH", kKeeper.code, seq);
        const std::string time = shop.timeOn(day);
        double listTotal = 0, paid = 0;
        for (int k = 0; k < n; ++k) {
            const Product& p = shop.pickProduct();
            double qty = p.byWeight ? round2(5 + shop.rng.unit() * 45) : shop.rng.between(5, 100);
            if (isReturn) qty = -qty;
            // One line in five is bought 5 percent below the usual cost: 8.00 becomes 7.60.
            const double actual = round2(p.cost * (shop.rng.chance(0.8) ? 1 : 0.95));
            bindCopied(line, p, shop.pickSku(p));
            line.text(number)
                .real(qty)
                .real(p.cost)
                .real(actual)
                .real(p.price)
                .real(p.wholesale)
                .real(p.member)
                .real(1)
                .text(store)
                .text(supplier.code)
                .text(supplier.name)
                .text(shop.days[day])
                .text(time)
                .text(kKeeper.name)
                .text(kKeeper.name)
                .text(account)
                .integer(posted ? -1 : 0)
                .run();
            // Two sums are kept: the goods at their usual cost, for 原价总额, and at the price
            // actually paid, from which discount and amount due are taken.
            listTotal += p.cost * qty;
            paid += actual * qty;
        }
        // One percent off positive totals: 2,000 paid gives a discount of 20 and 1,980 due.
        const double discount = discounted && paid > 0 ? round2(paid * 0.01) : 0;
        const double due = round2(paid) - discount;
        header.text(number)
            .text(shop.days[day])
            .text(time)
            .text(kKeeper.name)
            .text(supplier.code)
            .text(supplier.name)
            .text(kKeeper.name)
            .text(store)
            .text(account)
            .real(freight)
            .real(round2(listTotal))
            .real(discount)
            .real(due)
            .integer(-1)
            .integer(posted ? -1 : 0)
            .run();
        // Depends on the amount alone, so purchases that are not posted have a payment row too.
        if (due != 0)
            writePayment(payment, number, store, due, shop.days[day], nextDay(time), account, kKeeper, supplier);
        written += n;
    }
}

// Stocktakes are few but long, 300 to 700 lines each, and the last one may be shorter. Each covers
// one store, and its header sums up the losses and gains of its lines.
void writeStocktakes(Shop& shop, int lines) {
    RowInsert header(
        shop.db, QStringLiteral("盘点记录表"),
        {QStringLiteral("单号"), QStringLiteral("操作员"), QStringLiteral("盘点日期"),
         QStringLiteral("盘点人员"), QStringLiteral("盘点仓库"), QStringLiteral("盘点方法"),
         QStringLiteral("盘点类别"), QStringLiteral("损失总量"), QStringLiteral("损失总额"),
         QStringLiteral("盘盈总量"), QStringLiteral("盘盈总额"), QStringLiteral("时间"),
         QStringLiteral("有效")});
    RowInsert line(shop.db, QStringLiteral("盘点明细记录表"),
                   withCopiedColumns(
                       {QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("仓库"),
                        QStringLiteral("帐面数"), QStringLiteral("盘点数"),
                        QStringLiteral("数量差"), QStringLiteral("进价"), QStringLiteral("进价差"),
                        QStringLiteral("单价"), QStringLiteral("盘点类别"),
                        QStringLiteral("商品ID"), QStringLiteral("时间"), QStringLiteral("有效")}));
    const std::string* stores[] = {&kMainStore, &kShopA, &kShopB};
    int written = 0;
    for (int seq = 1; written < lines; ++seq) {
        const int day = dayOf(written, lines);
        const int n = std::min(lines - written, shop.rng.between(300, 700));
        const bool posted = !shop.rng.chance(0.03);
        // The stores take turns by sequence number: 1 is shop A, 2 is shop B, 3 is the main store,
        // then again from shop A.
        const std::string& store = *stores[seq % 3];
        const std::string number = documentNumber("PD", kKeeper.code, seq);
        const std::string time = shop.timeOn(day);
        // Losses and gains are summed apart as positive figures and do not cancel out. A
        // difference of -2 at a cost of 5 adds 2 to lost and 10 to lostValue and leaves the gains
        // alone.
        double lost = 0, lostValue = 0, gained = 0, gainedValue = 0;
        for (int k = 0; k < n; ++k) {
            // The SKU is drawn first and leads to its product by index; the other writers choose a
            // product and then one of its SKUs. A SKU can be drawn more than once in the same
            // stocktake.
            const Sku& s = shop.skus[shop.rng.below(int(shop.skus.size()))];
            const Product& p = shop.products[s.product];
            const double book = shop.rng.below(30);
            // Six lines in ten have no difference; the counted quantity is the book quantity plus
            // this value.
            const double diff = shop.rng.chance(0.6) ? 0 : shop.rng.between(-3, 2);
            bindCopied(line, p, s);
            line.text(number)
                .text(shop.days[day])
                .text(store)
                .real(book)
                .real(book + diff)
                .real(diff)
                .real(p.cost)
                .real(round2(diff * p.cost))
                .real(p.price)
                .text("定期盘点")
                .text("0")
                .text(time)
                .integer(posted ? -1 : 0)
                .run();
            (diff < 0 ? lost : gained) += std::abs(diff);
            (diff < 0 ? lostValue : gainedValue) += std::abs(diff * p.cost);
        }
        header.text(number)
            .text(kKeeper.name)
            .text(shop.days[day])
            .text(kKeeper.name)
            .text(store)
            .text("全盘")
            .text("定期盘点")
            .real(lost)
            .real(round2(lostValue))
            .real(gained)
            .real(round2(gainedValue))
            .text(time)
            .integer(posted ? -1 : 0)
            .run();
        written += n;
    }
}

// Moves goods between two stores per document. No money is involved, so there is neither a payment
// row nor a discount, and the header carries only the quantity moved.
void writeTransfers(Shop& shop, int lines) {
    RowInsert header(shop.db, QStringLiteral("调拨表"),
                     {QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("来源仓库"),
                      QStringLiteral("目标仓库"), QStringLiteral("件数"),
                      QStringLiteral("调拨原因"), QStringLiteral("经手人"),
                      QStringLiteral("操作员"), QStringLiteral("时间"), QStringLiteral("有效")});
    RowInsert line(
        shop.db, QStringLiteral("调拨明细表"),
        withCopiedColumns(
            {QStringLiteral("单号"), QStringLiteral("来源仓库"), QStringLiteral("目标仓库"),
             QStringLiteral("调拨数"), QStringLiteral("数量"), QStringLiteral("单价"),
             QStringLiteral("进价"), QStringLiteral("批发价"), QStringLiteral("会员价"),
             QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("有效")}));
    int written = 0;
    for (int seq = 1; written < lines; ++seq) {
        const int day = dayOf(written, lines);
        const int n = std::min(lines - written, shop.rng.between(20, 80));
        const bool posted = !shop.rng.chance(0.05);
        // Drawn once per document, so the header and all its lines name the same two stores.
        const Route route = transferRoute(shop.rng);
        const std::string number = documentNumber("DB", kKeeper.code, seq);
        const std::string time = shop.timeOn(day);
        double moved = 0;
        for (int k = 0; k < n; ++k) {
            const Product& p = shop.pickProduct();
            // Weighed goods move in amounts from 1 to 11 with two decimals, others in whole
            // pieces.
            const double qty =
                p.byWeight ? round2(1 + shop.rng.unit() * 10) : shop.rng.between(1, 20);
            bindCopied(line, p, shop.pickSku(p));
            // The moved quantity goes into 调拨数. The column 数量 after it gets a random figure from 0
            // to 49 that has no relation to the amount moved.
            line.text(number)
                .text(route.from)
                .text(route.to)
                .real(qty)
                .real(shop.rng.below(50))
                .real(p.price)
                .real(p.cost)
                .real(p.wholesale)
                .real(p.member)
                .text(shop.days[day])
                .text(time)
                .integer(posted ? -1 : 0)
                .run();
            // Pieces and weights are added together into the header's single 件数.
            moved += qty;
        }
        header.text(number)
            .text(shop.days[day])
            .text(route.from)
            .text(route.to)
            .real(moved)
            .text("门店补货")
            .text(kKeeper.name)
            .text(kKeeper.name)
            .text(time)
            .integer(posted ? -1 : 0)
            .run();
        written += n;
    }
}

// Each document has one line for the product and up to six for its parts. These tables get no 有效
// value, so no draft state is drawn.
void writeAssemblies(Shop& shop, int lines) {
    RowInsert header(
        shop.db, QStringLiteral("拆装记录表"),
        {QStringLiteral("单号"), QStringLiteral("拆装类别"), QStringLiteral("日期"),
         QStringLiteral("仓库"), QStringLiteral("拆装数量"), QStringLiteral("拆装说明"),
         QStringLiteral("操作员"), QStringLiteral("时间")});
    RowInsert line(shop.db, QStringLiteral("拆装记录明细表"),
                   withCopiedColumns(
                       {QStringLiteral("单号"), QStringLiteral("拆装类别"), QStringLiteral("数量"),
                        QStringLiteral("进价"), QStringLiteral("单价"), QStringLiteral("仓库"),
                        QStringLiteral("成品编号"), QStringLiteral("拆装目标"),
                        QStringLiteral("库存数"), QStringLiteral("日期"), QStringLiteral("时间")}));
    int written = 0;
    for (int seq = 1; written < lines; ++seq) {
        const int day = dayOf(written, lines);
        // One of the remaining lines is kept for the product itself. With three lines left there
        // are at most two parts; with one left there are none and the product stands alone.
        const int parts = std::max(0, std::min(lines - written - 1, shop.rng.between(2, 6)));
        // Breaking a product down consumes it and produces its parts;
        // assembling consumes the parts and produces the product.
        const bool breakDown = shop.rng.chance(0.5);
        // The two kinds are always opposite, and they alone tell what is consumed and what is
        // produced: the quantities are positive in both directions.
        const char* targetKind = breakDown ? "拆开" : "生成";
        const char* partKind = breakDown ? "生成" : "拆开";
        const std::string& store = shop.rng.chance(0.8) ? kMainStore : kShopA;
        const std::string number = documentNumber("CZ", kKeeper.code, seq);
        const std::string time = shop.timeOn(day);
        const Product& target = shop.pickProduct();
        const double count = shop.rng.between(1, 5);
        // Writes one line, for the product or for a part. Every line carries the product's code in
        // 成品编号, which ties the parts to it, and -1 in 拆装目标 marks the product's own line.
        auto add = [&](const Product& p, const char* kind, double qty, bool isTarget) {
            bindCopied(line, p, shop.pickSku(p));
            line.text(number)
                .text(kind)
                .real(qty)
                .real(p.cost)
                .real(p.price)
                .text(store)
                .text(target.code)
                .integer(isTarget ? -1 : 0)
                .real(shop.rng.below(50))
                .text(shop.days[day])
                .text(time)
                .run();
        };
        add(target, targetKind, count, true);
        for (int k = 0; k < parts; ++k) {
            const Product& part = shop.pickProduct();
            // The quantity scales with the number of products: 4 products with 2 of this part each
            // give 8.
            add(part, partKind, count * shop.rng.between(1, 3), false);
        }
        header.text(number)
            .text(breakDown ? "拆开商品" : "组装商品")
            .text(shop.days[day])
            .text(store)
            .real(count)
            .text("")
            .text(kKeeper.name)
            .text(time)
            .run();
        // Counts the product's line along with the parts, which matches the one line held back
        // above and makes the loop end exactly at the requested number.
        written += 1 + parts;
    }
}

}  // namespace shopgen
