/*
 * Holds the voucher rules and SQL that need no window: moving lines between the database, the line
 * table and voucher values, and listing, posting, deleting and reporting. A header lives in 临时收支表
 * and its lines in 临时收支明细记录, joined by 单号. A header counts as a saved voucher only when its 收入总额
 * is not null, and the reads and changes of headers by number repeat that test. Posting and
 * deleting touch both tables and the log inside one transaction. The line table's field names are
 * plain strings shared by several functions here, so they must change together.
 */
#include "finance/voucher_logic.h"
#include "inventory/stock_document_rules.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/money.h"
#include "shell/oplog.h"
#include <algorithm>

namespace finance {

// The extern declaration in the header gives this constant external linkage. Without it a
// namespace-scope const would be private to this file and other users would fail to link.
const QString kVoucherTemplateFolder = QStringLiteral("收支单格式");

namespace {

using F = ui::FieldType;

// The statement must name its parameter :n, the only one bound. The result is the number of rows
// touched, which deleteVoucher uses to tell whether the header existed.
int execFor(const QString& connStr, const QString& sql, const QString& number) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("n"), number);
    return q.exec();
}

}  // namespace

std::vector<ui::MemField> voucherLineFields() {
    return {{"feiyongname", F::Text}, {"inmoney", F::Number}, {"outmoney", F::Number},
            {"beizhu", F::Text},      {"zhanghu", F::Text},   {"shijian", F::Text}};
}

// The handler keeps a reference to `lines` and is dropped when `context` or the table is
// destroyed. `defaultAccount` is copied but called at each post, so a default that changes later
// is picked up. An income of 50 with an empty expense is posted as 50 and 0.
void watchVoucherLines(ui::MemTable& lines, QObject* context, std::function<QString()> defaultAccount) {
    QObject::connect(&lines, &ui::MemTable::beforePost, context, [&lines, defaultAccount] {
        for (const QString& field : {QStringLiteral("inmoney"), QStringLiteral("outmoney")})
            if (lines.text(field).isEmpty()) lines.setValue(field, 0.0);
        // An empty std::function tests false, so a window that passes none leaves an empty account
        // empty.
        if (defaultAccount && lines.text(QStringLiteral("zhanghu")).isEmpty())
            lines.setValue(QStringLiteral("zhanghu"), defaultAccount());
    });
}

std::vector<VoucherLine> voucherLines(const ui::MemTable& lines) {
    std::vector<VoucherLine> result;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const auto text = [&](const char* field) { return lines.value(r, QString::fromUtf8(field)).toString(); };
        result.push_back({text("feiyongname"), money::currency(lines.value(r, QStringLiteral("inmoney")).toDouble()),
                          money::currency(lines.value(r, QStringLiteral("outmoney")).toDouble()), text("beizhu"),
                          text("zhanghu"), text("shijian")});
    }
    return result;
}

std::vector<VoucherLine> filledLines(std::vector<VoucherLine> lines) {
    // The account and the time are left out of the test on purpose: a line with only an account
    // filled in is still blank. A line with a note and two zero amounts is kept.
    const auto blank = [](const VoucherLine& l) {
        return l.name.trimmed().isEmpty() && l.note.trimmed().isEmpty() && l.income == 0 && l.expense == 0;
    };
    // A voucher of its offered line alone is still saved as it stands: a
    // shop records a voucher of nothing that way on purpose.
    if (std::all_of(lines.begin(), lines.end(), blank)) return lines;
    // Reached only when at least one line has content. Rent of 500 plus one blank line leaves one
    // line, while two blank lines alone have already returned as two.
    std::erase_if(lines, blank);
    return lines;
}

std::optional<StoredVoucher> readVoucher(const QString& connStr, const QString& number) {
    // The state first: a change between the two reads makes the later save
    // refuse rather than overwrite it.
    const QString state = storedVoucherState(connStr, number);
    // An empty state means there is no such saved voucher. The eof test below covers one that
    // vanished between the two reads, and callers see the same empty result for both.
    if (state.isEmpty()) return std::nullopt;
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 临时收支表 where 单号=:n and 收入总额 is not null"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    if (q.eof()) return std::nullopt;
    const auto text = [&q](const char* column) { return q.field(QString::fromUtf8(column)).asString(); };
    StoredVoucher stored;
    Voucher& v = stored.voucher;
    v.number = number;
    v.date = q.field(QStringLiteral("日期")).asDateTime().date();
    v.category = text("收支类别");
    v.unit = text("收支单位");
    v.user = text("使用人");
    v.handler = text("经手人");
    v.warehouse = text("仓库");
    v.note = text("附加说明");
    v.summary = text("摘要");
    v.posted = q.field(QStringLiteral("有效")).asBool();
    // The state goes along with the header because the edit must hand it back when saving. The
    // lines stay empty here; loadVoucherLines reads them into the table.
    v.openedState = state;
    stored.operatorName = text("操作员");
    return stored;
}

void loadVoucherLines(const QString& connStr, const QString& number, ui::MemTable& lines) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 费用名称,收入金额,支出金额,费用备注,操作账户,时间 from 临时收支明细记录 "
                            "where 单号=:n order by 编号"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    // Pairs each table field with its column. The select above must name every column listed here,
    // and voucherLineFields every field.
    static const std::pair<const char*, const char*> kFields[] = {
        {"feiyongname", "费用名称"}, {"inmoney", "收入金额"}, {"outmoney", "支出金额"},
        {"beizhu", "费用备注"},      {"zhanghu", "操作账户"}, {"shijian", "时间"}};
    lines.disableControls();
    lines.emptyTable();
    for (; !q.eof(); q.next()) {
        lines.append();
        for (const auto& [field, column] : kFields) {
            const db::Field value = q.field(QString::fromUtf8(column));
            // A NULL column leaves the field as append() made it. Where watchVoucherLines is
            // connected, post() then turns a missing amount into 0.
            if (!value.isNull()) lines.setValue(QString::fromUtf8(field), value.value());
        }
        lines.post();
    }
    lines.enableControls();
}

