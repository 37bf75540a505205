#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The status changes and repairs of saved sales documents that the list's
// menu runs without opening them. Each runs in one transaction (a failure
// leaves every row as it was) and throws db::DbError.
namespace sales {

// Unposts the document and removes its payments: the ledger rows of
// `customerName` written with it or paying it. Header and lines stay.
// Returns the headers changed (0 for a blank number or a document gone).
int makeSalesInvalid(const QString& connStr, const QString& number, const QString& customerName);

// What the check of the sales lines repaired.
struct SalesLineCheck {
    int codes = 0;          // rows whose customer code "0" took the code of the customer's name
    QStringList documents;  // numbers of the lines that had no header and got one
};

// Customer codes "0" take the code of the first partner of the same name
// (rows without such a partner keep theirs); every document number that
// lines carry without a header gets one from its first line: customer,
// salesman, warehouse, account and date of the line, posted, nothing paid,
// 备注 "销售单", the price type `priceCaption`, 时间 `now`.
SalesLineCheck checkSalesLines(const QString& connStr, const QString& priceCaption, const QDateTime& now);

}  // namespace sales
