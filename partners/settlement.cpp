/*
 * Settles a partner's unpaid documents, for customers and suppliers alike, with a SettlementLedger
 * naming the tables and columns of each side. loadUnpaid reads the documents into a working copy,
 * where allocate, toggleRow, followTick and payAll set how much each one gets. settlementRows
 * turns the copy into plain rows, which paySum and clearedWithoutFullPay check, and
 * commitSettlement writes documents and ledger in one transaction. Amounts are compared and added
 * as whole Units, and become doubles only in the working copy and the database.
 */
#include "partners/settlement.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/text/money.h"
#include "shell/document_numbers.h"
#include <cmath>

namespace partners {

// Whole units make sums and comparisons exact, which doubles would not. There are 10000 to one
// currency unit, so 12.5 becomes 125000 and the margin of 10 below is 0.001.
Units toUnits(double amount) { return std::llround(money::currency(amount) * money::kScale); }

double fromUnits(Units units) { return double(units) / money::kScale; }

namespace {

const QString kTick = QStringLiteral("已清款");
const QString kTotal = QStringLiteral("本次总额");
const QString kPaid = QStringLiteral("已付金额");
const QString kNumber = QStringLiteral("单号");
const QString kMarker = QStringLiteral("付款金额");

// A 0.001 margin: a remainder that short of a document still clears it.
constexpr Units kMargin = 10;

// A field left unset reads as 0, so a document without a total counts as zero here.
Units unitsOf(const ui::MemTable& copy, int row, const QString& field) {
    return toUnits(copy.value(row, field).toDouble());
}

// Writes to the current row, so a caller looping over rows has to call moveTo first.
void setRow(ui::MemTable& copy, const QString& payField, Units pay, bool tick) {
    copy.edit();
    copy.setValue(payField, fromUnits(pay));
    copy.setValue(kTick, tick);
    copy.post();
}

// The order must match the select list of unpaidSql column for column, since loadUnpaid copies
// values by position. The two carried fields at the end differ per side and match the select's
// last two columns.
std::vector<ui::MemField> workingFields(const SettlementLedger& l) {
    using F = ui::FieldType;
    std::vector<ui::MemField> fields = {
        {kTick, F::Boolean},        {QStringLiteral("日期")},           {QStringLiteral("仓库")},
        {kNumber},                  {l.nameField},                      {l.codeField},
        {QStringLiteral("优惠金额"), F::Number}, {kTotal, F::Number}, {kPaid, F::Number},
        {l.payField, F::Number},    {QStringLiteral("运费"), F::Number}, {QStringLiteral("件数"), F::Number},
        {QStringLiteral("附加说明")}, {QStringLiteral("摘要")},
    };
    static const char* const customerCarried[] = {"业务员", "时间"};
    static const char* const supplierCarried[] = {"采购员", "操作员"};
    // The ledger table's name tells the two sides apart, here and in unpaidSql.
    const bool customer = l.ledgerTable == customerLedger().ledgerTable;
    for (const char* carried : customer ? customerCarried : supplierCarried)
        fields.push_back({QString::fromUtf8(carried)});
    return fields;
}

}  // namespace

// The values are positional and must follow the member order of SettlementLedger. The share to pay
// is kept in the working copy under 利润 for customers and 扣除余额 for suppliers, whatever those words
// suggest.
const SettlementLedger& customerLedger() {
    static const SettlementLedger l{QStringLiteral("销售记录表"),      QStringLiteral("销售记录明细表"),
                                    QStringLiteral("客户余额明细账"),  QStringLiteral("销售单号"),
                                    QStringLiteral("客户编号"),        QStringLiteral("客户名称"),
                                    QStringLiteral("客户编号"),        QStringLiteral("利润"),
                                    QStringLiteral("销售单改为已清款状态，单号："),
                                    QStringLiteral("销售单部分付款，单号："),
                                    QStringLiteral("客户批量结帐,客户名:"),
                                    QStringLiteral("批量结帐,客户名:")};
    return l;
}

const SettlementLedger& supplierLedger() {
    static const SettlementLedger l{QStringLiteral("采购明细表"),      QStringLiteral("采购明细记录表"),
                                    QStringLiteral("供应商余额明细账"), QStringLiteral("进货单号"),
                                    QStringLiteral("商号"),            QStringLiteral("单位名称"),
                                    QStringLiteral("单位编号"),        QStringLiteral("扣除余额"),
                                    QStringLiteral("进货单付款已清款，单号："),
                                    QStringLiteral("进货单部分付款，单号："),
                                    QStringLiteral("供应商批量结帐,供货商:"),
                                    QStringLiteral("供应商批量结帐,供货商:")};
    return l;
}

namespace {

// Selects valid documents not yet cleared, in number order, which is also the order allocate pays
// them in. The total is the lines less the discount: 3 x 20 and 1 x 40 with a discount of 5 give
// 95. The share to pay starts at 0.
QString unpaidSql(const SettlementLedger& l) {
    const bool customer = l.ledgerTable == customerLedger().ledgerTable;
    // The lines are summed per document by its number, which their index
    // reads directly; a document without lines has no total.
    const QString lines = QStringLiteral("from %1 d where d.单号=h.单号").arg(l.lineTable);
    return QStringLiteral(
               "select h.已清款,h.日期,h.仓库,h.单号,%1,h.优惠金额,"
               "(select sum(实价*数量) %2)-h.优惠金额 as 本次总额,h.已付金额,0 as %3,h.运费,"
               "(select sum(数量) %2) as 件数,h.附加说明,h.摘要,%4 "
               "from %5 h where h.有效=-1 and h.已清款=0 and h.%6=:code and h.日期>=:from and h.日期<=:to "
               "order by h.单号")
        .arg(customer ? QStringLiteral("h.客户名称,h.客户编号") : QStringLiteral("h.商名 as 单位名称,h.商号 as 单位编号"),
             lines, l.payField, customer ? QStringLiteral("h.业务员,h.时间") : QStringLiteral("h.采购员,h.操作员"),
             l.headerTable, l.headerCode);
}

}  // namespace

// The statement passed in must use the names :code, :from and :to, as these are the values bound
// to it.
BoundSql partnerRange(const QString& sql, const QString& code, QDate from, QDate to) {
    return {sql, {{QStringLiteral("code"), code},
                  {QStringLiteral("from"), from},
                  {QStringLiteral("to"), db::midnightUpperBound(to)}}};
}

BoundSql unpaidStatement(const SettlementLedger& ledger, const QString& code, QDate from, QDate to) {
    return partnerRange(unpaidSql(ledger), code, from, to);
}

// The query is opened before the copy's fields are reset, so an exception while opening leaves the
// earlier rows in place.
void loadUnpaid(const QString& connStr, const SettlementLedger& ledger, const QString& code, QDate from, QDate to,
                ui::MemTable& copy) {
    db::Query q(connStr);
    openBound(q, unpaidStatement(ledger, code, from, to));
    copy.setFields(workingFields(ledger));
    copy.disableControls();
    const auto& fields = copy.fields();
    for (q.first(); !q.eof(); q.next()) {
        copy.append();
        // Columns are matched by position and named after the working field. Nulls are skipped,
        // which leaves the field unset.
        for (int c = 0; c < int(fields.size()) && c < q.fieldCount(); ++c)
            if (!q.field(c).isNull()) copy.setValue(fields[c].name, q.field(c).value());
        copy.setValue(kTick, false);
        copy.post();
    }
    if (!copy.isEmpty()) copy.first();
    copy.enableControls();
}

// Spreads the amount over the documents from the first row down. With 100 to spend on documents of
// 60 and 50, the first gets 60 and is ticked, the second gets the remaining 40 and stays open.
// Rows with a zero total are passed over and keep the share and tick they had.
void allocate(ui::MemTable& copy, const QString& payField, Units amount, Units owed) {
    if (copy.isEmpty()) return;
    copy.disableControls();
    Units remaining = amount;
    for (int r = 0; r < copy.recordCount(); ++r) {
        const Units total = unitsOf(copy, r, kTotal);
        if (total == 0) continue;
        const Units outstanding = total - unitsOf(copy, r, kPaid);
        copy.moveTo(r);
        // A negative document, such as a return, also passes this test and adds to what is left:
        // with 100 to spend, a row of -20 raises the remainder to 120, which then covers a
        // following 110 in full.
        if (outstanding <= remaining) {
            setRow(copy, payField, outstanding, true);
            remaining -= outstanding;
        } else if (remaining != owed) {
            // A document of 40.0005 met by a remainder of 40 is 5 units short, under the margin,
            // and is ticked. The loop continues after the money runs out, so that shares from an
            // earlier run are overwritten with 0 as well.
            setRow(copy, payField, remaining, outstanding - remaining < kMargin);
            remaining = 0;
        } else if (outstanding > amount) {
            setRow(copy, payField, amount, false);
            remaining = 0;
        } else {
            setRow(copy, payField, outstanding, total < 0 && outstanding == total);
            remaining = 0;
        }
    }
    copy.first();
    copy.enableControls();
}

// A row that already has a share loses it together with its tick; a row without one gets
// everything outstanding and is ticked.
void toggleRow(ui::MemTable& copy, const QString& payField) {
    if (copy.isEmpty()) return;
    const int r = copy.recNo();
    if (unitsOf(copy, r, payField) != 0)
        setRow(copy, payField, 0, false);
    else
        setRow(copy, payField, unitsOf(copy, r, kTotal) - unitsOf(copy, r, kPaid), true);
}

// Derives the share from the tick, the reverse of toggleRow. An edit already under way is
// continued, not restarted, and the row is left unposted for the caller.
void followTick(ui::MemTable& copy, const QString& payField) {
    if (copy.isEmpty()) return;
    const bool ticked = copy.value(kTick).toBool();
    const Units pay = ticked ? toUnits(copy.number(kTotal)) - toUnits(copy.number(kPaid)) : 0;
    if (copy.state() == ui::MemTable::State::Browse) copy.edit();
    copy.setValue(payField, fromUnits(pay));
}

// Gives each row its outstanding amount, including those with a zero total, and writes only the
// share, not the tick.
void payAll(ui::MemTable& copy, const QString& payField) {
    copy.disableControls();
    for (int r = 0; r < copy.recordCount(); ++r) {
        copy.moveTo(r);
        copy.edit();
        copy.setValue(payField, fromUnits(unitsOf(copy, r, kTotal) - unitsOf(copy, r, kPaid)));
        copy.post();
    }
    if (!copy.isEmpty()) copy.first();
    copy.enableControls();
}

std::vector<SettlementRow> settlementRows(const ui::MemTable& copy, const QString& payField) {
    std::vector<SettlementRow> rows;
    rows.reserve(copy.recordCount());
    for (int r = 0; r < copy.recordCount(); ++r) {
        // An empty share would convert to 0 and look like a deliberate zero, so emptiness is
        // recorded separately for paySum.
        const QVariant pay = copy.value(r, payField);
        rows.push_back({copy.value(r, kNumber).toString(), unitsOf(copy, r, kTotal), unitsOf(copy, r, kPaid),
                        toUnits(pay.toDouble()), pay.isNull() || pay.toString().trimmed().isEmpty(),
                        copy.value(r, kTick).toBool()});
    }
    return rows;
}

// Stops at the first row with an empty share; the sum is then only partial and must not be used
// when false is returned.
bool paySum(const std::vector<SettlementRow>& rows, Units& sum) {
    sum = 0;
    for (const SettlementRow& row : rows) {
        if (row.payEmpty) return false;
        sum += row.pay;
    }
    return true;
}

// Lists ticked documents whose share misses the outstanding amount by 0.001 or more, in either
// direction. For 50 outstanding, 49.9995 is accepted, while 49.99 puts the number on the list.
QStringList clearedWithoutFullPay(const std::vector<SettlementRow>& rows) {
    QStringList numbers;
    for (const SettlementRow& row : rows)
        if (row.ticked && std::llabs(row.outstanding() - row.pay) >= kMargin) numbers << row.number;
    return numbers;
}

namespace {

// Two numbers go into the row: 单号 takes the settlement's own number, shared by its rows, and the
// side's document column takes the document being paid, left empty for a prepayment.
void addLedgerRow(const QString& connStr, const SettlementLedger& l, const SettlementEntry& e, Units amount,
                  const QString& document) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into %1(付款金额,付款日期,付款方式,操作员,单位名称,单位编号,备注,仓库,单号,%2) "
                            "values(:amount,:date,:account,:op,:name,:code,:remark,:store,:number,:document)")
                 .arg(l.ledgerTable, l.documentColumn));
    q.bind(QStringLiteral("amount"), fromUnits(amount));
    q.bind(QStringLiteral("date"), e.date);
    q.bind(QStringLiteral("account"), e.account);
    q.bind(QStringLiteral("op"), e.operatorName);
    q.bind(QStringLiteral("name"), e.partnerName);
    q.bind(QStringLiteral("code"), e.partnerCode);
    q.bind(QStringLiteral("remark"), e.remark);
    q.bind(QStringLiteral("store"), e.warehouse);
    q.bind(QStringLiteral("number"), e.number);
    q.bind(QStringLiteral("document"), document);
    q.exec();
}

