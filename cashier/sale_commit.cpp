/*
 * Checks a till sale and posts it with its header, lines, payment and log entry in one
 * transaction. checkSale looks only at the sale and its line table; commitSale runs it again, then
 * reads the customer's balance and password from the database and settles the sale anew before it
 * writes. The header row already exists by then, either reserved along with the number or left by
 * a held sale, so it is updated and not inserted. The header and line builders take a LineKind and
 * serve both posted and held sales.
 */
#include "cashier/sale_commit.h"
#include "cashier/sale_list.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/mem_table.h"
#include "platform/ui/text_limit.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_save.h"
#include "shell/document_money.h"
#include "shell/document_numbers.h"
#include "shell/login_logic.h"
#include "shell/oplog.h"
#include <optional>
#include <tuple>
#include <vector>

namespace cashier {
namespace {

// Text made of spaces alone counts as empty.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The largest total quantity a sale may carry.
constexpr double kMaxQuantity = 88888888;

QString commitLineText(const ui::MemTable& lines, int row, const char* field) {
    return db::Field(lines.value(row, QString::fromUtf8(field))).asString();
}
double lineNumber(const ui::MemTable& lines, int row, const char* field) {
    return lines.value(row, QString::fromUtf8(field)).toDouble();
}

// The first required field of the line that is empty, as its message.
QString emptyLineField(const ui::MemTable& lines, int row) {
    // The order of the entries decides which message appears when several fields are empty. Only
    // emptiness is tested here; checkSale checks the quantity's range afterwards.
    static const std::pair<const char*, const char*> required[] = {
        {"商品编号", "商品编号不能为空，请选择商品。"}, {"shuliang", "数量不能为空！"},
        {"zhekou", "折扣不能为空！"},                 {"yuanjia", "销售原价不能为空！"},
        {"shijia", "实价不能为空！"},                 {"danjia", "单价不能为空！"},
        {"jinjia", "进价不能为空！"},                 {"pifajia", "批发价不能为空！"},
        {"huiyuanjia", "会员价不能为空！"}};
    for (const auto& [field, message] : required)
        if (blank(commitLineText(lines, row, field))) return QString::fromUtf8(message);
    return {};
}

}  // namespace

// The salesperson goes into every line as 销售员, the warehouse and the
// account into the payment row.
QString saleTextTooLong(const TillSale& sale) {
    if (const auto refusal =
            customerTextTooLong({sale.customerCode, sale.customerName, sale.address, sale.phone, sale.contact}))
        return refusal->message;
    // The tuples hold references to the sale's own strings, which stay valid because the sale
    // outlives the loop.
    const std::tuple<const char*, const QString&, int> widths[] = {
        {"业务员", sale.salesperson, 20}, {"摘要", sale.summary, 255},
        {"发货仓库", sale.warehouse, 50}, {"付款方式", sale.account, 50}};
    for (const auto& [label, value, width] : widths)
        if (const auto refusal = ui::tooLong(QString::fromUtf8(label), value, width)) return *refusal;
    // An empty string means that all the texts fit; checkSale relies on this when it tests the
    // refusal.
    return {};
}

namespace {

// Text in this form sorts in time order, which comparisons of stored times as text depend on.
QString nowStamp() { return os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A header or payment column and its value.
std::pair<QString, QVariant> column(const char* name, const QVariant& value) {
    return {QString::fromUtf8(name), value};
}

// The sale's header columns, as the back office's sales document has them,
// settled by the till's rule; `discountAmount` is the one the books keep.
sales::ColumnValues headerValues(const TillSale& sale, double paid, const shell::SaleSettlement& settlement,
                                 double discountAmount) {
    const QString added = settlement.paidFromCredit ? QStringLiteral("Kessup，用预存付款") : kTillEntered;
    sales::ColumnValues values = tillHeaderValues(sale, LineKind::Posted, added, settlement.documentNote);
    // These columns are added for a posted sale only. 客户支付 takes the amount the cashier entered,
    // while 已付金额 takes what the settlement credits, and the two can differ.
    values.insert(values.end(), {column("客户支付", paid),
                                 column("已清款", settlement.settled ? 1 : 0),
                                 column("利润", 0),
                                 column("已付金额", settlement.credited),
                                 column("优惠金额", discountAmount)});
    return values;
}

// Whether the balance read inside the commit pays a sale otherwise than the
// one the cashier saw: it is (or is no longer) paid or settled from the
// customer's credit. A return spends no credit.
bool creditChanged(double due, const shell::SaleSettlement& shown, const shell::SaleSettlement& now) {
    // With nothing due, a changed balance never stops the sale. Otherwise the settlements are
    // compared and not the balances, so a balance that moved but settles the sale alike lets it
    // through.
    if (money::currency(due) <= 0) return false;
    return shown.paidFromCredit != now.paidFromCredit || shown.settled != now.settled ||
           !money::sameCurrency(shown.credited, now.credited);
}

}  // namespace

sales::ColumnValues tillHeaderValues(const TillSale& sale, LineKind kind, const QString& addedNote,
                                     const QString& note) {
    // 日期 is the sale's document date and 时间 the clock at the time of writing. The 0 in 运费 matters,
    // since heldHeaderRow finds only headers where that column is not null. A discount that cannot
    // be read is stored as 1; in commitSale the checks have refused such a text before this point.
    return {column("客户名称", sale.customerName),
            column("客户编号", sale.customerCode),
            column("业务员", sale.salesperson),
            column("仓库", sale.warehouse),
            column("收款账户", sale.account),
            column("附加说明", addedNote),
            column("摘要", sale.summary),
            column("有效", kind == LineKind::Posted ? 1 : 0),
            column("客户地址", sale.address),
            column("联系方式", sale.phone),
            column("日期", sale.date),
            column("运费", 0),
            column("时间", nowStamp()),
            column("客户联系人", sale.contact),
            column("备注", note),
            column("折扣", text::parseNumber(sale.discountText).value_or(1)),
            column("价格类型", sale.priceType)};
}

// The order is a contract with tillLineValues, which returns its values by position. A column
// added, removed or moved here needs the same change there.
const QStringList& tillLineColumns() {
    static const QStringList columns = QStringLiteral(
        "单号,商品编号,品名,规格,单位,条码,单价,数量,有效,发货仓库,实价,时间,商品类别,助记码,客户编号,品牌,备注,"
        "批发价,销售员,短日期,折扣,商品备注,特价,会员价,录入员,客户名,颜色,尺码,辅助单位,单位系数,付款方式,"
        "付款说明,备注行二,批次,进价").split(u',');
    return columns;
}

// The stock leaves the warehouse of the sale and the line's time is the
// document date. A posted line that earns no points is marked 特价; a held
// one keeps its special-price flag there, which reading it back restores.
std::vector<QVariant> tillLineValues(const TillSale& sale, const ui::MemTable& lines, int row,
                                     const QString& operatorName, LineKind kind) {
    const bool held = kind == LineKind::Held;
    const auto text = [&](const char* field) { return QVariant(commitLineText(lines, row, field)); };
    // A null stays null in the stored line and does not become 0. Other values pass through
    // money::currency, the quantity and the discount included.
    const auto number = [&](const char* field) {
        const QVariant value = lines.value(row, QString::fromUtf8(field));
        return value.isNull() ? QVariant() : QVariant(money::currency(value.toDouble()));
    };
    // The label column is optional in the line table, so its presence is tested before its value
    // is read.
    const bool label = lines.hasField(kLabelLine) && lines.value(row, kLabelLine).toBool();
    // A posted line gets the same fixed text in 付款说明 each time; a held one gets a mark that tells
    // label lines from the others.
    const QString payment = !held ? QStringLiteral("新建销售单录入") : label ? kHeldLabelMark : kHeldMark;
    // Values stand in the order of tillLineColumns. 单价 is filled from yuanjia and 实价 from shijia;
    // danjia is required by the checks but not stored. The document date goes in twice, as 时间 and
    // as 短日期.
    return {sale.number,        text("商品编号"),  text("pinming"),   text("guige"),      text("danwei"),
            text("tiaoma"),     number("yuanjia"), number("shuliang"), held ? 0 : 1,      sale.warehouse,
            number("shijia"),   sale.date,         text("leibie"),    text("zjma"),       sale.customerCode,
            text("pinpai"),     text("beizhu"),    number("pifajia"), sale.salesperson,   sale.date,
            number("zhekou"),   text("SPbeizhu"),
            lines.value(row, held ? QStringLiteral("tejia") : QStringLiteral("bujifen")).toBool() ? 1 : 0,
            number("huiyuanjia"), operatorName,   sale.customerName, text("yanse"),      text("chima"),
            text("fzdanwei"),   number("fzxishu"), sale.account,     payment,
            text("beizhu2"),    text("pici"),      number("jinjia")};
}

namespace {

sales::ColumnValues paymentValues(const TillSale& sale, const shell::LedgerPayment& payment,
                                  const QString& operatorName) {
    // The amount comes from the settlement, not from the text the cashier typed. The sale's number
    // serves both as the payment's own 单号 and as the 销售单号 it refers to.
    return {column("单号", sale.number),           column("付款金额", payment.amount),
            column("付款日期", sale.date),         column("付款方式", sale.account),
            column("操作员", operatorName),        column("单位编号", sale.customerCode),
            column("单位名称", sale.customerName), column("仓库", sale.warehouse),
            column("备注", payment.note),          column("销售单号", sale.number)};
}

}  // namespace

std::optional<qint64> heldHeaderRow(const QString& connStr, const QString& number) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 编号 from 销售记录表 where 单号=:n and 有效=0 and 运费 is not null"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    // Exactly one match is required. None or several both give no row, which commitSale reports as
    // NumberTaken.
    if (q.recordCount() != 1) return std::nullopt;
    return q.field(0).asInteger();
}

void deleteHeldLines(const QString& connStr, const QString& number) {
    db::Query q(connStr);
    // The 有效=0 condition spares posted lines that carry the same number.
    q.setSql(QStringLiteral("delete from 销售记录明细表 where 单号=:n and 有效=0"));
    q.bind(QStringLiteral("n"), number);
    q.exec();
}

std::optional<TooLongText> customerTextTooLong(const CustomerTexts& customer) {
    // Each entry keeps a pointer to the member it checks, so the result names the offending field
    // as well as the message, and a caller can tell which text to correct. The first text that is
    // too long ends the search.
    const std::tuple<const char*, QString CustomerTexts::*, int> widths[] = {
        {"客户编号", &CustomerTexts::code, 50},      {"客户名称", &CustomerTexts::name, 50},
        {"客户地址", &CustomerTexts::address, 255}, {"联系方式", &CustomerTexts::phone, 255},
        {"联系人", &CustomerTexts::contact, 50}};
    for (const auto& [label, text, width] : widths)
        if (const auto refusal = ui::tooLong(QString::fromUtf8(label), customer.*text, width))
            return TooLongText{*refusal, text};
    return std::nullopt;
}

// Empty or unreadable text counts as 0 paid. checkSale refuses such text, but needsPassword can be
// called without that check.
double paidOf(const TillSale& sale) { return money::currency(text::parseNumber(sale.paidText).value_or(0)); }

// A refusal ends the check at once, while warnings pile up and leave the decision to the caller.
// Warnings gathered before a refusal stay in the result, and the quantity is the full total only
// when the loop has run to its end.
SaleCheck checkSale(const TillSale& sale, const ui::MemTable& lines, const CommitSettings& settings) {
    SaleCheck check;
    const auto refuse = [&check](const char* message) {
        check.refusal = QString::fromUtf8(message);
        return check;
    };
    if (lines.isEmpty()) return refuse("商品列表不能为空，请添加商品");
    if (blank(sale.number)) return refuse("单号不能为空!");
    if (blank(sale.discountText)) return refuse("统一折扣不能为空!");
    if (blank(sale.paidText)) return refuse("客户支付不能为空!");
    if (blank(sale.customerCode)) return refuse("卡号不能为空，如果没有，请填写为0。");
    // Empty boxes were refused above with their own messages, so what fails here is text that is
    // present but not a usable number.
    if (!text::parseNumber(sale.discountText)) {
        check.refusal = text::numberRefusal(QStringLiteral("统一折扣"), sale.discountText,
                                            QStringLiteral("统一折扣只能为数字!"));
        return check;
    }
    if (!text::parseNumber(sale.paidText)) {
        check.refusal =
            text::numberRefusal(QStringLiteral("客户支付"), sale.paidText, QStringLiteral("客户支付只能为数字!"));
        return check;
    }
    check.refusal = saleTextTooLong(sale);
    if (!check.refusal.isEmpty()) return check;
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (const QString loss = sales::lossSaleWarning(lines, r); !settings.lossWarningOff && !loss.isEmpty())
            check.warnings << loss;
        check.refusal = emptyLineField(lines, r);
        if (!check.refusal.isEmpty()) return check;
        // Runs after the test for empty fields, because an empty quantity would read as 0 here and
        // get the wrong message.
        if (!sales::lineQuantityInRange(lineNumber(lines, r, "shuliang"))) {
            check.refusal = sales::lineQuantityRefusal();
            return check;
        }
        // Selling 3 with 2 in stock warns, selling 2 does not. A stock figure that is null reads
        // as 0, so any positive quantity then warns.
        if (settings.stockWarningOn &&
            money::currency(lineNumber(lines, r, "shuliang")) > money::currency(lineNumber(lines, r, "kcshuliang")))
            check.warnings << QStringLiteral("注意：%1 的库存数量不足，将要销售：%2，所选商品的库存为：%3")
                                  .arg(commitLineText(lines, r, "pinming"), commitLineText(lines, r, "shuliang"),
                                       commitLineText(lines, r, "kcshuliang"));
        check.quantity += lineNumber(lines, r, "shuliang");
    }
    // The limit applies to the total over the lines, and exactly 88888888 still passes.
    if (money::currency(check.quantity) > kMaxQuantity) return refuse("数量不能大于88888888");
    return check;
}

