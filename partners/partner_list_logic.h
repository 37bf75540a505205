#pragma once
#include <QString>
#include <QVariantHash>
#include <limits>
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

// Opens `q` on the statement with its parameters bound, reading its first
// `rows` rows (db::Query::openFirst). Throws db::DbError.
void openBound(db::Query& q, const BoundSql& statement, int rows = std::numeric_limits<int>::max());

// True when the (trimmed) type box asks for the suppliers.
bool isSupplierType(const QString& type);

// The columns the list's footer sums.
inline constexpr const char* kSummedColumns[] = {"期初积分", "期初余额", "往来余额"};

// The list statement, and beside it, bound with the same values, the
// statements of its record count and of its footer's sums (期初积分,
// 期初余额, 往来余额, each row's figure at currency scale as the list reads
// it), so that a long list can show its first screen before its last row
// is read.
struct PartnerListStatements {
    BoundSql rows;
    QString countSql;
    QString sumsSql;
};

// The list statements: every box a substring match of its column (typed %
// and _ taken literally), the discount an equal number. With `withBalances`
// (ignored for the suppliers) each row carries its balance in 往来余额,
// otherwise 往来余额 is 0. The refusal to show when the discount box holds
// no number.
std::variant<PartnerListStatements, QString> partnerListStatement(const PartnerFilters& f, bool withBalances);

// How many documents, lines and ledger rows still carry a partner's code.
// Throws db::DbError.
int partnerRecordCount(const QString& connStr, const QString& code);

// Deletes every 客户表 row of the code, in one transaction; returns how many
// went. Throws db::DbError; nothing is deleted then.
int deletePartner(const QString& connStr, const QString& code);

}  // namespace partners
