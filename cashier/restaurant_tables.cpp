/*
 * Reads table names from a text list, finds out from the sales records which tables are occupied,
 * words each one's grid cell and marks tables as left. A table counts as occupied while a sale
 * with 有效=-1 and 已离开=0 carries its name in 摘要, and setting 已离开 to -1 frees it. Nothing is
 * remembered between calls, so a caller sees a change only by asking for the states again.
 */
#include "cashier/restaurant_tables.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/files/line_file.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "shell/oplog.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace cashier {
namespace {

// Whole minutes a table may be seated before its time shows red.
constexpr qint64 kLateMinutes = 120;

// Lets a whole list travel as one bound parameter that json_each unpacks, so the SQL text is the
// same for any number of names. An empty list becomes [] and matches no sale.
QString jsonList(const QStringList& names) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

// Counted in GBK bytes, where a Chinese character takes two: 12号 needs four and does not fit.
bool fits(const QString& name) {
    return text::toGbk(name).size() <= kTableNameBytes;
}

// 摘要 compares without regard to ASCII letter case, as the engine does.
QString tableKey(const QString& name) {
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() < 128) c = c.toLower();
    return key;
}

}  // namespace

FloorTables readFloor(const QString& path, QChar floor) {
    FloorTables tables;
    for (const QString& line : files::readGbkLines(path)) {
        // The empty test must come first, because front() may not be called on an empty string.
        if (line.isEmpty() || line.front() != floor) continue;
        // Length is tested before the grid limit, so an overlong name is reported even when the
        // grid is already full. The grid holds 8 × 5 = 40 names.
        if (!fits(line))
            tables.tooLong << line;
        else if (tables.names.size() < kFloorRows * kFloorColumns)
            tables.names << line;
    }
    return tables;
}

QStringList readTableNames(const QString& path) {
    QStringList names;
    // Unlike readFloor, this sets no grid limit and drops overlong names without reporting them.
    for (const QString& line : files::readGbkLines(path))
        if (!line.isEmpty() && QStringLiteral("123").contains(line.front()) && fits(line)) names << line;
    return names;
}

std::vector<TableState> tableStates(const QString& connStr, const QStringList& names, const QDateTime& now) {
    // One row per occupied table: the earliest time among its open sales and
    // the quantities of their lines. The literal 有效 and 已离开 let the
    // engine find the open sales by name in their partial index.
    db::Query q(connStr);
    // The inner sum adds the lines of one sale and the outer one adds the sales of a table: two
    // open sales with quantities 2 and 3 give 5.
    q.setSql(QStringLiteral(
        "select h.摘要 as 桌号, min(h.时间) as 时间,"
        " sum((select sum(d.数量) from 销售记录明细表 d where d.单号=h.单号)) as 人数"
        " from 销售记录表 h where h.有效=-1 and h.已离开=0 and h.摘要 in (select value from json_each(:names))"
        " group by h.摘要"));
    q.bind(QStringLiteral("names"), jsonList(names));
    q.open();
    struct Seated {
        QDateTime since;
        double persons;
    };
    QHash<QString, Seated> seated;
    for (; !q.eof(); q.next())
        seated.insert(tableKey(q.field(QStringLiteral("桌号")).asString()),
                      {q.field(QStringLiteral("时间")).asDateTime(), q.field(QStringLiteral("人数")).asNumber()});
    std::vector<TableState> states;
    states.reserve(size_t(names.size()));
    for (const QString& name : names) {
        TableState table;
        table.name = name;
        const auto it = seated.constFind(tableKey(name));
        // A table without a match keeps the defaults of TableState and so shows as free. Lateness
        // uses whole minutes: 120 minutes 59 seconds divides down to 120 and is not late, 121
        // minutes is.
        if (it != seated.cend()) {
            table.occupied = true;
            table.persons = it->persons;
            table.since = it->since.isValid() ? it->since.time().toString(QStringLiteral("HH:mm:ss"))
                                              : QStringLiteral("00:00:00");
            // A sale without a time has been seated since ever.
            table.late = !it->since.isValid() || it->since.secsTo(now) / 60 > kLateMinutes;
        }
        states.push_back(table);
    }
    return states;
}

QString tableCellText(const TableState& table) {
    if (!table.occupied) return table.name + QStringLiteral("\n空闲中");
    const QString time = table.late ? QStringLiteral("<font color=\"#FF0000\">") + table.since + QStringLiteral("</font>")
                                    : table.since;
    return table.name + QStringLiteral("\n人数：") + money::formatCurrency(table.persons) + u'\n' + time;
}

int markTableLeft(const QString& connStr, const QString& name) {
    db::Query q(connStr);
    // The 已离开=0 condition makes a repeated call change nothing and return 0.
    q.setSql(QStringLiteral("update 销售记录表 set 已离开=-1 where 摘要=:name and 有效=-1 and 已离开=0"));
    q.bind(QStringLiteral("name"), name);
    return q.exec();
}

int markAllTablesLeft(const QString& connStr, const QString& operatorName, const QStringList& names) {
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 销售记录表 set 已离开=-1 where 有效=-1 and 已离开=0 "
                            "and 摘要 in (select value from json_each(:names))"));
    q.bind(QStringLiteral("names"), jsonList(names));
    const int changed = q.exec();
    // The log entry is written even when no row changed. Commit comes after it, so an error in
    // either statement leaves before the commit.
    shell::AddLog(connStr, operatorName, QStringLiteral("Kessup,一键清场"));
    transaction.commit();
    return changed;
}

}  // namespace cashier
