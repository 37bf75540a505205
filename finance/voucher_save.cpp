/*
 * Checks an income and expense voucher and stores it as a header row, line rows and a log row in a
 * single transaction. saveVoucher runs the checks that need no database, opens the transaction,
 * settles which header row to fill according to the save kind, then writes header, lines and log
 * before committing. A header whose 收入总额 is null counts as a mere reservation, and the lookups
 * tell saved vouchers from reserved numbers by that column. An edit is guarded by a text of the
 * stored rows, taken when the voucher was opened and compared again before the rewrite.
 */
#include "finance/voucher_save.h"
#include "platform/db/json_rows.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/text_limit.h"
#include "shell/document_numbers.h"
#include "shell/oplog.h"
#include "shell/text_helpers.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <initializer_list>
#include <tuple>

namespace finance {

const QString kVoucherTable = QStringLiteral("临时收支表");
const QString kVoucherMarker = QStringLiteral("收入总额");
const QString kVoucherDateColumn = QStringLiteral("日期");

namespace {

// A text too long for its column, as "<label>不能超过N个字符。"; empty when
// each fits. The widths are those of the header's and the lines' columns.
QString tooLongText(std::initializer_list<std::tuple<const char*, const QString&, int>> texts) {
    // The tuples refer to the caller's own texts. The first one over its width ends the search, so
    // the order of the list decides which message the person sees.
    for (const auto& [label, text, width] : texts)
        if (const auto refusal = ui::tooLong(QString::fromUtf8(label), text, width)) return *refusal;
    return {};
}

// The first account of the lines that 现金银行表 does not hold: its money
// would count in no balance. Empty when every account is kept.
QString unknownAccount(const QString& connStr, const Voucher& v) {
    // Names already found are remembered, so lines on 甲, 甲 and 乙 cost two queries, not three.
    // Names that differ in letter case alone count as one account.
    QStringList known;
    for (const VoucherLine& l : v.lines) {
        if (known.contains(l.account, Qt::CaseInsensitive)) continue;
        if (db::Query::scalar(connStr, QStringLiteral("select 1 from 现金银行表 where 帐号名称=:n"),
                              {{QStringLiteral("n"), l.account}})
                .isNull())
            return QStringLiteral("操作账户“%1”不存在!").arg(l.account);
        known << l.account;
    }
    return {};
}

// The order must match the values insertLines puts into its rows: those arrays carry no column
// names, so a column added here needs its value at the same place there.
const QStringList kLineColumns{"单号", "费用名称", "收入金额", "支出金额", "费用备注",
                               "有效", "录入员",   "操作账户", "短日期",   "时间"};

// Every row of a statement on one number, as JSON arrays of its values.
QJsonArray rowsOf(const QString& connStr, const QString& sql, const QString& number) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("n"), number);
    q.open();
    // Values keep the order of the select list, which savedHeaderKey relies on when it takes the
    // first value of the first row. No match gives an empty array.
    QJsonArray rows;
    for (; !q.eof(); q.next()) {
        QJsonArray row;
        for (int i = 0; i < q.fieldCount(); ++i) row.append(QJsonValue::fromVariant(q.field(i).value()));
        rows.append(row);
    }
    return rows;
}

// The key of the one saved header that carries the number; 0 when there is
// none or more than one.
qint64 savedHeaderKey(const QString& connStr, const QString& number) {
    const QJsonArray keys = rowsOf(
        connStr, QStringLiteral("select 编号 from 临时收支表 where 单号=:n and 收入总额 is not null"), number);
    // Two saved headers under one number give 0 just as none does, so an edit is refused as
    // Changed instead of rewriting one of them at random.
    return keys.size() == 1 ? keys.at(0).toArray().at(0).toInteger() : 0;
}

// The counterpart of savedHeaderKey, for a row whose 收入总额 is still null. saveVoucher takes 0 to
// mean that the reservation is gone.
qint64 reservedKey(const QString& connStr, const QString& number) {
    return db::Query::scalar(connStr, QStringLiteral("select 编号 from 临时收支表 where 单号=:n and 收入总额 is null"),
                             {{QStringLiteral("n"), number}})
        .asInteger();
}

// A header row of its own for a voucher that reserved nothing.
qint64 insertHeader(const shell::Numbering& who, const Voucher& v) {
    // The totals are left out here; writeHeader fills them later in the same transaction, finding
    // the row by the key returned.
    db::Query q(who.connStr);
    q.setSql(QStringLiteral("insert into 临时收支表(日期,单号,操作员) values(:d,:n,:op)"));
    q.bind(QStringLiteral("d"), v.date);
    q.bind(QStringLiteral("n"), v.number);
    q.bind(QStringLiteral("op"), who.operatorName);
    q.exec();
    return q.lastInsertId();
}

