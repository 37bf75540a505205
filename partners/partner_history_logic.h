#pragma once
#include "partners/partner_list_logic.h"
#include <QDate>
#include <QString>

// What a partner bought and returned, and its after-sales records: the
// statements of the partner record's history tabs, every value bound.
namespace partners {

// The ten products the partner bought most, and its last thirty lines
// (unposted lines and returns included).
BoundSql favouriteProductsStatement(const QString& code);
BoundSql lastLinesStatement(const QString& code);

// The posted sales lines of a period, both dates included, per document
// and line; with `withCost` also the cost and profit. `totals` sums the
// quantity per product instead.
BoundSql salesHistoryStatement(const QString& code, QDate from, QDate to, bool withCost, bool totals);

// The returns of a period, both dates included: with `lines` every line of
// a negative quantity; otherwise one row per document whose lines sum to a
// negative quantity, with 件数 and 本次总额 (the lines' total less the
// document's discount) summed from its lines. Unposted ones count too.
BoundSql returnsStatement(const QString& code, QDate from, QDate to, bool lines);

// The partner's after-sales records.
BoundSql afterSalesStatement(const QString& code);

// One after-sales record as entered. `advanceDays` blank means 0.
struct AfterSalesEntry {
    QDate serviceDate;
    QString content, result, documentNo, salesperson, advanceDays;
};

// The first thing the entry lacks, as its message.
std::optional<QString> afterSalesRefusal(const AfterSalesEntry& e);

// Each throws db::DbError and changes nothing then.
void addAfterSales(const QString& connStr, const AfterSalesEntry& e, const QString& operatorName,
                   const QString& partnerName, const QString& code);
int deleteAfterSales(const QString& connStr, qint64 id);
// Silences the reminders of one record, or of all the partner's records.
int silenceAfterSales(const QString& connStr, qint64 id);
int silenceAllAfterSales(const QString& connStr, const QString& code);

}  // namespace partners
