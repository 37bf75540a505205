#pragma once
#include <QDate>
#include <QString>
#include <functional>

// Document numbers: a document window reserves its number by a header row
// holding only date, number and operator, with the table's marker column
// empty; saving fills the row. Master codes: the next free code of a
// partner, asset or product table.
namespace shell {

struct SettingsState;

// Who draws, and the settings that shape numbers and codes.
struct Numbering {
    QString connStr;       // the shared query's connection; empty before the first login
    QString operatorName;  // CurUserName
    QString employeeNo;    // CurUserEmpNo, as stored
    QString danhaoDigits;  // DanhaoDigits
    bool withDate = false; // DanhaoWithDate
    QString codeBase;      // CodeBase
    QString codeDigits;    // CodeDigits
};

Numbering numberingFor(const QString& connStr, const SettingsState& settings,
                       const QString& operatorName, const QString& employeeNo);

// Releases the operator's unfilled reservations in one header table.
// Errors go to the debug log: releasing never stops the operator's work.
// Without a connection (before the first login) it does nothing.
void ClearEmptyDan(const QString& connStr, const QString& operatorName, const QString& table,
                   const QString& markerColumn);

// A number drawn, and what the operator is to be told about the draw (empty
// when all went well).
struct DrawnNumber {
    QString number;
    QString notice;
};

// Draws the next document number of a header table for `date` and reserves
// it. The number is the table's prefix, the employee number, the date as
// yymmdd when numbers carry it, and the row count of the table (of that
// date) + 1 with at least DanhaoDigits digits, raised until no row holds
// it. Release, draw and reservation are one transaction, so two draws never
// hand out one number and a failure leaves no half-drawn one.
// Errors go to the debug log; the number is then the one composed so far
// and there is no reservation, which the save's claim finds. When another
// program held the database past the wait, the notice says so and the
// number is still composed (reading never waits for a writer): a draw
// returns an empty number only when the database cannot be read at all.
DrawnNumber drawNumber(const Numbering& n, const QString& table, QDate date, const QString& markerColumn,
                       const QString& dateColumn);

// The next free number of a header table for `date`, unreserved: the
// count of its rows (of that date) + 1 with at least DanhaoDigits digits,
// raised until no row holds it. A save that writes its header itself calls
// it inside its transaction, which holds the write lock until the row is
// written, and so needs no reservation and releases none of the
// operator's. Throws DbError.
QString nextFreeNumber(const Numbering& n, const QString& table, QDate date, const QString& dateColumn);

// The save-time check, made inside the save's own transaction: that holds
// the write lock, so no draw of another window or program can come between
// the check and the save. Marks the unfilled reservation of `number` as this
// save's (its marker column 0 until the save fills the row). True when
// exactly one such row was there. False when the number is gone (released,
// or taken by another save): the caller leaves its transaction without
// committing and calls redrawTakenNumber. Throws DbError, also when no
// transaction is open.
bool claimReservation(const QString& connStr, const QString& table, const QString& number,
                      const QString& markerColumn);

// Whether a save filled the reservation of `number` (its marker column
// set): after a save whose commit lost its answer, whether it took. Read in
// the writers' turn, so that a commit still finishing is waited for.
bool reservationFilled(const QString& connStr, const QString& table, const QString& number,
                       const QString& markerColumn);

// What a save that found its number gone tells the operator before it draws
// a fresh one (after rolling back: a fresh number must not be rolled back
// with a save that did not happen); the operator then saves again.
inline const QString kNumberTaken = QStringLiteral("此单号已被使用，点击[确认]将重新获取单号。");

// Reserves a number the operator typed, after releasing his unfilled
// reservations in the table. A number some row already holds is refused:
// the result is the text to show, and the previous reservation stays. Empty
// when reserved, or when the database failed (logged; the save's claim then
// draws a fresh number).
QString reserveTypedNumber(const Numbering& n, const QString& table, const QString& number,
                           QDate date, const QString& markerColumn, const QString& dateColumn);

// The next free code of a master table: count(countColumn) + CodeBase with
// at least `digits` digits, raised until no row's keyColumn holds it.
// Errors (a CodeBase or digits that is no whole number, a failing query)
// are thrown as DbError for the calling window to show.
QString GetNewBianhao(const Numbering& n, const QString& table, const QString& countColumn,
                      const QString& keyColumn, const QString& digits);

// The first code from `start` on, with at least `digits` digits, that no
// row's keyColumn holds and `handedOut` (codes given to rows not saved yet)
// does not claim. Windows that hand out many codes before saving any use it
// so that no two rows get one code. Errors are thrown as DbError.
QString firstFreeCode(const Numbering& n, const QString& table, const QString& keyColumn, qint64 start,
                      const QString& digits, const std::function<bool(const QString&)>& handedOut = {});

// The code of a new product: `prefix` (the category's code) and the count of
// the category's products (of all products when the prefix is empty) +
// CodeBase with at least CodeDigits digits, raised until free. After 301
// raises it gives up and returns the last code, unchecked, with `gaveUp`.
// Errors are thrown as DbError.
struct ProductCode {
    QString code;
    bool gaveUp = false;
};
ProductCode productCode(const Numbering& n, const QString& table, const QString& prefix, const QString& keyColumn,
                        const QString& category);
inline const QString kNoFreeProductCode =
    QStringLiteral("生成唯一商品编号失败，建议修改【基础设置】里面的商品编号位数和商品编号基数");

}  // namespace shell
