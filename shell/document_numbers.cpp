#include "shell/document_numbers.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/os/debug_log.h"
#include "shell/settings.h"

namespace shell {

namespace {

struct Prefix {
    const char* table;
    const char* prefix;
};

// Both ledgers number their payments "FK": a number is unique only within
// its own table.
constexpr Prefix kPrefixes[] = {
    {"销售记录表", "XS"}, {"采购明细表", "JH"}, {"客户余额明细账", "FK"},
    {"供应商余额明细账", "FK"}, {"盘点记录表", "PD"}, {"拆装记录表", "CZ"},
    {"调拨表", "DB"}, {"临时收支表", "SZ"},
};

// Prefix, employee number and date part of a table's numbers. A table
// without a prefix gets no employee number either.
QString numberHead(const Numbering& n, const QString& table, QDate date) {
    QString head;
    for (const Prefix& p : kPrefixes)
        if (table == QString::fromUtf8(p.table)) head = QString::fromUtf8(p.prefix) + n.employeeNo;
    if (n.withDate) head += date.toString(QStringLiteral("yyMMdd"));
    return head;
}

qint64 wholeNumber(const QString& text, const QString& complaint) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) throw db::DbError(complaint.arg(text));
    return value;
}

int digitsOf(const QString& text) {
    return int(wholeNumber(text, QStringLiteral("编号位数“%1”不是整数。")));
}

qint64 codeBaseOf(const Numbering& n) {
    return wholeNumber(n.codeBase,
                       QStringLiteral("商品编号基数“%1”不是整数，请进入【基础设置】修改。"));
}

// At least `digits` digits, zero-padded after the sign; a longer number is
// written in full.
QString padded(qint64 value, int digits) {
    const QString d = QString::number(value < 0 ? -value : value).rightJustified(digits, u'0');
    return value < 0 ? u'-' + d : d;
}

qint64 scalarInteger(const QString& connStr, const QString& sql,
                     const QVariantHash& params = {}) {
    return db::Query::scalar(connStr, sql, params).asInteger();
}

bool anyRow(const QString& connStr, const QString& sql, const QString& value) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("v"), value);
    q.open();
    return !q.eof();
}

QString numberTakenSql(const QString& table) {
    return QStringLiteral("select 编号 from %1 where 单号=:v").arg(table);
}

QString codeTakenSql(const QString& table, const QString& keyColumn) {
    return QStringLiteral("select %2 from %1 where %2=:v").arg(table, keyColumn);
}

void reserve(const Numbering& n, const QString& table, const QString& number, QDate date,
             const QString& dateColumn) {
    db::Query q(n.connStr);
    q.setSql(QStringLiteral("insert into %1(%2,单号,操作员) values(:d,:n,:op)").arg(table, dateColumn));
    q.bind(QStringLiteral("d"), date);
    q.bind(QStringLiteral("n"), number);
    q.bind(QStringLiteral("op"), n.operatorName);
    q.exec();
}

}  // namespace

QString nextFreeNumber(const Numbering& n, const QString& table, QDate date,
                      const QString& dateColumn) {
    // 编号 is the key of every numbered table, never NULL: count(*) is
    // its count and lets the engine count the smallest index.
    // The rows of the date are those at its midnight, in either form.
    const QString all = QStringLiteral("select count(*) from %1").arg(table);
    const qint64 rows =
        n.withDate ? scalarInteger(n.connStr,
                                   all + QStringLiteral(" where %1>=:d and %1<=:midnight").arg(dateColumn),
                                   {{QStringLiteral("d"), date},
                                    {QStringLiteral("midnight"), db::midnightUpperBound(date)}})
                   : scalarInteger(n.connStr, all);
    qint64 sequence = rows + 1;
    const QString head = numberHead(n, table, date);
    const int digits = digitsOf(n.danhaoDigits);
    QString number = head + padded(sequence, digits);
    const QString taken = numberTakenSql(table);
    while (anyRow(n.connStr, taken, number)) number = head + padded(++sequence, digits);
    return number;
}

Numbering numberingFor(const QString& connStr, const SettingsState& settings,
                       const QString& operatorName, const QString& employeeNo) {
    return {.connStr = connStr,
            .operatorName = operatorName,
            .employeeNo = employeeNo,
            .danhaoDigits = settings.DanhaoDigits,
            .withDate = settings.DanhaoWithDate,
            .codeBase = settings.CodeBase,
            .codeDigits = settings.CodeDigits};
}

void ClearEmptyDan(const QString& connStr, const QString& operatorName, const QString& table,
                   const QString& markerColumn) {
    if (connStr.isEmpty()) return;
    try {
        db::Query q(connStr);
        q.setSql(QStringLiteral("delete from %1 where %2 is null and 操作员=:op")
                     .arg(table, markerColumn));
        q.bind(QStringLiteral("op"), operatorName);
        q.exec();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("reservations of %1 not released: %2").arg(table, e.message()));
    }
}