enum class Written { Done, Gone, PaidChanged };

// One document's new state. The paid amount is set only while it is still
// the one the working copy was loaded with: another settlement of the same
// document committed meanwhile would otherwise be paid over again.
Written updateDocument(const QString& connStr, const SettlementLedger& l, const SettlementRow& row,
                       const QString& paymentNumber) {
    // A document ticked with a zero share keeps the payment number it already has.
    const bool withNumber = row.pay != 0;
    const QString set = row.ticked ? QStringLiteral("已清款=-1,已付金额=:paid") : QStringLiteral("已付金额=:paid");
    db::Query q(connStr);
    // Both sides are converted to currency and a null paid amount counts as 0, so neither rounding
    // in the stored double nor a missing value is taken for a change.
    q.setSql(QStringLiteral("update %1 set %2%3 where 单号=:doc and ccur(ifnull(已付金额,0))=ccur(:loaded)")
                 .arg(l.headerTable, set, withNumber ? QStringLiteral(",付款单号=:payment") : QString()));
    // A ticked document is stored as paid to its exact total, which absorbs a shortfall within the
    // margin: total 100, paid 30 and share 69.9995 give 100. Unticked, a share of 20 gives 50.
    q.bind(QStringLiteral("paid"), fromUnits(row.ticked ? row.total : row.paid + row.pay));
    if (withNumber) q.bind(QStringLiteral("payment"), paymentNumber);
    q.bind(QStringLiteral("doc"), row.number);
    q.bind(QStringLiteral("loaded"), fromUnits(row.paid));
    if (q.exec() > 0) return Written::Done;
    // No row was updated, so this looks the document up by number alone to tell a deleted one from
    // one whose paid amount has moved.
    const bool exists = !db::Query::scalar(connStr, QStringLiteral("select 1 from %1 where 单号=:doc").arg(l.headerTable),
                                           {{QStringLiteral("doc"), row.number}})
                             .isNull();
    return exists ? Written::PaidChanged : Written::Gone;
}

}  // namespace

