#pragma once
#include <QString>
#include <QVariantHash>
#include <optional>
#include <variant>

namespace db {
class Query;
}

// The partner list's screen-free rules: the statement its filter boxes make,
// and the deletion of a partner.
namespace partners {

// The filter boxes as typed. An empty (blank) box sets no condition, except
// the type: empty lists everyone but the suppliers.
struct PartnerFilters {
    QString code, name, type, region, mnemonic, priceType, contact, phone, salesperson, discount;
};

// A statement with its bound values.
struct BoundSql {
    QString sql;
    QVariantHash params;
};

// Opens `q` on the statement with its parameters bound. Throws db::DbError.
void openBound(db::Query& q, const BoundSql& statement);

// True when the (trimmed) type box asks for the suppliers.
bool isSupplierType(const QString& type);

// The list statement: every box a substring match of its column (typed %
// and _ taken literally), the discount an equal number. With `withBalances`
// (ignored for the suppliers) each row carries its balance in 往来余额,
// otherwise 往来余额 is 0. The refusal to show when the discount box holds
// no number.
std::variant<BoundSql, QString> partnerListStatement(const PartnerFilters& f, bool withBalances);

// How many documents, lines and ledger rows still carry a partner's code.
// Throws db::DbError.
int partnerRecordCount(const QString& connStr, const QString& code);

// Deletes every 客户表 row of the code, in one transaction; returns how many
// went. Throws db::DbError; nothing is deleted then.
int deletePartner(const QString& connStr, const QString& code);

}  // namespace partners
