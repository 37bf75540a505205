#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The product file's batch commands without the screen: the changes of the
// listed products and of whole tables. Each change is one transaction, so a
// failure leaves every row as it was. Functions throw db::DbError.
namespace products::batch {

// The commands the command box offers, in order, separators included.
QStringList commandList();

// A listed product: its row id and code, and its cost as listed.
struct Listed {
    qint64 id = 0;
    QString code;
    double cost = 0;
};

// After each product: the 1-based number done and how many there are.
using Progress = std::function<void(int done, int total)>;

// The prices of a product as stored.
struct Prices {
    double jinjia = 0, danjia = 0, pifajia = 0, huiyuanjia = 0;
};
// What one price column becomes; nothing leaves it as it is.
using PriceRule = std::function<std::optional<double>(const Prices&)>;

// 商品表 columns the row commands may set.
enum class Column { Danjia, Pifajia, Huiyuanjia, Jinjia, StockMin, Discount };

// Sets `column` of each listed product to what `rule` makes of its prices
// as stored now.
void changeListed(const QString& connStr, const std::vector<Listed>& listed, Column column, const PriceRule& rule,
                  const Progress& progress = {});

// The colour, size and batch of the listed products' SKU rows and of every
// document line of theirs become one blank each.
void blankSkuValues(const QString& connStr, const std::vector<Listed>& listed, const Progress& progress = {});
// The barcode of the listed products' SKU rows and document lines becomes
// the product code.
void barcodesToCode(const QString& connStr, const std::vector<Listed>& listed, const Progress& progress = {});
// Each listed product's listed cost becomes its cost and the cost of its
// sales, transfer, stocktake and assembly lines. Purchase lines keep their
// prices: they are what was paid, and supplier balances are summed from them.
void adoptListedCost(const QString& connStr, const std::vector<Listed>& listed, const Progress& progress = {});

// The whole-table commands: one statement each, values bound.
enum class Whole {
    MemberPriceIsPrice,      // 会员价 = 单价
    WholesalePriceIsPrice,   // 批发价 = 单价
    DiscountOne,             // 默认折扣 = 1
    DiscountTo,              // 默认折扣 = value
    StockMaxTo,              // 库存上限 = value
    StockMinTo,              // 库存下限 = value
    CommissionZero,          // 提成率 = 0
    OpeningQuantityZero,     // 颜色尺码表.期初数量 = 0
    NoSpecialPrice,          // 特价 = 0
};
void changeAll(const QString& connStr, Whole command, double value = 0);

}  // namespace products::batch