// A new voucher's header names the account it was written for, if any (a
// voucher entered per line names none), and keeps its warehouse; an edit
// leaves the stored account, warehouse and operator.
void writeHeader(const QString& connStr, qint64 key, const Voucher& v, bool edit) {
    db::Query q(connStr);
    // Account and warehouse join the statement for a new voucher alone. The binds below repeat the
    // condition so that parameters and placeholders agree.
    q.setSql(QStringLiteral("UPDATE 临时收支表 SET 日期=:s1,收支类别=:s2,附加说明=:s4,摘要=:s5,"
                            "收入总额=:s6,支出总额=:s7,有效=:s8,收支单位=:s9,使用人=:s10,经手人=:s11") +
             (edit ? QString() : QStringLiteral(",操作账户=:s3,仓库=:s12")) + QStringLiteral(" where 编号=:key"));
    q.bind(QStringLiteral("s1"), v.date);
    q.bind(QStringLiteral("s2"), v.category);
    q.bind(QStringLiteral("s4"), v.note);
    q.bind(QStringLiteral("s5"), v.summary);
    // This value also turns a reserved row into a saved one, because the lookups test 收入总额 for
    // null. A voucher that adds up to nothing stores 0, not null.
    q.bind(QStringLiteral("s6"), v.incomeTotal());
    q.bind(QStringLiteral("s7"), v.expenseTotal());
    q.bind(QStringLiteral("s8"), v.posted ? 1 : 0);
    q.bind(QStringLiteral("s9"), v.unit);
    q.bind(QStringLiteral("s10"), v.user);
    q.bind(QStringLiteral("s11"), v.handler);
    if (!edit) {
        q.bind(QStringLiteral("s3"), v.account);
        q.bind(QStringLiteral("s12"), v.warehouse);
    }
    q.bind(QStringLiteral("key"), key);
    q.exec();
}

// The lines in order, by one statement. A posted line is written as the
// column keeps true (-1).
void insertLines(const QString& connStr, const QString& operatorName, const Voucher& v) {
    // One clock reading serves the new lines, so they share a stamp. A line that was stored before
    // brings its own and so keeps it through the delete and insert of an edit.
    const QString now = os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QJsonArray rows;
    for (const VoucherLine& l : v.lines)
        rows.append(QJsonArray{v.number, l.name, money::currency(l.income), money::currency(l.expense), l.note,
                               v.posted ? -1 : 0, operatorName, l.account, db::dateText(v.date),
                               l.stamp.isEmpty() ? now : l.stamp});
    db::Query q(connStr);
    q.setSql(db::jsonRowsInsert(connStr, QStringLiteral("临时收支明细记录"), kLineColumns));
    q.bind(QStringLiteral("rows"), db::jsonRows(rows));
    q.exec();
}

QString defaultLogPrefix(VoucherSaveKind kind) {
    return kind == VoucherSaveKind::Edit ? QStringLiteral("修改收支单，单号：") : QStringLiteral("收支单，单号：");
}

}  // namespace

double Voucher::incomeTotal() const {
    double total = 0;
    for (const VoucherLine& l : lines) total += l.income;
    // Rounding once after the sum removes the residue of binary fractions: 0.1 + 0.2 adds up to
    // 0.30000000000000004 and comes out as 0.3.
    return money::currency(total);
}

double Voucher::expenseTotal() const {
    double total = 0;
    for (const VoucherLine& l : lines) total += l.expense;
    return money::currency(total);
}

QString voucherProblem(const Voucher& v) {
    if (v.lines.empty()) return QStringLiteral("数据列表不能为空，请添加");
    if (v.category.trimmed().isEmpty()) return QStringLiteral("收支类别不能为空!");
    if (const auto refusal = shell::noteOrSummaryTooLong(v.note, v.summary)) return *refusal;
    if (QString problem = tooLongText({{"收支类别", v.category, 255},
                                       {"收支单位", v.unit, 255},
                                       {"使用人", v.user, 255},
                                       {"经手人", v.handler, 50},
                                       {"所属仓库", v.warehouse, 100}});
        !problem.isEmpty())
        return problem;
    for (const VoucherLine& l : v.lines) {
        // The range check has to precede the sign check: nan compares false with any number, so it
        // would slip past a test for less than zero.
        if (!text::numberInRange(l.income)) return QStringLiteral("收入金额必须为数字。");
        if (!text::numberInRange(l.expense)) return QStringLiteral("支出金额必须为数字。");
        // The sign is judged after rounding, so a tiny negative that rounds to zero passes. Income
        // has no such check, since it may be negative.
        if (money::currency(l.expense) < 0) return QStringLiteral("支出金额不能为负数，填数字就是支出了");
        if (l.account.trimmed().isEmpty()) return QStringLiteral("操作账户不能为空!");
        if (QString problem =
                tooLongText({{"费用名称", l.name, 255}, {"费用备注", l.note, 255}, {"操作账户", l.account, 50}});
            !problem.isEmpty())
            return problem;
    }
    return {};
}

