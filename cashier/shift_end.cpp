/*
 * Counts what an operator sold and took in on sales not yet settled, and closes the shift on those
 * figures. countShift reads without writing and returns the ids of the sales it summed;
 * settleShift takes such ids, sums anew those that can still be settled and marks them, in one
 * transaction. The same kind of id list fetches the rows for the settlement template. The question
 * and the receipt turn figures already read into text.
 */
#include "cashier/shift_end.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/locale_formats.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/ui/mem_table.h"
#include "shell/oplog.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace cashier {
namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Per unsettled posted sale of the operator: its lines' total and the
// payments recorded under its number. The literal 有效 and 已结算 let the
// engine read the sales from their partial index.
const QString kSalesFigures = QStringLiteral(
    "select h.编号 as 编号,"
    " (select sum(d.实价*d.数量) from 销售记录明细表 d where d.单号=h.单号) as 付款额,"
    " (select sum(z.付款金额) from 客户余额明细账 z where z.单号=h.单号) as 收款额"
    " from 销售记录表 h where h.操作员=:op and h.有效=-1 and h.已结算=0");
// Appended straight to kSalesFigures, hence the leading space and "and". The ids travel as one
// JSON text, so a single parameter holds however many sales there are.
const QString kCountedOnly = QStringLiteral(" and h.编号 in (select cast(value as integer) from json_each(:ids))");

// With several shifts open, the row with the lowest 编号 gives the start. Both callers take an empty
// result to mean that no shift is open.
QString openShiftStart(const QString& connStr, const QString& operatorName) {
    return db::Query::scalar(connStr,
                             QStringLiteral("select 上班时间 from 上班表 where 操作员=:op and 下班时间 is null "
                                            "order by 编号 limit 1"),
                             {{QStringLiteral("op"), operatorName}})
        .asString();
}

