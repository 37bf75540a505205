/*
 * Turns a sales document held in memory into its database rows, and offers the checks of its texts
 * that a caller runs beforehand, as the save does not call them. The save works in one
 * transaction: it claims the reserved header row, creates a new customer if one is given, settles
 * the amounts, fills the header, then writes reminders, lines and the payment. Values travel as
 * ordered lists and meet their columns by position alone, through numbered parameters, so both
 * orders must agree. The separate steps take a connection string and plain values, which lets
 * other documents combine them in their own transaction.
 */
#include "sales/sales_save.h"
#include "sales/sales_line_rules.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/text_limit.h"
#include "shell/document_money.h"
#include "shell/document_numbers.h"
#include "shell/text_helpers.h"
#include <QDateTime>
#include <QHash>
#include <tuple>

namespace sales {
namespace {

// Spaces alone count as empty; "0" does not, so a zero amount passes the checks built on this.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The table and the column whose null marks a reservation, as passed to the claim.
// reservedHeaderRow and updateHeader spell the same names inside their SQL, so a change here must
// be made there too.
const QString kHeader = QStringLiteral("销售记录表");
const QString kMarker = QStringLiteral("运费");

// Local time, moved by whole calendar days: with 1, the last day of a month gives the first of the
// next at the same clock time.
QString nowText(int daysAhead = 0) {
    return QDateTime::currentDateTime().addDays(daysAhead).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One posted line of the table, read by field name.
struct Line {
    // Held by reference, so a Line must not outlive its table.
    const ui::MemTable& table;
    int row;
    QVariant value(const char* field) const { return table.value(row, QString::fromUtf8(field)); }
    QString text(const char* field) const { return db::Field(value(field)).asString(); }
    // An empty or unreadable value comes back as 0. Where null must stay distinct from 0, numberOf
    // is used instead.
    double number(const char* field) const { return value(field).toDouble(); }
};

// A numeric line value: empty stays empty (null), as the line holds it.
QVariant numberOf(const Line& line, const char* field) {
    // Only a null stays null; any other value that does not convert to a number is stored as 0.
    const QVariant v = line.value(field);
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

// Inserts the customer under a freshly drawn code and returns that code. The header is left as it
// is, so the caller must store the code there before it writes rows that carry it.
QString createCustomer(const shell::Numbering& n, const SalesHeader& h, const NewCustomer& c) {
    QString code = shell::GetNewBianhao(n, QStringLiteral("客户表"), QStringLiteral("ID"),
                                        QStringLiteral("客户编号"), c.codeDigits);
    if (code == u"000") code = QStringLiteral("001");
    db::Query q(n.connStr);
    q.setSql(QStringLiteral("insert into 客户表(客户编号,客户名称,客户类型,客户地址,联系人,联系方式,会员折扣,"
                            "价格类型,助记码,期初余额,期初积分) values(:str1,:str2,:str3,:str4,:str5,:str6,"
                            ":str7,:str8,:str9,:str10,:str11)"));
    // Listed in the order of :str1 to :str11; a further column needs its place here and a higher
    // loop bound. The fixed 1 is the factor for no discount, and balance and points start at 0.
    const QVariant values[] = {code, h.customerName, QStringLiteral("客户"), h.address, h.contact,
                               h.phone, 1, c.retailCaption, shell::get_pymX(h.customerName).toLower(),
                               0, 0};
    for (int i = 0; i < 11; ++i) q.bind(QStringLiteral("str%1").arg(i + 1), values[i]);
    q.exec();
    return code;
}

// The named parameter of the i-th column of a step's statement.
QString parameterName(qsizetype i) { return QStringLiteral("v%1").arg(i + 1); }

// "a,b,c" and ":v1,:v2,:v3" of the columns, for an insert.
std::pair<QString, QString> insertLists(const QStringList& columns) {
    // The colon belongs to the SQL text only; binding uses the bare name. Numbering follows the
    // column order, which is what ties :v2 to the second value in bindInOrder.
    QStringList parameters;
    for (qsizetype i = 0; i < columns.size(); ++i) parameters << u':' + parameterName(i);
    return {columns.join(u','), parameters.join(u',')};
}

QStringList columnsOf(const ColumnValues& values) {
    QStringList columns;
    for (const auto& [column, value] : values) columns << column;
    return columns;
}

// The first value goes to v1, the second to v2, whatever the columns are called. The statement
// must therefore have been built from the same list in the same order.
void bindInOrder(db::Query& q, const ColumnValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) q.bind(parameterName(qsizetype(i)), values[i].second);
}

ColumnValues columnValues(std::initializer_list<std::pair<const char*, QVariant>> values) {
    ColumnValues result;
    result.reserve(values.size());
    for (const auto& [column, value] : values) result.emplace_back(QString::fromUtf8(column), value);
    return result;
}

// The back office's header: what the window holds, settled by its rule;
// `discountAmount` is the one the books keep.
ColumnValues backOfficeHeader(const SalesHeader& h, const shell::SaleSettlement& settlement, double discountAmount) {
    // 单号 is absent because the reserved row already holds it. Writing 运费, even as 0, ends the
    // row's state as a reservation. 客户支付 keeps the amount as entered, while 已付金额 takes what the
    // settlement credited.
    return columnValues({{"客户名称", h.customerName},
                         {"客户编号", h.customerCode},
                         {"业务员", h.salesperson},
                         {"仓库", h.warehouse},
                         {"收款账户", h.account},
                         {"附加说明", h.note},
                         {"摘要", h.summary},
                         {"有效", h.posted ? 1 : 0},
                         {"客户地址", h.address},
                         {"联系方式", h.phone},
                         {"日期", h.date},
                         {"运费", h.freight},
                         {"时间", nowText()},
                         {"客户联系人", h.contact},
                         {"备注", settlement.documentNote},
                         {"价格类型", h.priceType},
                         {"已清款", settlement.settled ? 1 : 0},
                         {"客户支付", h.paid},
                         {"利润", 0},
                         {"已付金额", settlement.credited},
                         {"优惠金额", discountAmount},
                         {"上传", 0},
                         {"发运方式", h.shipping}});
}

// The back office's line columns, and a line's values in their order.
const QStringList& backOfficeLineColumns() {
    // Split once, on the first call, and shared afterwards. The 38 names match the 38 values of
    // backOfficeLine by position: the seventh, 单价, receives yuanjia and the twelfth, 实价, receives
    // shijia. Adding or moving a name requires the same change there.
    static const QStringList columns = QStringLiteral(
        "单号,商品编号,品名,规格,单位,条码,单价,数量,进价,有效,发货仓库,实价,时间,进货单号,商品类别,助记码,"
        "客户编号,品牌,备注,批发价,销售员,短日期,折扣,商品备注,特价,会员价,录入员,客户名,颜色,尺码,辅助单位,"
        "单位系数,付款方式,付款说明,备注行二,批次,返点,上传").split(u',');
    return columns;
}

// Reads the customer code from the header, so for a new customer it must run after the code has
// been stored there.
std::vector<QVariant> backOfficeLine(const SalesHeader& h, const Line& line, const QString& operatorName) {
    const auto text = [&](const char* field) { return QVariant(line.text(field)); };
    const auto number = [&](const char* field) { return numberOf(line, field); };
    // The day comes from the document and the clock time from the moment of saving, so the lines
    // of a backdated document stay on its own day.
    const QString time = h.date + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
    // 付款说明 depends on the sign of the quantity at currency scale: -2 makes the line 销售退货, while 0
    // and 3 make it 销售单.
    return {h.number,
            text("商品编号"),
            text("pinming"),
            text("guige"),
            text("danwei"),
            text("tiaoma"),
            number("yuanjia"),
            number("shuliang"),
            number("jinjia"),
            h.posted ? 1 : 0,
            text("cangku"),
            number("shijia"),
            time,
            text("jinhuodanhao"),
            text("leibie"),
            text("zjma"),
            h.customerCode,
            text("pinpai"),
            text("beizhu"),
            number("pifajia"),
            h.salesperson,
            h.date,
            number("zhekou"),
            text("SPbeizhu"),
            line.value("bujifen").toBool() ? 1 : 0,
            number("huiyuanjia"),
            operatorName,
            h.customerName,
            text("yanse"),
            text("chima"),
            text("fzdanwei"),
            number("fzxishu"),
            h.account,
            money::currency(line.number("shuliang")) < 0 ? QStringLiteral("销售退货") : QStringLiteral("销售单"),
            text("Beizhu2"),
            text("pici"),
            number("fandian"),
            0};
}

// Amount and note come from the settlement, not from the header's paid amount. The document number
// is stored twice, as 单号 and as 销售单号.
ColumnValues backOfficePayment(const SalesHeader& h, const shell::LedgerPayment& payment,
                               const QString& operatorName) {
    // The payment's time lies one day after the save, as the ledger has
    // always kept it.
    return columnValues({{"单号", h.number},
                         {"付款金额", payment.amount},
                         {"付款日期", h.date},
                         {"付款方式", h.account},
                         {"操作员", operatorName},
                         {"单位编号", h.customerCode},
                         {"单位名称", h.customerName},
                         {"仓库", h.warehouse},
                         {"备注", payment.note},
                         {"时间", nowText(1)},
                         {"销售单号", h.number},
                         {"上传", 0}});
}

}  // namespace

bool hasAfterSalesDays(const ui::MemTable& lines) {
    // Uses the same test as the save's loop, so both agree on which lines carry a reminder: empty,
    // 0 and negative days do not. The two tests must change together.
    for (int r = 0; r < lines.recordCount(); ++r)
        if (Line{lines, r}.number("SHday") > 0) return true;
    return false;
}

// The statement is set once and kept for repeated execution; insertReminder only binds its nine
// parameters and runs it, so it needs a query that has passed through here.
void prepareReminder(db::Query& q) {
    q.setSql(QStringLiteral("insert into 售后记录表(服务日期,服务内容,服务结果,单号,业务员,操作员,提前提醒,客户名称,"
                            "客户编号) values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8,:str9)"));
    q.keepPrepared();
}

// The due day counts from today, not from the document's date, and `days` is not checked: 0 would
// fall due today. Choosing the lines that need a reminder is left to the caller.
void insertReminder(db::Query& q, const QString& number, const QString& customerName, const QString& customerCode,
                    const QString& productName, int days, const QString& operatorName) {
    const QVariant values[] = {QDate::currentDate().addDays(days).toString(Qt::ISODate),
                               QStringLiteral("售后服务:") + productName,
                               QString(),
                               number,
                               QString(),
                               operatorName,
                               3,
                               customerName,
                               customerCode};
    for (int i = 0; i < 9; ++i) q.bind(QStringLiteral("str%1").arg(i + 1), values[i]);
    q.exec();
}

QString headerProblem(const HeaderTexts& h) {
    if (blank(h.customerName)) return QStringLiteral("销售单需要选择一个客户，客户名称不能为空!");
    if (!shell::Is_Date(h.date)) return QStringLiteral("下单日期时间格式不正确!");
    if (blank(h.discount) || !text::parseNumber(h.discount))
        return QStringLiteral("折扣不能为空，填写为1即不折扣");
    if (const auto refusal = shell::noteOrSummaryTooLong(h.note, h.summary)) return *refusal;
    // This value is a well-formed date, so it needs a refusal of its own besides the format check.
    if (h.date == u"1899-12-31") return QStringLiteral("日期错误，请重新选择！");
    // The settlement calculates with this balance, so it has to be present; a balance of "0" is
    // accepted.
    if (blank(h.balance)) return QStringLiteral("请重新选择客户，往来余额不能为空");
    return {};
}

QString tooLongText(const TypedHeaderTexts& t) {
    // The narrowest column of each: the name goes into the payment ledger and
    // the after-sales reminders where the document writes them, the
    // warehouse into the ledger, the salesperson into every line as 销售员,
    // the account as 付款方式.
    const int nameWidth = t.nameInLedger ? 50 : 255;
    // The order here decides which refusal is reported first. With a name of 60 characters, the
    // first entry is refused when the name also goes into the ledger (50) and passes otherwise
    // (255). The tuples refer to the caller's texts without copying them.
    const std::tuple<const char*, const QString&, int> widths[] = {
        {"购货单位", t.customerName, nameWidth}, {"购货地址", t.address, 255},
        {"联系方式", t.phone, 255},              {"联系人", t.contact, 50},
        {"业务员", t.salesperson, 20},           {"发货仓库", t.warehouse, 50},
        {"付款方式", t.account, 50},             {"发运方式", t.shipping, 50}};
    for (const auto& [label, value, width] : widths)
        if (const auto refusal = ui::tooLong(QString::fromUtf8(label), value, width)) return *refusal;
    return {};
}

namespace {

// The required line fields with their messages; each document names its own
// in the order they are checked.
QString firstEmpty(const ui::MemTable& lines, std::initializer_list<const char*> fields) {
    // Every field passed to firstEmpty needs an entry here: a missing one would give an empty
    // message, which callers read as no problem.
    static const QHash<QString, QString> messages = {
        {QStringLiteral("商品编号"), QStringLiteral("商品编号不能为空，请选择商品。")},
        {QStringLiteral("shuliang"), QStringLiteral("数量不能为空！")},
        {QStringLiteral("zhekou"), QStringLiteral("折扣不能为空！")},
        {QStringLiteral("jinjia"), QStringLiteral("进价不能为空！")},
        {QStringLiteral("danjia"), QStringLiteral("单价不能为空！")},
        {QStringLiteral("shijia"), QStringLiteral("实收单价不能为空！")},
        {QStringLiteral("yuanjia"), QStringLiteral("原价不能为空！")},
        {QStringLiteral("pifajia"), QStringLiteral("批发价不能为空！")},
        {QStringLiteral("huiyuanjia"), QStringLiteral("会员价不能为空！")},
        {QStringLiteral("fzxishu"), QStringLiteral("单位系数不能为空！")}};
    for (const char* field : fields) {
        const QString name = QString::fromUtf8(field);
        // No row is given, so only the table's current line is examined; a caller checking a whole
        // document must move through its lines.
        if (blank(lines.text(name))) return messages.value(name);
    }
    return {};
}

}  // namespace

QString lineProblem(const ui::MemTable& lines) {
    return firstEmpty(lines, {"商品编号", "shuliang", "zhekou", "jinjia", "danjia", "shijia", "yuanjia", "pifajia",
                              "huiyuanjia"});
}

// Unlike lineProblem, this does not ask for 商品编号 or yuanjia, but it does require the unit factor
// fzxishu.
QString savedLineProblem(const ui::MemTable& lines) {
    return firstEmpty(lines, {"shuliang", "zhekou", "jinjia", "danjia", "shijia", "pifajia", "huiyuanjia", "fzxishu"});
}

// Both amounts are brought to currency scale before comparing, so differences below it raise no
// warning. A price of 9.5 against a cost of 10 warns, 10 against 10 does not. An empty value
// counts as 0.
QString lossSaleWarning(const ui::MemTable& lines, int row) {
    const auto cents = [&](const char* field) {
        return money::currency(lines.value(row, QString::fromUtf8(field)).toDouble());
    };
    if (cents("shijia") >= cents("jinjia")) return {};
    return QStringLiteral("提醒：%1 是亏本销售。").arg(db::Field(lines.value(row, QStringLiteral("商品编号"))).asString());
}

std::optional<qint64> reservedHeaderRow(const QString& connStr, const QString& number) {
    const db::Field row = db::Query::scalar(
        connStr, QStringLiteral("select 编号 from 销售记录表 where 单号=:n and 运费 is null"),
        {{QStringLiteral("n"), number}});
    if (row.isNull()) return std::nullopt;
    return row.asInteger();
}

// The 编号 is read first, while the row can still be found by its empty 运费. Finding it is not
// enough: the claim must succeed as well before the row may be written.
std::optional<qint64> claimReservedHeader(const QString& connStr, const QString& number) {
    const std::optional<qint64> row = reservedHeaderRow(connStr, number);
    if (!row || !shell::claimReservation(connStr, kHeader, number, kMarker)) return std::nullopt;
    return row;
}

// Two values yield "a=:v1,b=:v2"; the key is bound as :row, which cannot collide with the numbered
// names. `values` must not be empty, or the SET clause would have no assignment.
int updateHeader(const QString& connStr, qint64 headerRow, const ColumnValues& values) {
    QStringList assignments;
    for (std::size_t i = 0; i < values.size(); ++i)
        assignments << values[i].first + QStringLiteral("=:") + parameterName(qsizetype(i));
    db::Query q(connStr);
    q.setSql(QStringLiteral("UPDATE 销售记录表 SET %1 where 编号=:row").arg(assignments.join(u',')));
    bindInOrder(q, values);
    q.bind(QStringLiteral("row"), headerRow);
    return q.exec();
}

SalesLineWriter::SalesLineWriter(const QString& connStr, const QStringList& columns)
    : RowInserter(connStr, QStringLiteral("销售记录明细表"), columns) {}

// Columns and parameters are derived from the same list that is bound afterwards, so they cannot
// drift apart. Both lists are put into the statement by a single arg call, which does not search
// inserted text for further markers.
void insertPayment(const QString& connStr, const ColumnValues& values) {
    const auto [columnList, parameterList] = insertLists(columnsOf(values));
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 客户余额明细账(%1) values(%2)").arg(columnList, parameterList));
    bindInOrder(q, values);
    q.exec();
}

SaveResult saveSalesDocument(const shell::Numbering& n, SalesHeader& header, const ui::MemTable& lines,
                             const std::optional<NewCustomer>& newCustomer) {
    // Opened before the claim so that every later step falls under it. Each way out ahead of the
    // commit, the NumberTaken return included, leaves nothing of the document stored.
    db::Transaction t(n.connStr);
    // The reserved row is filled by its counter: a saved document that
    // happens to share the number is never touched.
    const std::optional<qint64> headerRow = claimReservedHeader(n.connStr, header.number);
    if (!headerRow) return SaveResult::NumberTaken;
    // The header belongs to the caller and is not undone with the transaction, so its code is
    // remembered here to be put back on failure.
    const QString previousCode = header.customerCode;
    try {
        // Has to precede the header, reminders, lines and payment, which all take the customer
        // code from `header`.
        if (newCustomer) header.customerCode = createCustomer(n, header, *newCustomer);
        const shell::SaleSettlement settlement =
            shell::settleSale(shell::SettlementRule::BackOffice, header.total, header.paid, header.balance);
        // The discount is worked out from the lines rather than taken from header.discountAmount:
        // lines worth 105.30 at their prices with a total of 100 keep 5.30.
        updateHeader(n.connStr, *headerRow,
                     backOfficeHeader(header, settlement, shell::keptDiscount(amountAtPrices(lines), header.total)));
        db::Query reminder(n.connStr);
        prepareReminder(reminder);
        SalesLineWriter lineWriter(n.connStr, backOfficeLineColumns());
        for (int r = 0; r < lines.recordCount(); ++r) {
            const Line l{lines, r};
            // Days are cut to a whole number after the test: 30.9 becomes 30, and 0.5 still writes
            // a reminder, due today.
            if (l.number("SHday") > 0)
                insertReminder(reminder, header.number, header.customerName, header.customerCode, l.text("pinming"),
                               int(l.number("SHday")), n.operatorName);
            lineWriter.add(backOfficeLine(header, l, n.operatorName));
        }
        // The loop only collected the lines; without this call none would be inserted. It stands
        // before the commit so that a failure here undoes the header and reminders as well.
        lineWriter.write();
        // The settlement may hold no payment, and then the ledger gets no row.
        if (settlement.payment) insertPayment(n.connStr, backOfficePayment(header, *settlement.payment, n.operatorName));
        t.commit();
    } catch (...) {
        // Otherwise the caller would keep the code of a customer whose insert has been undone. The
        // exception goes on unchanged.
        header.customerCode = previousCode;
        throw;
    }
    return SaveResult::Saved;
}

}  // namespace sales
