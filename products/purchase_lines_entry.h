#pragma once
#include "platform/ui/entry_point.h"
#include "products/line_product.h"
#include <QString>
#include <optional>
#include <span>

// Lines for the new purchase document, from the windows that buy what they
// show: the stock view, the sales document and the new-product window.
// Purchasing offers it when it registers its windows; it is declared here,
// the lowest of its callers, so that no include runs upward.
namespace products {

// A product bought: the quantity, and the cost paid as both listed and
// actual cost. A price left out is an empty cell the purchase line rules
// fill as for a typed line.
struct PurchaseLine {
    LineProduct product;
    std::optional<double> quantity;
    std::optional<double> cost;
    std::optional<double> price, wholesalePrice, memberPrice;  // 单价, 批发价, 会员价
};

// Brings up the new purchase document, sets its warehouse to `warehouse`
// unless none is given, and appends `lines` in order through the document's
// line rules. Returns how many lines the rules refused; nothing when there
// is no purchase document (the missing window was said).
inline ui::EntryPoint<std::optional<int>(const std::optional<QString>& warehouse, std::span<const PurchaseLine> lines)>
    appendPurchaseLines{"TJinHuoDan"};

}  // namespace products
