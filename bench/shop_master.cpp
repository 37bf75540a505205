// Master data of the generated shop: categories, products and their SKU
// rows, warehouses, staff, customers and suppliers.
#include "bench/shop_model.h"
#include <QDate>
#include <algorithm>
#include <array>

namespace shopgen {

namespace {

// Builds the shop's master data in memory and writes it to the database, starting from the fixed
// tables of names, colours and sizes below. writeMasterData runs the steps: it fills the calendar,
// then writes warehouses, staff, partners and categories, makes the products and SKUs, and writes
// those last. What it leaves in Shop (days, customers, suppliers, products, skus, popularity) is
// what the document writers pick from later. Random choices come from the one generator in Shop,
// so an added, dropped or reordered draw changes every random value drawn after it.
struct SubCategory {
    const char* name;
    const char* initials;  // the pinyin initials a mnemonic code starts with
};

// One top category with its five subcategories. The five is also written into the index arithmetic
// of makeProducts, so a different count has to change there too.
struct TopCategory {
    const char* name;
    const char* unit;
    std::array<SubCategory, 5> subs;
    bool sized;  // clothes and shoes come in sizes
};

// The order carries meaning: makeProducts takes entry 0 as clothes with letter sizes, any other
// sized entry as shoes, and entry 5 as food, which can be sold by weight and have a batch. The
// positions also give the category codes, so a reordering changes product codes as well.
const std::array<TopCategory, 8> kCategories = {{
    {"服装",
     "件",
     {{{"男装", "NZ"}, {"女装", "NZ"}, {"童装", "TZ"}, {"内衣", "NY"}, {"运动服", "YDF"}}},
     true},
    {"鞋靴",
     "双",
     {{{"男鞋", "NX"}, {"女鞋", "NX"}, {"童鞋", "TX"}, {"运动鞋", "YDX"}, {"拖鞋", "TX"}}},
     true},
    {"箱包",
     "个",
     {{{"双肩包", "SJB"}, {"手提包", "STB"}, {"钱包", "QB"}, {"旅行箱", "LXX"}, {"腰包", "YB"}}},
     false},
    {"配饰",
     "件",
     {{{"帽子", "MZ"}, {"围巾", "WJ"}, {"手套", "ST"}, {"腰带", "YD"}, {"袜子", "WZ"}}},
     false},
    {"家居",
     "件",
     {{{"床品", "CP"}, {"毛巾", "MJ"}, {"餐具", "CJ"}, {"收纳", "SN"}, {"灯具", "DJ"}}},
     false},
    {"食品",
     "包",
     {{{"糖果", "TG"}, {"饼干", "BG"}, {"饮料", "YL"}, {"坚果", "JG"}, {"茶叶", "CY"}}},
     false},
    {"文具",
     "个",
     {{{"笔类", "BL"}, {"本册", "BC"}, {"文件袋", "WJD"}, {"美术", "MS"}, {"办公", "BG"}}},
     false},
    {"玩具",
     "个",
     {{{"积木", "JM"}, {"毛绒", "MR"}, {"模型", "MX"}, {"益智", "YZ"}, {"户外", "HW"}}},
     false},
}};

const std::array<const char*, 8> kBrands = {"雅风", "森语", "北辰", "优品",
                                            "红星", "远山", "青禾", "金鹿"};
const std::array<const char*, 8> kColours = {"黑色", "白色", "红色", "蓝色",
                                             "灰色", "卡其", "粉色", "绿色"};
// makeProducts walks both size lists in steps of two. Their odd lengths, 5 and 9, make it visit
// every size before one repeats; an even length would leave half of them out.
const std::array<const char*, 5> kClothSizes = {"S", "M", "L", "XL", "XXL"};
const std::array<const char*, 9> kShoeSizes = {"36", "37", "38", "39", "40",
                                               "41", "42", "43", "44"};
const std::array<const char*, 4> kGuiges = {"标准", "加大", "礼盒装", "经典款"};
const std::array<const char*, 12> kSurnames = {"王", "李", "张", "刘", "陈", "杨",
                                               "黄", "赵", "吴", "周", "徐", "孙"};
const std::array<const char*, 12> kGiven = {"伟", "芳", "娜", "敏", "静", "丽",
                                            "强", "磊", "军", "洋", "勇", "艳"};

// Pads with zeros to at least `width` digits and never cuts: digits(7, 3) gives "007",
// digits(50001, 3) gives "50001".
std::string digits(int value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

void writeWarehousesAndStaff(Shop& shop) {
    // The main store gets no row here because the delivered data already has it; the two shops
    // take the codes after it.
    RowInsert store(shop.db, QStringLiteral("仓库表"),
                    {QStringLiteral("仓库"), QStringLiteral("仓库编码")});
    store.text(kShopA).text("02").run();
    store.text(kShopB).text("03").run();
    RowInsert staff(shop.db, QStringLiteral("员工资料表"),
                    {QStringLiteral("姓名"), QStringLiteral("密码"), QStringLiteral("权限"),
                     QStringLiteral("可登录"), QStringLiteral("工号"), QStringLiteral("部门"),
                     QStringLiteral("职位"), QStringLiteral("提成率")});
    // One string of a hundred zeros, shared by both staff rows.
    const std::string rights(100, '0');
    staff.text("张敏")
        .text("")
        .text(rights)
        .integer(-1)
        .text("02")
        .text(kShopA)
        .text("收银员")
        .real(0.01)
        .run();
    staff.text("李强")
        .text("")
        .text(rights)
        .integer(-1)
        .text("03")
        .text(kMainStore)
        .text("仓管")
        .real(0)
        .run();
}

// Customers come first and suppliers continue the same numbering, so a code is unique across both:
// with 50000 customers they run from "001" to "50000" and the suppliers start at "50001". Each
// partner is also kept in its own list in Shop, where writeProducts finds its suppliers. Needs
// shop.days filled, since the row's time is on the first day.
void writePartners(Shop& shop, int customers, int suppliers) {
    RowInsert row(
        shop.db, QStringLiteral("客户表"),
        {QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户类型"),
         QStringLiteral("客户区域"), QStringLiteral("联系方式"), QStringLiteral("会员折扣"),
         QStringLiteral("价格类型"), QStringLiteral("期初余额"), QStringLiteral("期初积分"),
         QStringLiteral("时间")});
    for (int i = 0; i < customers + suppliers; ++i) {
        const bool supplier = i >= customers;
        Person p;
        p.code = digits(i + 1, 3);  // the codes the partner form draws
        if (supplier) {
            p.name = std::string(kBrands[i % kBrands.size()]) + "贸易" + digits(i, 3) + "号";
        } else {
            // Three draws in separate statements, so their order is fixed. There are only 12 × 12
            // × 12 = 1728 possible names, so many customers share one and the code alone tells
            // them apart.
            p.name = kSurnames[shop.rng.below(int(kSurnames.size()))];
            p.name += kGiven[shop.rng.below(int(kGiven.size()))];
            p.name += kGiven[shop.rng.below(int(kGiven.size()))];
        }
        const std::string phone = "13" + digits(shop.rng.below(1000000000), 9);
        row.text(p.code)
            .text(p.name)
            .text(supplier ? "供应商" : "会员")
            .text(supplier ? "外地" : "本地")
            .text(phone)
            .real(supplier ? 1 : 0.95)
            .text("单价")
            .real(0)
            .real(0)
            .text(shop.days[0] + " 09:00:00")
            .run();
        (supplier ? shop.suppliers : shop.customers).push_back(std::move(p));
    }
}

// A top category has a two-digit code and names itself as its parent; a subcategory appends two
// digits of its own, so the second one under the first top category is "0102". Product codes start
// with these four digits.
void writeCategories(Shop& shop) {
    RowInsert row(shop.db, QStringLiteral("类别表"),
                  {QStringLiteral("类别名"), QStringLiteral("类别码"), QStringLiteral("级别"),
                   QStringLiteral("母类别名")});
    for (size_t t = 0; t < kCategories.size(); ++t) {
        const std::string top = kCategories[t].name;
        row.text(top).text(digits(int(t) + 1, 2)).integer(1).text(top).run();
        for (size_t s = 0; s < kCategories[t].subs.size(); ++s) {
            const std::string code = digits(int(t) + 1, 2) + digits(int(s) + 1, 2);
            row.text(kCategories[t].subs[s].name).text(code).integer(2).text(top).run();
        }
    }
}

// Spreads `rows` SKU rows over `products` products, one to five each.
int skuCountFor(Rng& rng, int remainingRows, int remainingProducts) {
    // The fewest this product may take so that the others can hold the rest at five each. With 12
    // rows left for 3 products it is 12 - 10 = 2.
    const int least = std::max(1, remainingRows - 5 * (remainingProducts - 1));
    // The most it may take while leaving one row for each later product.
    const int most = std::min(5, remainingRows - (remainingProducts - 1));
    // The random draw is made even when the bounds leave no choice. If the rows exceed five per
    // product, `least` passes `most` and the inner max keeps the clamp's bounds in order: 100 rows
    // for 10 products give the first one 55 and the others 5 each. The result is never below 1,
    // which pickSku needs to have something to choose from.
    return std::clamp(rng.between(1, 5), least, std::max(least, most));
}

// Fills products, skus and popularity in memory without touching the database. The lists must be
// empty at the start, because a product's loop index is stored as its position in Shop::products.
void makeProducts(Shop& shop, int count, int skuRows) {
    const int subCount = int(kCategories.size() * 5);
    for (int i = 0; i < count; ++i) {
        // Products go round the 40 subcategories in turn, and `seq` counts the rounds. Product 47
        // has sub 7 and seq 2, so it is the second one in the third subcategory of the second top
        // category, with code "02030002".
        const int sub = i % subCount;
        const TopCategory& top = kCategories[sub / 5];
        const SubCategory& cat = top.subs[sub % 5];
        const int seq = i / subCount + 1;
        Product p;
        p.code = digits(sub / 5 + 1, 2) + digits(sub % 5 + 1, 2) + digits(seq, 4);
        p.category = cat.name;
        p.brand = kBrands[shop.rng.below(int(kBrands.size()))];
        p.name = p.brand + cat.name + " " + digits(seq, 4);
        // Not unique: men's and women's clothes share the initials NZ, so both have an "NZ0001".
        p.mnemonic = std::string(cat.initials) + digits(seq, 4);
        p.guige = kGuiges[shop.rng.below(int(kGuiges.size()))];
        // The draw is made for food only, since && skips it for other goods. The batch below works
        // the same way.
        p.byWeight = sub / 5 == 5 && shop.rng.chance(0.25);
        p.unit = p.byWeight ? "kg" : top.unit;
        p.note = shop.rng.chance(0.1) ? "新品" : "";
        // The product of two uniform draws leans towards zero: costs lie between 2 and 402 and
        // average about 102. Draws of 0.5 and 0.5 give a cost of 102.00 and a price of 132.60.
        const double spread = shop.rng.unit();  // most goods cheap, a few dear
        p.cost = round2(2 + spread * shop.rng.unit() * 400);
        p.price = round2(p.cost * 1.3);
        p.wholesale = round2(p.cost * 1.2);
        p.member = round2(p.cost * 1.2);
        // Passes the rows not yet used and the products not yet served, this one included.
        const int n = skuCountFor(shop.rng, skuRows - int(shop.skus.size()), count - i);
        const int c0 = shop.rng.below(int(kColours.size()));
        const int s0 = shop.rng.below(9);
        for (int k = 0; k < n; ++k) {
            Sku s;
            s.product = i;
            // Colours advance by one from a random start, so up to eight SKUs of a product differ
            // in colour, whatever their sizes. With s0 = 3 the clothes sizes run XL, S, L, XXL, M.
            s.colour = kColours[(c0 + k) % kColours.size()];
            s.size = !top.sized     ? "均码"
                     : sub / 5 == 0 ? kClothSizes[(s0 + k * 2) % kClothSizes.size()]
                                    : kShoeSizes[(s0 + k * 2) % kShoeSizes.size()];
            // Thirteen digits, made distinct by the SKU's position: the first is 6920001000000 and
            // the next 6920001000007.
            s.barcode = "692" + digits(1000000 + int(shop.skus.size()) * 7, 10);
            s.batch = sub / 5 == 5 && shop.rng.chance(0.5)
                          ? "B" + digits(2019 + shop.rng.below(6), 4)
                          : "";
            // Taken before the push below, so the size is the index this SKU is about to get.
            // Indexes stay valid when the vector grows; pointers would not.
            p.skus.push_back(int(shop.skus.size()));
            shop.skus.push_back(std::move(s));
        }
        shop.products.push_back(std::move(p));
    }
    // A Fisher-Yates shuffle written out over the product indexes, because the result of
    // std::shuffle may differ between standard libraries. below(i) can return i - 1, which leaves
    // an entry in place.
    shop.popularity.resize(shop.products.size());
    for (size_t i = 0; i < shop.popularity.size(); ++i) shop.popularity[i] = int(i);
    for (size_t i = shop.popularity.size(); i > 1; --i)
        std::swap(shop.popularity[i - 1], shop.popularity[shop.rng.below(int(i))]);
}

// Writes what makeProducts prepared, products first and then their SKU rows. Values are bound by
// position, so each chain of calls must follow its column list exactly. Needs the suppliers from
// writePartners and at least 365 entries in shop.days, as creation dates fall in the first 365
// days.
void writeProducts(Shop& shop) {
    RowInsert row(
        shop.db, QStringLiteral("商品表"),
        {QStringLiteral("商品编号"),   QStringLiteral("商品类别"),  QStringLiteral("品名"),
         QStringLiteral("助记码"),     QStringLiteral("规格"),      QStringLiteral("单位"),
         QStringLiteral("品牌"),       QStringLiteral("备注"),      QStringLiteral("进价"),
         QStringLiteral("单价"),       QStringLiteral("批发价"),    QStringLiteral("会员价"),
         QStringLiteral("特价"),       QStringLiteral("默认折扣"),  QStringLiteral("提成率"),
         QStringLiteral("库存上限"),   QStringLiteral("库存下限"),  QStringLiteral("创建时间"),
         QStringLiteral("辅助单位"),   QStringLiteral("单位系数"),  QStringLiteral("售后提醒"),
         QStringLiteral("供应商编号"), QStringLiteral("供应商名称")});
    for (const Product& p : shop.products) {
        // Goods sold by weight get no box; about a fifth of the others have a second unit, a box
        // of 12.
        const bool boxed = !p.byWeight && shop.rng.chance(0.2);
        const Person& supplier = shop.suppliers[shop.rng.below(int(shop.suppliers.size()))];
        row.text(p.code)
            .text(p.category)
            .text(p.name)
            .text(p.mnemonic)
            .text(p.guige)
            .text(p.unit)
            .text(p.brand)
            .text(p.note)
            .real(p.cost)
            .real(p.price)
            .real(p.wholesale)
            .real(p.member)
            .integer(0)
            .real(1)
            .real(0)
            .real(200)
            .real(2)
            .text(shop.days[shop.rng.below(365)] + " 10:00:00")
            .text(boxed ? "箱" : "")
            .real(boxed ? 12 : 0)
            .integer(0)
            .text(supplier.code)
            .text(supplier.name)
            .run();
    }
    RowInsert sku(shop.db, QStringLiteral("颜色尺码表"),
                  {QStringLiteral("商品编号"), QStringLiteral("颜色"), QStringLiteral("尺码"),
                   QStringLiteral("条码"), QStringLiteral("批次"), QStringLiteral("期初仓库"),
                   QStringLiteral("期初数量"), QStringLiteral("期初进价")});
    for (const Sku& s : shop.skus) {
        const Product& p = shop.products[s.product];
        // Splits the opening stock 60% to the main store, 25% to the first shop and 15% to the
        // second.
        const double u = shop.rng.unit();
        const std::string& store = u < 0.6 ? kMainStore : u < 0.85 ? kShopA : kShopB;
        // Up to 20 with two decimals for goods sold by weight, otherwise a whole number from 0 to
        // 39. Zero is possible, so some SKUs open without stock.
        const double opening = p.byWeight ? round2(shop.rng.unit() * 20) : shop.rng.below(40);
        sku.text(p.code)
            .text(s.colour)
            .text(s.size)
            .text(s.barcode)
            .text(s.batch)
            .text(store)
            .real(opening)
            .real(p.cost)
            .run();
    }
}

}  // namespace

// The twelve names here and the twelve values in bindCopied must keep the same order; a change to
// one without the other puts values into the wrong columns.
QStringList withCopiedColumns(const QStringList& own) {
    return QStringList{
               QStringLiteral("商品编号"), QStringLiteral("商品类别"), QStringLiteral("助记码"),
               QStringLiteral("品牌"),     QStringLiteral("备注"),     QStringLiteral("品名"),
               QStringLiteral("规格"),     QStringLiteral("单位"),     QStringLiteral("颜色"),
               QStringLiteral("尺码"),     QStringLiteral("批次"),     QStringLiteral("条码")} +
           own;
}

// Binds the copied part only: the caller goes on with its own columns and runs the row. Lines hold
// these values themselves, so they stay readable after retireProducts deletes the product.
void bindCopied(RowInsert& row, const Product& p, const Sku& s) {
    row.text(p.code)
        .text(p.category)
        .text(p.mnemonic)
        .text(p.brand)
        .text(p.note)
        .text(p.name)
        .text(p.guige)
        .text(p.unit)
        .text(s.colour)
        .text(s.size)
        .text(s.batch)
        .text(s.barcode);
}

// documentNumber("XS", "02", 7) gives "XS02000007". Past 999999 the number grows to seven digits
// instead of wrapping round.
std::string documentNumber(const char* prefix, const std::string& operatorNo, int sequence) {
    return prefix + operatorNo + digits(sequence, 6);
}

// Expects a Shop with an open database and empty lists, since the steps append. The order matters:
// partners and products take dates from shop.days, and products take their suppliers from the
// partners.
void writeMasterData(Shop& shop, int productCount, int skuRows) {
    const QDate first(2020, 1, 1);
    for (int d = 0; d < kDays; ++d)
        shop.days.push_back(first.addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    writeWarehousesAndStaff(shop);
    // These counts are fixed, so even a small shop gets 50000 customers and 500 suppliers.
    writePartners(shop, 50000, 500);
    writeCategories(shop);
    // Every product needs at least one SKU, so a smaller request is raised: 100 products with 40
    // rows asked for get 100.
    makeProducts(shop, productCount, std::max(skuRows, productCount));
    writeProducts(shop);
}

}  // namespace shopgen
