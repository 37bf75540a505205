#pragma once
#include "bench/row_insert.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <QStringList>
#include <string>
#include <vector>

struct sqlite3;

// The generator's picture of the shop while it writes it: the master rows it
// made, so that document lines copy real products and SKUs.
namespace shopgen {

// A small generator with a fixed algorithm (splitmix64), so a seed gives the
// same shop on every platform and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};

inline double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

struct Product {
    std::string code, category, name, mnemonic, guige, unit, brand, note;
    double cost = 0, price = 0, wholesale = 0, member = 0;
    bool byWeight = false;  // sold in fractions of its unit
    std::vector<int> skus;  // indexes into Shop::skus
};

struct Sku {
    int product = 0;
    std::string colour, size, barcode, batch;
};

struct Person {
    std::string code, name;
};

// Warehouses by role; the first is the delivered one.
inline const std::string kMainStore = "总仓库";
inline const std::string kShopA = "一号门店";
inline const std::string kShopB = "二号门店";

inline constexpr int kDays = 1827;  // 2020-01-01 .. 2024-12-31

// The cash and bank accounts, the delivered 现金 first.
inline const std::vector<std::string> kAccounts = {"现金", "工商银行", "建设银行", "支付宝", "微信"};
// The account a sale is paid into: mostly cash, then the phone wallets.
inline const std::string& salesAccount(Rng& rng) {
    const double u = rng.unit();
    return kAccounts[u < 0.7 ? 0 : u < 0.85 ? 4 : u < 0.95 ? 3 : 1];
}
// The account a purchase is paid from: mostly the bank.
inline const std::string& purchaseAccount(Rng& rng) {
    const double u = rng.unit();
    return kAccounts[u < 0.6 ? 1 : u < 0.9 ? 0 : 2];
}

struct Shop {
    sqlite3* db = nullptr;
    Rng rng{1};
    std::vector<Product> products;
    std::vector<int> popularity;  // product indexes, best sellers first
    std::vector<Sku> skus;
    std::vector<Person> customers, suppliers;
    std::vector<std::string> days;  // "yyyy-MM-dd" of each day
    int salesSequence = 0;          // the last sales document number drawn

    // A product as sales pick them: a few sell often, most rarely.
    const Product& pickProduct() {
        const double u = rng.unit();
        return products[popularity[int(double(popularity.size()) * std::pow(u, 1.5))]];
    }
    const Sku& pickSku(const Product& p) { return skus[p.skus[rng.below(int(p.skus.size()))]]; }
    std::string timeOn(int day) {
        // One draw after the other: the order of function arguments is not fixed.
        const int hour = rng.between(9, 20);
        const int minute = rng.below(60);
        const int second = rng.below(60);
        char buf[16];
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", hour, minute, second);
        return days[day] + buf;
    }
};

// The product and SKU columns every line table copies, followed by `own`;
// bindCopied binds the copied ones.
QStringList withCopiedColumns(const QStringList& own);
void bindCopied(RowInsert& row, const Product& p, const Sku& s);

// "XS" + operator number + six-digit sequence: the numbers a shop with the
// date part switched off draws.
std::string documentNumber(const char* prefix, const std::string& operatorNo, int sequence);

void writeMasterData(Shop& shop, int productCount, int skuRows);
void writeSales(Shop& shop, int lines);
// The till's day at the end of the years: the cashier's unsettled sales, the
// other operator's few, held sales and the restaurant's tables.
void writeTillSales(Shop& shop);
void writePurchases(Shop& shop, int lines);
void writeStocktakes(Shop& shop, int lines);
void writeTransfers(Shop& shop, int lines);
void writeAssemblies(Shop& shop, int lines);
void writeAccounts(Shop& shop);
void writeVouchers(Shop& shop, int vouchers);
void writeAssets(Shop& shop, int assets);

}  // namespace shopgen