QString voucherSaveQuestion(const Voucher& v) {
    return QStringLiteral("收入总额为：") + money::formatCurrency(v.incomeTotal()) + QStringLiteral("元，支出总额为：") +
           money::formatCurrency(v.expenseTotal()) + QStringLiteral("元，确定吗?");
}

VoucherSaveResult saveVoucher(const shell::Numbering& who, const Voucher& voucher, VoucherSaveKind kind,
                              const VoucherSaveOptions& options) {
    const QString& connStr = who.connStr;
    // These checks need no database, so a faulty voucher is refused before a transaction is
    // opened.
    if (QString problem = voucherProblem(voucher); !problem.isEmpty())
        return {VoucherSaveStatus::Refused, problem, voucher.number};
    // Work goes on in a copy, because OwnNumber sets the number and beforeWrite may change the
    // contents; the caller's voucher stays as it was.
    Voucher v = voucher;
    db::Transaction t(connStr);
    // Inside the transaction, so no account goes before the commit.
    if (QString problem = unknownAccount(connStr, v); !problem.isEmpty())
        return {VoucherSaveStatus::Refused, problem, v.number};
    qint64 key = 0;
    switch (kind) {
    case VoucherSaveKind::Reserved:
        // The key is looked up before the claim, while the row still matches the test for an empty
        // 收入总额.
        key = reservedKey(connStr, v.number);
        if (key == 0 || !shell::claimReservation(connStr, kVoucherTable, v.number, kVoucherMarker))
            return {VoucherSaveStatus::NumberTaken, {}, v.number};
        break;
    case VoucherSaveKind::Edit:
        // The state is read under the write lock, so no change can come
        // between this comparison and the rewrite.
        key = savedHeaderKey(connStr, v.number);
        if (key == 0 || v.openedState.isEmpty() || storedVoucherState(connStr, v.number) != v.openedState)
            return {VoucherSaveStatus::Changed, {}, v.number};
        break;
    case VoucherSaveKind::OwnNumber:
        // Drawing the number and inserting its row in the same transaction keeps another save from
        // taking the number in between.
        v.number = shell::nextFreeNumber(who, kVoucherTable, v.date, kVoucherDateColumn);
        key = insertHeader(who, v);
        break;
    }
    if (options.beforeWrite) {
        QString problem = options.beforeWrite(v);
        // The callback may have changed amounts or texts, so the checks run again on its result. A
        // refusal here leaves without a commit, which also drops the header row OwnNumber has just
        // inserted.
        if (problem.isEmpty()) problem = voucherProblem(v);
        if (!problem.isEmpty()) return {VoucherSaveStatus::Refused, problem, v.number};
    }
    const bool edit = kind == VoucherSaveKind::Edit;
    writeHeader(connStr, key, v, edit);
    // Lines are replaced as a whole, not matched one by one, so the delete must come before
    // insertLines or the old lines would stand beside the new ones.
    if (edit) {
        db::Query q(connStr);
        q.setSql(QStringLiteral("delete from 临时收支明细记录 where 单号=:n"));
        q.bind(QStringLiteral("n"), v.number);
        q.exec();
    }
    insertLines(connStr, who.operatorName, v);
    shell::AddLog(connStr, who.operatorName,
                  (options.logPrefix.isEmpty() ? defaultLogPrefix(kind) : options.logPrefix) + v.number);
    t.commit();
    // Called after the commit so that whatever it reads includes the new voucher.
    if (options.afterCommit) options.afterCommit();
    return {VoucherSaveStatus::Saved, {}, v.number};
}

QString storedVoucherState(const QString& connStr, const QString& number) {
    const QJsonArray header = rowsOf(
        connStr, QStringLiteral("select * from 临时收支表 where 单号=:n and 收入总额 is not null"), number);
    if (header.size() != 1) return {};
    // The fixed order by 编号 matters: the same rows returned in another order would give a
    // different text and refuse an edit for no reason.
    const QJsonArray lines =
        rowsOf(connStr, QStringLiteral("select * from 临时收支明细记录 where 单号=:n order by 编号"), number);
    return QString::fromUtf8(QJsonDocument(QJsonArray{header, lines}).toJson(QJsonDocument::Compact));
}

}  // namespace finance