QString customerPasswordDigest(const QString& connStr, const QString& customerCode) {
    return db::Query::scalar(connStr, QStringLiteral("select 客户密码 from 客户表 where 客户编号=:c"),
                             {{QStringLiteral("c"), customerCode}})
        .asString();
}

// A password is asked for when the customer has one, holds credit, and pays an amount other than
// the sum due. With 100 credit and 80 due, paying 0 asks and paying 80 does not; a return never
// asks.
bool needsPassword(const TillSale& sale, const QString& storedDigest) {
    const double due = money::currency(sale.due);
    return !storedDigest.isEmpty() && money::currency(sale.balance) > 0 && due > 0 && paidOf(sale) != due;
}

// The typed text is digested and the digests are compared, so the password itself is not read from
// the database.
bool passwordMatches(const QString& typed, const QString& storedDigest) {
    return shell::passwordDigest(typed) == storedDigest;
}

// The order is fixed: checks, balance, password, header, lines, payment, log. The returns before
// the end leave without reaching t.commit(), which stands only on the path that reports Committed.
CommitResult commitSale(const CommitSettings& settings, const TillSale& sale, const ui::MemTable& lines,
                        double* balanceNow) {
    // Whoever calls, a sale the checks refuse is never written.
    if (!checkSale(sale, lines, settings).refusal.isEmpty()) return CommitResult::Refused;
    const QString& connStr = settings.connStr;
    db::Transaction t(connStr);
    // The balance as it stands, under the write lock: another till may have
    // spent the credit the cashier saw since the customer was chosen.
    const partners::Figure figure = partners::customerBalance(connStr, sale.customerCode);
    // A copy that differs from the sale in its balance alone. The password rule below uses it, so
    // the decision rests on the fresh figure.
    TillSale now = sale;
    // A customer without a balance figure is settled as if the balance were 0.
    now.balance = figure ? money::currency(figure->asNumber()) : 0;
    const double paid = paidOf(sale);
    const shell::SaleSettlement settlement =
        shell::settleSale(shell::SettlementRule::Till, sale.due, paid, now.balance);
    // The settlement the cashier saw is worked out again from the old balance with the same rule,
    // amount due and payment, so a difference can come only from the balance.
    if (creditChanged(sale.due, shell::settleSale(shell::SettlementRule::Till, sale.due, paid, sale.balance),
                      settlement)) {
        // Filled on this path only, so the caller can show the new balance and ask again; a null
        // pointer is allowed.
        if (balanceNow) *balanceNow = now.balance;
        return CommitResult::BalanceChanged;
    }
    // Checked here, whichever route reached the commit.
    const QString digest = customerPasswordDigest(connStr, sale.customerCode);
    if (needsPassword(now, digest) && !passwordMatches(sale.customerPassword, digest))
        return CommitResult::PasswordRequired;
    // A held sale must still have its held header, and a new one must be able to claim the header
    // reserved with its number. If either fails, nothing has been written yet.
    const std::optional<qint64> headerRow =
        sale.editingHeldSale ? heldHeaderRow(connStr, sale.number) : sales::claimReservedHeader(connStr, sale.number);
    if (!headerRow) return CommitResult::NumberTaken;
    const double discountAmount = shell::keptDiscount(sales::amountAtPrices(lines), sale.due);
    // Anything but one updated row means the header is not there to take, and the lines are not
    // written.
    if (sales::updateHeader(connStr, *headerRow, headerValues(sale, paid, settlement, discountAmount)) != 1)
        return CommitResult::NumberTaken;
    // A held sale's stored lines give way to the lines committed.
    if (sale.editingHeldSale) deleteHeldLines(connStr, sale.number);
    // The writer gets the column order that tillLineValues follows, and write() has to come after
    // the last line is added.
    sales::SalesLineWriter writer(connStr, tillLineColumns());
    for (int r = 0; r < lines.recordCount(); ++r)
        writer.add(tillLineValues(sale, lines, r, settings.operatorName, LineKind::Posted));
    writer.write();
    // A settlement without a payment adds no payment row.
    if (settlement.payment)
        sales::insertPayment(connStr, paymentValues(sale, *settlement.payment, settings.operatorName));
    // Logged before the commit, so the entry belongs to the same transaction as the sale.
    shell::AddLog(connStr, settings.operatorName, QStringLiteral("Kessup销售 单号：") + sale.number);
    t.commit();
    return CommitResult::Committed;
}

bool saleCommitted(const QString& connStr, const QString& number) {
    // Opening a transaction makes the question wait behind a commit that holds the write lock, so
    // the count reflects its outcome. It only reads, hence no commit.
    const db::Transaction turn(connStr);
    // 有效<>0 leaves out a held sale with the same number.
    return db::Query::scalar(connStr, QStringLiteral("select count(*) from 销售记录表 where 单号=:n and 有效<>0"),
                             {{QStringLiteral("n"), number}})
               .asInteger() > 0;
}

shell::DrawnNumber reserveSaleNumber(const shell::Numbering& numbering, QDate date) {
    // 运费 is the column that tillHeaderValues fills with 0 and heldHeaderRow requires to be
    // non-null, so a change of column has to consider all three places.
    return shell::drawNumber(numbering, QStringLiteral("销售记录表"), date, QStringLiteral("运费"),
                             QStringLiteral("日期"));
}

}  // namespace cashier