// Refusals return before t.commit(), with the reason in the outcome's kind. The number is claimed
// first, so nothing is written under one that could not be had.
CommitOutcome commitSettlement(const QString& connStr, const SettlementLedger& l,
                               const std::vector<SettlementRow>& rows, const SettlementEntry& e) {
    CommitOutcome out;
    db::Transaction t(connStr);
    if (!shell::claimReservation(connStr, l.ledgerTable, e.number, kMarker)) {
        out.kind = CommitOutcome::NumberTaken;
        return out;
    }
    // The reservation row only held the number; the settlement's rows carry it now.
    db::Query release(connStr);
    // The zero amount and null partner code limit this to the placeholder; rows written by
    // addLedgerRow carry the partner's code.
    release.setSql(QStringLiteral("delete from %1 where 单号=:n and 付款金额=0 and 单位编号 is null").arg(l.ledgerTable));
    release.bind(QStringLiteral("n"), e.number);
    release.exec();

    // Sums the shares to find the prepayment: an amount of 200 against shares of 60 and 90 leaves
    // 50, stored as one more ledger row. If the amount does not exceed the shares, no such row is
    // added.
    Units shares = 0;
    for (const SettlementRow& row : rows) {
        if (row.ticked || row.pay != 0) {
            if (const Written w = updateDocument(connStr, l, row, e.number); w != Written::Done) {
                out.kind = w == Written::Gone ? CommitOutcome::DocumentGone : CommitOutcome::PaidChanged;
                out.document = row.number;
                // Earlier documents in the loop have already added their log lines, which would
                // report changes that are not committed.
                out.logs.clear();
                return out;
            }
            out.logs << (row.ticked ? l.clearedLog : l.partialLog) + row.number;
        }
        // With a settlement amount of 0, such as a sale of 50 offset by a return of -50, the
        // documents are updated but no ledger rows are written for them.
        if (e.amount != 0 && row.pay != 0) addLedgerRow(connStr, l, e, row.pay, row.number);
        shares += row.pay;
    }
    // What the shares leave over is held as a prepayment, under no document.
    if (rows.empty())
        addLedgerRow(connStr, l, e, e.amount, {});
    else if (e.amount > shares)
        addLedgerRow(connStr, l, e, e.amount - shares, {});
    out.logs << (rows.empty() ? l.emptyLog : l.doneLog) + e.partnerName;
    t.commit();
    return out;
}

}  // namespace partners
