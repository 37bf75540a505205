#pragma once
#include "cashier/sale_commit.h"
#include "cashier/sale_list.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// Held sales without a window. A held sale is the sale's header saved
// unposted (有效 0) and marked "Kessup挂单" in 备注, with its lines unposted
// beside it, so no stock, balance or points count it. Its lines stay stored
// until the sale is committed or held again, when they are replaced in the
// same transaction: a till that stops meanwhile loses no held sale. The
// list, the count and the deletes reach only the operator's own holds made
// at the till, never a sales document saved unposted in the back office.
// Every function throws db::DbError.
namespace cashier {

// What stops a hold of `sale` before anything is written: the warnings for
// lines sold below cost (the hold goes on) and the refusal of an empty
// sale, of a text too long for its column, as the commit names it, or of
// the first line with an empty required field.
SaleCheck checkHold(const TillSale& sale, const ui::MemTable& lines);

enum class HoldResult {
    Held,
    // The reservation (or the held sale's own header) is gone; nothing was
    // written. The window reserves a new number and the operator holds again.
    NumberTaken,
};
// Saves `sale` as held under its number in one transaction: the header
// (the reservation, or the held sale's own header when it was read back),
// its stored lines replaced by `lines`, and the log row.
HoldResult holdSale(const QString& connStr, const QString& operatorName, const TillSale& sale,
                    const ui::MemTable& lines);

// The operator's held sales that hold a line of positive quantity: the
// count the counter shows after every sale.
int heldSaleCount(const QString& connStr, const QString& operatorName);

// Opens `q` on the operator's held sales, newest first, each with its
// 本次总额 and 件数 (empty when it has no lines).
void listHeldSales(db::Query& q, const QString& connStr, const QString& operatorName);

// A held sale as stored: its header's row and its line rows in 编号 order.
struct HeldSale {
    QVariantMap header;
    std::vector<QVariantMap> lines;
};
// The operator's held sale `number`; none when it is no longer held.
std::optional<HeldSale> readHeldSale(const QString& connStr, const QString& operatorName, const QString& number);

// The customer a held sale is sold to when read back: the customer as it
// stands now (balance, points, password), at the held sale's price type and
// uniform discount; the held header's own values when it is gone.
SaleCustomer heldSaleCustomer(const QString& connStr, const QVariantMap& header, double pointsRate);

// Puts the held sale back into `sale` exactly as it was held: its customer
// and lines, none re-priced, a special-price line keeping its price and
// earning no points, a scale label's line paid as its label reads. `sale`
// was cleared before.
void restoreHeldSale(SaleList& sale, const HeldSale& held, const SaleCustomer& customer);

// Deletes the operator's held sale `number` (header and lines) with its log
// row, in one transaction; false when it was no longer held.
bool deleteHeldSale(const QString& connStr, const QString& operatorName, const QString& number);
// Deletes every held sale of the operator, each logged, and the log row of
// the clearing, in one transaction; gives their numbers.
QStringList clearHeldSales(const QString& connStr, const QString& operatorName);

}  // namespace cashier
