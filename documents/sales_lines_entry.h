#pragma once
#include "platform/ui/entry_point.h"
#include "products/line_product.h"
#include <QString>
#include <optional>
#include <span>

// Lines for the new sales document from a purchase document: what was
// bought, sold on. Sales offers it when it registers its windows; it is
// declared here, below both purchasing and sales, so that neither includes
// the other.
namespace documents {

// A product sold at its retail price, carrying what it cost.
struct SalesLine {
    products::LineProduct product;
    std::optional<double> quantity;
    std::optional<double> price;  // 单价, charged as it is
    std::optional<double> wholesalePrice, memberPrice, discount;
    std::optional<double> cost;  // 进价
    QString note, note2;
};

// Brings up the new sales document, sets its warehouse to `warehouse` and
// adds `lines` after the lines it holds, with their prices as handed. False
// when there is no sales document (the missing window was said).
inline ui::EntryPoint<bool(const QString& warehouse, std::span<const SalesLine> lines)> appendSalesLines{
    "TSales_Dan"};

}  // namespace documents
