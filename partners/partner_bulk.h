#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Changes to many partners at once, as the partner list's bulk menu makes
// them. Each change is one transaction: it happens for every listed partner
// or, when the engine fails part-way, for none. All throw db::DbError.
namespace partners {

struct ListedPartner {
    QString code, name;
};

void setListedMemberDiscount(const QString& connStr, const QList<ListedPartner>& rows, double discount);
void setListedPriceType(const QString& connStr, const QList<ListedPartner>& rows, const QString& priceType);
// The search code of each partner's name, lower-cased. `progress` hears the
// number of rows done after each row.
void setListedMnemonics(const QString& connStr, const QList<ListedPartner>& rows,
                        const std::function<void(int done)>& progress);

// Who writes the correcting ledger rows, from where and when.
struct LedgerStamp {
    QString operatorName, warehouse;
    QString date;  // yyyy-MM-dd
};

// One correcting ledger row per listed customer, bringing its balance (as
// customerBalanceByName reads it) or its raw points (customerRawPoints) to
// zero; partners already at zero get no row. Returns the rows written.
int clearListedBalances(const QString& connStr, const QList<ListedPartner>& rows, const LedgerStamp& stamp);
int clearListedPoints(const QString& connStr, const QList<ListedPartner>& rows, const LedgerStamp& stamp);

// The opening balance or points of every partner, suppliers included.
void clearAllOpeningBalances(const QString& connStr);
void clearAllOpeningPoints(const QString& connStr);

// Stamps `code` onto the documents and ledger rows that carry the partner's
// `name`, so rows recorded under an old code count for it again.
void restampCustomerCode(const QString& connStr, const QString& code, const QString& name);
void restampSupplierCode(const QString& connStr, const QString& code, const QString& name);

// The values that are not blank after trimming, as stored, joined by
// `separator`.
QString joinNonBlank(const QStringList& values, const QString& separator, bool trimmed);

}  // namespace partners