// The totals come from the voucher itself, not from the stored header, so unsaved changes in the
// window are printed as they stand.
QHash<QString, QString> voucherPrintValues(const Voucher& v, const QString& dateText, const QString& companyName,
                                           const QString& operatorName, bool withHandler) {
    QHash<QString, QString> values{{QStringLiteral("公司名称"), companyName},
                                   {QStringLiteral("单号"), v.number},
                                   {QStringLiteral("日期"), dateText},
                                   {QStringLiteral("收支类别"), v.category},
                                   {QStringLiteral("收入总额"), money::formatCurrency(v.incomeTotal())},
                                   {QStringLiteral("支出总额"), money::formatCurrency(v.expenseTotal())},
                                   {QStringLiteral("收支单位"), v.unit},
                                   {QStringLiteral("使用人"), v.user},
                                   {QStringLiteral("附加说明"), v.note},
                                   {QStringLiteral("摘要"), v.summary},
                                   {QStringLiteral("操作员"), operatorName}};
    // Without the handler the key is absent, not present with an empty text.
    if (withHandler) values.insert(QStringLiteral("经手人"), v.handler);
    return values;
}

void openVoucherList(db::Query& q, const QString& connStr, const VoucherListFilter& filter) {
    inventory::ListConditions c;
    c.dated(filter.from, filter.to);
    // Added whatever the filters are, so a reserved number without totals stays out of the list
    // even when every box is blank.
    c.where << QStringLiteral("收入总额 is not null");
    c.equal(QStringLiteral("收支类别"), filter.category);
    c.containing(QStringLiteral("经手人"), filter.handler);
    c.containing(QStringLiteral("收支单位"), filter.unit);
    c.containing(QStringLiteral("使用人"), filter.user);
    c.containing(QStringLiteral("附加说明"), filter.note);
    c.containing(QStringLiteral("摘要"), filter.summary);
    inventory::openHeaderList(q, connStr, QStringLiteral("临时收支表"), c);
}

// The transaction and the statements are tied together by the same connection string, so each step
// must be given this `connStr`. The state is read inside the transaction, and both early returns
// come before any write.
VoucherChange postVoucher(const QString& connStr, const QString& operatorName, const QString& number) {
    db::Transaction t(connStr);
    const db::Field posted = db::Query::scalar(
        connStr, QStringLiteral("select 有效 from 临时收支表 where 单号=:n and 收入总额 is not null"),
        {{QStringLiteral("n"), number}});
    // A null result is taken as no saved voucher under this number; a header whose 有效 is itself
    // NULL gives the same answer.
    if (posted.isNull()) return VoucherChange::Missing;
    if (posted.asBool()) return VoucherChange::AlreadyPosted;
    execFor(connStr, QStringLiteral("update 临时收支表 set 有效=1 where 单号=:n and 收入总额 is not null"), number);
    // Each line carries its own 有效, so header and lines are marked together. The log row is
    // written before commit and belongs to the same unit.
    execFor(connStr, QStringLiteral("update 临时收支明细记录 set 有效=1 where 单号=:n"), number);
    shell::AddLog(connStr, operatorName, QStringLiteral("收支单确认有效，单号：") + number);
    t.commit();
    return VoucherChange::Done;
}

VoucherChange deleteVoucher(const QString& connStr, const QString& operatorName, const QString& number) {
    db::Transaction t(connStr);
    execFor(connStr, QStringLiteral("delete from 临时收支明细记录 where 单号=:n"), number);
    // No header row deleted means no saved voucher, and the function returns without committing
    // the line deletion above. 有效 is not looked at, so posted and unposted vouchers are treated
    // alike.
    if (execFor(connStr, QStringLiteral("delete from 临时收支表 where 单号=:n and 收入总额 is not null"), number) == 0)
        return VoucherChange::Missing;
    shell::AddLog(connStr, operatorName, QStringLiteral("删除收支单，单号：") + number);
    t.commit();
    return VoucherChange::Done;
}

shell::ReportStatement voucherSummaryStatement(const VoucherSummaryFilter& filter) {
    std::vector<shell::ReportCondition> conditions;
    const std::pair<const char*, const QString*> chosen[] = {
        {"收支类别", &filter.category}, {"收支单位", &filter.unit}, {"经手人", &filter.handler}, {"使用人", &filter.user}};
    // Only texts that are not empty become conditions: a category with the other three empty gives
    // one. Nothing is trimmed, so a text of blanks counts as a condition.
    for (const auto& [column, value] : chosen)
        if (!value->isEmpty()) conditions.push_back({QString::fromUtf8(column), *value});
    return shell::periodStatement(
        QStringLiteral("select 单号,收支类别,收支单位,使用人,附加说明,收入总额,支出总额,日期 FROM 临时收支表 "
                       "where 有效=-1 {where} order by 日期,编号"),
        QStringLiteral("日期"), filter.from, filter.to, conditions);
}

// Ends in an open "where ", so the caller must put a condition directly after it. The tail starts
// with a blank to keep that condition apart from "order by".
QString voucherLineReportHead() {
    return QStringLiteral("select 短日期,单号 as 收支单号,收入金额,支出金额,费用名称,费用备注,操作账户 "
                          "from 临时收支明细记录 where ");
}

QString voucherLineReportTail() { return QStringLiteral(" order by 编号"); }

}  // namespace finance
