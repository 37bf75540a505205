#pragma once
#include "cashier/sale_list.h"
#include "partners/partner_add_logic.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Query;
}

// The till's customers without a window: the search of the selection
// window, the customer a chosen row gives the sale (with its balance and
// points from the partners' statements), and the new customer made at the
// counter. Every value is bound; a search text's wildcards are literal.
// Every function throws db::DbError.
namespace cashier {

// Opens `q` on the customers (never suppliers) whose code, name, contact,
// phone, note or search code holds `keyword` (trimmed; empty: all), by code.
void searchTillCustomers(db::Query& q, const QString& connStr, const QString& keyword);
// Opens `q` on the customers of one type ("所有客户": all), by region.
void customersOfType(db::Query& q, const QString& connStr, const QString& type);
extern const QString kAllCustomers;  // "所有客户"
// The customer types of the dropdown list, in table order, without "供应商".
QStringList tillCustomerTypes(const QString& connStr);

// The sale's customer for a row of 客户表, its balance and its points
// (scaled by `pointsRate`) read as they stand now.
SaleCustomer customerOfRow(const QString& connStr, const QVariantMap& row, double pointsRate);

// What the customer's balance asks of the cashier, when it has credit.
extern const QString kPrepaidBalanceHint;

// The first free code of a new customer: the count of partner rows + 1,
// with at least `digits` digits ("3" when empty), raised until free.
QString nextCustomerCode(const QString& connStr, const QString& digits);

// Why the customer cannot be saved, in the order the person corrects it,
// and which box to go back to ("code" or "name"); nothing when it may be. A
// text longer than its column holds is named with its limit: the code, the
// name and the contact by the narrowest column a sale writes them to
// (customerTextTooLong), so that the till can sell to every customer it
// makes.
struct CustomerRefusal {
    QString message;
    QString box;
};
std::optional<CustomerRefusal> newCustomerRefusal(const QString& connStr, const partners::NewPartner& p);
// Saves it, logged as "Kessup新增客户" by `operatorName`.
void saveNewCustomer(const QString& connStr, const partners::NewPartner& p, const QString& operatorName,
                     QDate today);

}  // namespace cashier