// Ids 12 and 15 become [12,15]; an empty vector becomes [], from which json_each yields no rows,
// so the statement matches no sale.
QString idList(const std::vector<qint64>& ids) {
    QJsonArray array;
    for (const qint64 id : ids) array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Sums the figures of the sales the statement finds.
void addFigures(db::Query& q, ShiftFigures& figures) {
    double sales = 0, received = 0;
    for (q.open(); !q.eof(); q.next()) {
        // A sale without lines or payments still comes back as a row, so it counts towards
        // salesCount and is settled too.
        figures.counted.push_back(q.field(QStringLiteral("编号")).asInteger());
        sales += q.field(QStringLiteral("付款额")).asNumber();
        received += q.field(QStringLiteral("收款额")).asNumber();
    }
    figures.salesTotal = money::currency(sales);
    figures.receivedTotal = money::currency(received);
    figures.salesCount = int(figures.counted.size());
}

// A figure as the question and the receipt say it: no one paid a sum of
// lines at four-decimal prices to the ten-thousandth, so it is said to the
// fen (money's two-decimal rule) in its shortest form.
QString toFen(double amount) { return money::formatCurrency(money::roundTwoDecimals(amount)); }

void exec(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

}  // namespace

ShiftFigures countShift(const QString& connStr, const QString& operatorName) {
    ShiftFigures figures;
    figures.shiftStart = openShiftStart(connStr, operatorName);
    if (figures.shiftStart.isEmpty()) return figures;
    db::Query q(connStr);
    q.setSql(kSalesFigures);
    q.bind(QStringLiteral("op"), operatorName);
    addFigures(q, figures);
    return figures;
}

std::optional<Settlement> settleShift(const QString& connStr, const QString& operatorName,
                                      const std::vector<qint64>& counted, const QDateTime& now) {
    // Opened before the first read, so that the shift, the figures and the marks belong to one
    // transaction; commit() comes last, after every write.
    db::Transaction transaction(connStr);
    Settlement settlement;
    // Milliseconds are dropped, 18:05:09.730 becoming 18:05:09, so the end returned for the
    // receipt equals the one stored through kStamp.
    settlement.end = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    ShiftFigures& figures = settlement.figures;
    figures.shiftStart = openShiftStart(connStr, operatorName);
    if (figures.shiftStart.isEmpty()) return std::nullopt;
    const QString ids = idList(counted);
    db::Query q(connStr);
    // The figures are read again, not taken from the count: with 3, 7 and 9 counted and 7 settled
    // meanwhile, just 3 and 9 are summed and end up in figures.counted.
    q.setSql(kSalesFigures + kCountedOnly);
    q.bind(QStringLiteral("op"), operatorName);
    q.bind(QStringLiteral("ids"), ids);
    addFigures(q, figures);
    const QString end = settlement.end.toString(kStamp);
    // Has to follow openShiftStart, which finds only rows whose 下班时间 is still null.
    exec(connStr, QStringLiteral("update 上班表 set 下班时间=:end where 操作员=:op and 下班时间 is null"),
         {{QStringLiteral("end"), end}, {QStringLiteral("op"), operatorName}});
    exec(connStr,
         QStringLiteral("insert into 结算表(时间,结算员,起时,止时,收费次数,总额) "
                        "values(:day,:op,:start,:end,:count,:received)"),
         {{QStringLiteral("day"), settlement.end.date().toString(Qt::ISODate)},
          {QStringLiteral("op"), operatorName},
          {QStringLiteral("start"), figures.shiftStart},
          {QStringLiteral("end"), end},
          {QStringLiteral("count"), figures.salesCount},
          {QStringLiteral("received"), figures.receivedTotal}});
    shell::AddLog(connStr, operatorName, QStringLiteral("下班登记"));
    // Marks figures.counted, not the ids passed in, so the sales marked are those summed above. It
    // must come after addFigures, whose statement skips sales already settled.
    exec(connStr,
         QStringLiteral("update 销售记录表 set 已结算=-1 where 操作员=:op and 有效=-1 and 已结算=0 "
                        "and 编号 in (select cast(value as integer) from json_each(:ids))"),
         {{QStringLiteral("op"), operatorName}, {QStringLiteral("ids"), idList(figures.counted)}});
    transaction.commit();
    return settlement;
}

QByteArray settlementReceipt(const QString& operatorName, const Settlement& settlement) {
    QByteArray out;
    const auto line = [&out](const QString& text) { out += text::toGbk(text) + QByteArray("\r\n"); };
    const QString blank = QStringLiteral("  ");
    line(blank);
    line(QStringLiteral("下班结算小票"));
    line(blank);
    line(QStringLiteral("结算时间：") + settlement.end.date().toString(Qt::ISODate));
    line(QStringLiteral("结 算 员：") + operatorName);
    line(QStringLiteral("上班时间：") + settlement.figures.shiftStart);
    line(QStringLiteral("下班时间：") + os::formatDateTime(settlement.end));
    line(QStringLiteral("总    额：") + toFen(settlement.figures.receivedTotal));
    line(QStringLiteral("实收总额：  "));
    line(QStringLiteral("签    名：  "));
    for (int i = 0; i < 3; ++i) line(blank);
    return out;
}

QString shiftEndQuestion(const ShiftFigures& figures) {
    return QStringLiteral("确定现在下班登记吗？软件将保存下班时间并登记。\n上班时间为：") + figures.shiftStart +
           QStringLiteral("\n本次当班销售总额为：") + toFen(figures.salesTotal) +
           QStringLiteral("元,收款总额:") + toFen(figures.receivedTotal) +
           QStringLiteral("元，单数：") + QString::number(figures.salesCount) + QStringLiteral("单");
}

void readSettledLines(const QString& connStr, const std::vector<qint64>& counted, ui::MemTable& lines) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 销售记录表.*, 销售记录明细表.* from 销售记录表 left join 销售记录明细表 "
                            "on 销售记录表.单号=销售记录明细表.单号 "
                            "where 销售记录表.编号 in (select cast(value as integer) from json_each(:ids)) "
                            "order by 销售记录表.编号, 销售记录明细表.编号"));
    q.bind(QStringLiteral("ids"), idList(counted));
    q.open();
    std::vector<ui::MemField> fields;
    std::vector<int> columns;
    // The first column of a name wins, and the sale's columns are selected first, so 编号 and 单号 are
    // the sale's. Names A, B, A, C give the fields A, B, C and the columns 0, 1, 3.
    for (int c = 0; c < q.fieldCount(); ++c) {
        const QString& name = q.fieldNames().at(c);
        if (std::any_of(fields.begin(), fields.end(), [&](const ui::MemField& f) { return f.name == name; }))
            continue;
        // Amounts and quantities stay numbers: the template computes with them.
        bool number = false;
        // The type is judged by the values: one number in any row makes the column numeric, so
        // nulls in the first rows don't turn it into text. Without a single number, or without
        // rows, it is text.
        for (int r = 0; r < q.recordCount() && !number; ++r) {
            const int type = q.value(r, c).typeId();
            number = type == QMetaType::Double || type == QMetaType::LongLong;
        }
        fields.push_back({name, number ? ui::FieldType::Number : ui::FieldType::Text});
        columns.push_back(c);
    }
    lines.setFields(fields);
    // Starts where open() left the cursor, as the type scan above reads by row index and doesn't
    // step through the query.
    for (; !q.eof(); q.next()) {
        lines.append();
        for (size_t f = 0; f < fields.size(); ++f) lines.setValue(fields[f].name, q.field(columns[f]).value());
        lines.post();
    }
}

}  // namespace cashier