DrawnNumber drawNumber(const Numbering& n, const QString& table, QDate date, const QString& markerColumn,
                       const QString& dateColumn) {
    QString number;
    QString notice;
    try {
        // BEGIN IMMEDIATE: the write lock is taken before the count, so a
        // draw in another window or program waits for this one's reservation.
        db::Transaction t(n.connStr);
        ClearEmptyDan(n.connStr, n.operatorName, table, markerColumn);
        number = nextFreeNumber(n, table, date, dateColumn);
        reserve(n, table, number, date, dateColumn);
        t.commit();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("no number drawn in %1: %2").arg(table, e.message()));
        // A busy database or a failing server has a plain Chinese text of our
        // own (what to check); the engine's text of any other failure stays
        // in the debug log.
        if (e.kind() != db::DbError::Kind::Other) notice = e.message();
        // The window still shows a number; unreserved, so the save's claim
        // finds it gone and draws again.
        if (number.isEmpty()) {
            try {
                number = nextFreeNumber(n, table, date, dateColumn);
            } catch (const db::DbError& again) {
                os::debugLog(QStringLiteral("no number composed in %1: %2").arg(table, again.message()));
            }
        }
    }
    return {number, notice};
}

bool claimReservation(const QString& connStr, const QString& table, const QString& number,
                      const QString& markerColumn) {
    if (db::Connection::shared(connStr)->transactionDepth == 0)
        throw db::DbError(QStringLiteral("A reservation is claimed inside the save's transaction."));
    db::Query q(connStr);
    q.setSql(QStringLiteral("update %1 set %2=0 where 单号=:n and %2 is null").arg(table, markerColumn));
    q.bind(QStringLiteral("n"), number);
    return q.exec() == 1;
}

bool reservationFilled(const QString& connStr, const QString& table, const QString& number,
                       const QString& markerColumn) {
    const db::Transaction turn(connStr);
    return db::Query::scalar(connStr,
                             QStringLiteral("select count(*) from %1 where 单号=:n and %2 is not null").arg(table, markerColumn),
                             {{QStringLiteral("n"), number}})
               .asInteger() > 0;
}

QString reserveTypedNumber(const Numbering& n, const QString& table, const QString& number,
                           QDate date, const QString& markerColumn, const QString& dateColumn) {
    try {
        db::Transaction t(n.connStr);
        ClearEmptyDan(n.connStr, n.operatorName, table, markerColumn);
        // Two headers with one number would mix their lines and payments.
        // Leaving without commit keeps the previous reservation.
        if (anyRow(n.connStr, numberTakenSql(table), number))
            return QStringLiteral("单号“%1”已存在，请输入其它单号。").arg(number);
        reserve(n, table, number, date, dateColumn);
        t.commit();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("typed number not reserved in %1: %2").arg(table, e.message()));
    }
    return {};
}

QString GetNewBianhao(const Numbering& n, const QString& table, const QString& countColumn,
                      const QString& keyColumn, const QString& digits) {
    const qint64 base = codeBaseOf(n);
    const int width = digitsOf(digits);
    const QString counted = QStringLiteral("select count(%2) from %1").arg(table, countColumn);
    QString code = padded(scalarInteger(n.connStr, counted) + base, width);
    // Only the text "0" is replaced: with more digits "000" stands.
    if (code == u"0") code = padded(1, width);
    const QString taken = codeTakenSql(table, keyColumn);
    while (anyRow(n.connStr, taken, code)) code = padded(code.toLongLong() + 1, width);
    return code;
}

QString firstFreeCode(const Numbering& n, const QString& table, const QString& keyColumn, qint64 start,
                      const QString& digits, const std::function<bool(const QString&)>& handedOut) {
    const int width = digitsOf(digits);
    const QString taken = codeTakenSql(table, keyColumn);
    QString code = padded(start, width);
    while ((handedOut && handedOut(code)) || anyRow(n.connStr, taken, code)) code = padded(++start, width);
    return code;
}

ProductCode productCode(const Numbering& n, const QString& table, const QString& prefix, const QString& keyColumn,
                        const QString& category) {
    const qint64 base = codeBaseOf(n);
    const int width = digitsOf(n.codeDigits);
    const QString all = QStringLiteral("select count(ID) from %1").arg(table);
    qint64 sequence =
        base + (prefix.isEmpty()
                    ? scalarInteger(n.connStr, all)
                    : scalarInteger(n.connStr, all + QStringLiteral(" where 商品类别=:c"),
                                    {{QStringLiteral("c"), category}}));
    QString code = prefix + padded(sequence, width);
    if (code == prefix + u'0') code = prefix + padded(1, width);
    const QString taken = codeTakenSql(table, keyColumn);
    for (int raises = 0; anyRow(n.connStr, taken, code);) {
        code = prefix + padded(++sequence, width);
        if (++raises == 301) return {code, true};
    }
    return {code, false};
}

}  // namespace shell
