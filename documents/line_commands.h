#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

// Commands of a document's line grid that the sales and purchase documents
// share.
namespace documents {

// Opens the product file on the product `code` and shows its record.
void showProductRecord(const QString& connStr, const QString& code);

// Shows the rows of `sql` (its values bound from `params`) in the shared
// result window under `title`.
void showQueryResult(const QString& title, const QString& sql, const QVariantMap& params);

// 分摊: asks for the subtotal a line should come to; `spread` charges the
// current line so and returns false when its quantity is 0. A text that is
// no number, or a line of quantity 0, is refused with a message.
void askSpreadSubtotal(const std::function<bool(double subtotal)>& spread);

}  // namespace documents
