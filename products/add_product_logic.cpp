/*
 * Fills in, checks and stores a new product with its SKU rows, and works out the values its window
 * proposes, such as prices, mnemonics and rows taken from a style. Numbers travel as the text that
 * was typed and are turned into numbers only when compared, calculated with or written.
 * checkNewProduct must therefore pass before saveNewProduct runs, because the save reads
 * unreadable text as 0 instead of refusing it. The save makes its own database checks, adds
 * missing list values, then writes the SKU rows and the product before a single commit.
 * purchaseLines turns the same product into lines for a purchase.
 */
#include "products/add_product_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/category_logic.h"
#include "products/product_cascade.h"
#include "products/product_rules.h"
#include "products/text_widths.h"
#include "shell/text_helpers.h"
#include <cmath>

namespace products {

namespace {

// Parameters are bound by name, so the hash's arbitrary order doesn't matter. The query comes back
// open, ready for eof, next and field.
db::Query opened(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    return q;
}

// Tells only whether a row exists; which column the SQL selects makes no difference.
bool anyRow(const QString& connStr, const QString& sql, const QVariantHash& params) {
    return !opened(connStr, sql, params).eof();
}

void exec(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

// Unreadable text counts as 0, so use this only where that is acceptable or where checkNewProduct
// has already passed the text.
double number(const QString& text) { return text::parseNumber(text).value_or(0); }

// A box that must hold a number: empty gives `emptyMessage` (when the box
// has one), anything but a number is refused as text::numberRefusal says.
std::optional<QString> numberCheck(const QString& text, const QString& name,
                                   const QString& emptyMessage = {}) {
    // The blank test comes first so that its own message wins over the general one. A box without
    // such a message leaves the decision on blank text to parseNumber.
    if (!emptyMessage.isEmpty() && text.isEmpty()) return emptyMessage;
    if (!text::parseNumber(text)) return text::numberRefusal(name, text);
    return std::nullopt;
}

// Inserts `value` into a dropdown list of 属性设置表 unless it is there.
bool addNewDropdownValue(const QString& connStr, const QString& list, const QString& value) {
    // The pair of list and value is what counts: the same word may stand in two lists. The result
    // is true only when a row was inserted, which is how the save knows what it added.
    if (anyRow(connStr, QStringLiteral("select 下拉值 from 属性设置表 where 类别=:list and 下拉值=:value"),
               {{QStringLiteral("list"), list}, {QStringLiteral("value"), value}}))
        return false;
    exec(connStr, QStringLiteral("insert into 属性设置表(下拉值,类别) values(:str1,:str2)"),
         {{QStringLiteral("str1"), value}, {QStringLiteral("str2"), list}});
    return true;
}

}  // namespace

// The quantity starts at "0", so settling doesn't copy the cost here; it only turns a blank cost
// into "0". With a cost text of "12.5" the row keeps "12.5".
SkuLine defaultSkuLine(const QString& code, const QString& costText, const QString& warehouse) {
    SkuLine line;
    line.tiaoma = code;
    line.qcNumber = QStringLiteral("0");
    line.qcCangku = warehouse;
    line.qcJinjia = costText;
    settleSkuLine(line, costText);
    return line;
}

// A row with opening stock but no cost takes the product's: quantity "5", cost "0" and cost text
// "12.5" give "12.5", while quantity "0" leaves the cost at "0". The blank tests come last, so
// that a blank cost text still ends as "0".
void settleSkuLine(SkuLine& line, const QString& costText) {
    if (number(line.qcNumber) > 0 && number(line.qcJinjia) == 0) line.qcJinjia = costText;
    if (line.qcJinjia.trimmed().isEmpty()) line.qcJinjia = QStringLiteral("0");
    if (line.qcNumber.trimmed().isEmpty()) line.qcNumber = QStringLiteral("0");
}

// Gives one row for each row of the style, in 编号 order, and none for an unknown style. Quantity
// and cost start at "0"; settleSkuLine can fill in the cost once a quantity is entered.
std::vector<SkuLine> styleSkuLines(const QString& connStr, const QString& style, const QString& code,
                                   bool withoutColour, const QString& warehouse) {
    db::Query q = opened(connStr, QStringLiteral("select * from 款式表 where 款式=:style order by 编号"),
                         {{QStringLiteral("style"), style}});
    std::vector<SkuLine> lines;
    for (; !q.eof(); q.next()) {
        // A style row without its own barcode uses the product code instead.
        const QString barcode = q.field(QStringLiteral("条码")).asString();
        lines.push_back({.yanse = withoutColour ? QString() : q.field(QStringLiteral("颜色")).asString(),
                         .chima = q.field(QStringLiteral("尺码")).asString(),
                         .tiaoma = barcode.isEmpty() ? code : barcode,
                         .pici = q.field(QStringLiteral("批次")).asString(),
                         .qcNumber = QStringLiteral("0"),
                         .qcCangku = warehouse,
                         .qcJinjia = QStringLiteral("0")});
    }
    return lines;
}

QStringList styleNames(const QString& connStr) {
    return db::Query::firstColumn(connStr, QStringLiteral("select 款式 from 款式表 group by 款式"));
}

QString mnemonicOf(const QString& name) { return shell::get_pymX(name).toLower(); }

// Counts GBK bytes, where a Chinese character takes two: two such characters make 4 and qualify,
// while "abc" makes 3 and doesn't.
bool mnemonicWorthUpdating(const QString& name) { return text::toGbk(name).size() > 3; }

QString categoryPrefix(const QString& connStr, const QString& category) {
    return db::Query::scalar(connStr, QStringLiteral("select 类别码 from 类别表 where 类别名=:c"),
                             {{QStringLiteral("c"), category}})
        .asString()
        .trimmed();
}

// Compares the name exactly as given. A used name doesn't block the save, which refuses a repeated
// code but not a repeated name.
bool productNameUsed(const QString& connStr, const QString& name) {
    return anyRow(connStr, QStringLiteral("select 品名 from 商品表 where 品名=:name"),
                  {{QStringLiteral("name"), name}});
}

// A price left unset in the result means there is nothing to propose. A blank cost returns without
// a message; an empty danjiaNumber stops all three prices, whatever the cost.
PriceUpdate pricesForCost(const QString& costText, const PriceFormulas& formulas) {
    PriceUpdate update;
    if (costText.trimmed().isEmpty()) return update;
    if (formulas.danjiaNumber.isEmpty()) {
        update.message = QStringLiteral("单价公式为空，不能自动计算单价。");
        return update;
    }
    // A cost that is no number (yet) changes nothing; the save names the box.
    const std::optional<double> cost = text::parseNumber(costText);
    // Zero and negative costs propose nothing, so they don't turn the prices into zeros.
    if (!cost || *cost <= 0) return update;
    // Each formula is tried on its own: one that gives no result leaves its price unset and the
    // other two unaffected.
    const auto price = [&](const QString& formula) -> std::optional<QString> {
        if (const auto p = applyPriceFormula(formula, *cost)) return money::formatTwoDecimals(*p);
        return std::nullopt;
    };
    update.danjia = price(formulas.danjia);
    update.pifajia = price(formulas.pifajia);
    update.huiyuanjia = price(formulas.huiyuanjia);
    return update;
}

// Returns the message of the first rule that fails, or nothing when the product passes. It doesn't
// touch the database; whether the code is already taken is for saveNewProduct to find out.
std::optional<QString> checkNewProduct(const NewProduct& p) {
    if (p.pinming.trimmed().isEmpty()) return QStringLiteral("请输入品名。");
    // The code names the picture file and is matched in every document line.
    if (auto refusal = productCodeRefusal(p.code)) return refusal;
    if (auto refusal = productTextTooLong({p.code.trimmed(), p.category.trimmed(), p.pinming.trimmed(),
                                           p.mnemonic.trimmed(), p.guige, p.danwei, p.pinpai, p.beizhu,
                                           p.auxUnit}))
        return refusal;
    if (p.category.trimmed().isEmpty())
        return QStringLiteral("商品类别不能为空，有商品类别才能方便查询和选择。");
    // The array runs all eight checks before the loop looks at them, and the loop goes in written
    // order, so the message concerns the earliest failing box. Keep the entries in the order the
    // user should meet them.
    const std::optional<QString> checks[] = {
        numberCheck(p.jinjia, QStringLiteral("进价"), QStringLiteral("进价不能为空。")),
        numberCheck(p.danjia, QStringLiteral("单价")),
        numberCheck(p.pifajia, QStringLiteral("批发价"),
                                QStringLiteral("批发价不能为空，如果用不上，请改为和单价一样。")),
        numberCheck(p.huiyuanjia, QStringLiteral("会员价"),
                                QStringLiteral("会员价不能为空，如果用不上，请改为和单价一样。")),
        numberCheck(p.discount, QStringLiteral("默认折扣"),
                                QStringLiteral("默认折扣不能为空，如果用不上，请改为1。")),
        numberCheck(p.stockTop, QStringLiteral("库存上限")),
        numberCheck(p.stockBottom, QStringLiteral("库存下限")),
        numberCheck(p.auxFactor, QStringLiteral("单位系数"), QStringLiteral("单位系数不能为空。")),
    };
    for (const auto& failed : checks)
        if (failed) return failed;
    // A number is whole when rounding it down changes nothing: 7 passes, while 7.5 becomes 7 and
    // is refused. Unreadable text gets the same message.
    const auto days = text::parseNumber(p.afterSalesDays);
    if (!days || *days != std::floor(*days)) return QStringLiteral("售后提醒天数必须为整数。");
    // An empty set of rows passes. Quantity and cost must be readable here because the save would
    // otherwise store 0 for them.
    for (const SkuLine& line : p.skus) {
        if (auto refusal = skuTextTooLong(line.yanse, line.chima, line.tiaoma.trimmed(), line.pici, line.qcCangku))
            return refusal;
        if (!text::parseNumber(line.qcNumber)) return text::numberRefusal(QStringLiteral("期初数量"), line.qcNumber);
        if (!text::parseNumber(line.qcJinjia)) return text::numberRefusal(QStringLiteral("期初进价"), line.qcJinjia);
    }
    return std::nullopt;
}

// A refusal returns before the first insert, so a refused save has written nothing. On success,
// result.added tells the caller which shared lists have gained a value.
NewProductSaveResult saveNewProduct(const QString& connStr, const NewProduct& p, const QDateTime& now) {
    const QString code = p.code.trimmed();
    NewProductSaveResult result;
    db::Transaction transaction(connStr);
    if (anyRow(connStr, QStringLiteral("select 商品编号 from 商品表 where 商品编号=:code"),
               {{QStringLiteral("code"), code}})) {
        result.refusal = QStringLiteral("该商品在[商品档案]已存在，请更改商品编号。");
        return result;
    }
    // A code missing from 商品表 can still stand in sales lines, and a new product under that code
    // would be matched with those old lines.
    if (codeUsedBySalesLines(connStr, code)) {
        result.refusal = kCodeInSalesLines;
        return result;
    }

    const QString category = p.category.trimmed();
    if (!anyRow(connStr, QStringLiteral("select ID from 类别表 where 类别名=:c"), {{QStringLiteral("c"), category}})) {
        // A category typed into the box becomes a top-level one without a code.
        if (auto refusal = categoryNameRefusal(category)) {
            result.refusal = *refusal;
            return result;
        }
        // Level 0 and an empty parent name make it top-level. With its 类别码 empty, categoryPrefix
        // gives an empty prefix for it.
        exec(connStr, QStringLiteral("insert into 类别表(类别名,类别码,级别,母类别名) values(:str1,:str2,:str4,:str5)"),
             {{QStringLiteral("str1"), category}, {QStringLiteral("str2"), QString()},
              {QStringLiteral("str4"), 0}, {QStringLiteral("str5"), QString()}});
        result.added.category = true;
    }
    const QString pinming = p.pinming.trimmed();
    if (!anyRow(connStr, QStringLiteral("select ID from 品名表 where 品名=:n"), {{QStringLiteral("n"), pinming}})) {
        exec(connStr, QStringLiteral("insert into 品名表(品名) values(:str1)"), {{QStringLiteral("str1"), pinming}});
        result.added.pinming = true;
    }
    result.added.guige = addNewDropdownValue(connStr, QStringLiteral("规格"), p.guige.trimmed());
    result.added.danwei = addNewDropdownValue(connStr, QStringLiteral("单位"), p.danwei.trimmed());
    result.added.pinpai = addNewDropdownValue(connStr, QStringLiteral("品牌"), p.pinpai.trimmed());
    result.added.beizhu = addNewDropdownValue(connStr, QStringLiteral("备注"), p.beizhu.trimmed());

    // The rows carry the same trimmed code as the product row below, which ties them together.
    // Without SKU rows nothing is inserted here and the product is still saved.
    for (const SkuLine& line : p.skus)
        exec(connStr,
             QStringLiteral("insert into 颜色尺码表(商品编号,颜色,尺码,条码,期初数量,期初仓库,期初进价,批次) "
                            "values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8)"),
             {{QStringLiteral("str1"), code},
              {QStringLiteral("str2"), line.yanse},
              {QStringLiteral("str3"), line.chima},
              {QStringLiteral("str4"), line.tiaoma.trimmed()},
              {QStringLiteral("str5"), number(line.qcNumber)},
              {QStringLiteral("str6"), line.qcCangku},
              {QStringLiteral("str7"), number(line.qcJinjia)},
              {QStringLiteral("str8"), line.pici}});

    // Columns and placeholders pair up by position in the SQL, values and placeholders by name.
    // The numbering skips :str18, so 简介 takes :str19; keep both lists in step when adding a
    // column. 特价 is stored as -1 when ticked and 0 otherwise.
    exec(connStr,
         QStringLiteral("insert into 商品表(商品类别,商品编号,品名,助记码,规格,单位,备注,进价,单价,批发价,品牌,特价,"
                        "创建时间,库存上限,库存下限,会员价,默认折扣,简介,辅助单位,单位系数,售后提醒) values("
                        ":str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8,:str9,:str10,:str11,:str12,:str13,"
                        ":str14,:str15,:str16,:str17,:str19,:str20,:str21,:str22)"),
         {{QStringLiteral("str1"), p.category},
          {QStringLiteral("str2"), code},
          {QStringLiteral("str3"), p.pinming},
          {QStringLiteral("str4"), p.mnemonic.trimmed()},
          {QStringLiteral("str5"), p.guige},
          {QStringLiteral("str6"), p.danwei},
          {QStringLiteral("str7"), p.beizhu},
          {QStringLiteral("str8"), number(p.jinjia)},
          {QStringLiteral("str9"), number(p.danjia)},
          {QStringLiteral("str10"), number(p.pifajia)},
          {QStringLiteral("str11"), p.pinpai},
          {QStringLiteral("str12"), p.special ? -1 : 0},
          {QStringLiteral("str13"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
          {QStringLiteral("str14"), number(p.stockTop)},
          {QStringLiteral("str15"), number(p.stockBottom)},
          {QStringLiteral("str16"), number(p.huiyuanjia)},
          {QStringLiteral("str17"), number(p.discount)},
          {QStringLiteral("str19"), p.description},
          {QStringLiteral("str20"), p.auxUnit},
          {QStringLiteral("str21"), number(p.auxFactor)},
          {QStringLiteral("str22"), qint64(number(p.afterSalesDays))}});
    // Commit comes after the last insert, so list values, SKU rows and product are confirmed
    // together.
    transaction.commit();
    return result;
}

// Gives one line per SKU row, so a product without rows yields none. The local number hides the
// function of that name above and reads text through handedNumber.
std::vector<PurchaseLine> purchaseLines(const NewProduct& p) {
    const auto number = [](const QString& typed) { return handedNumber(typed); };
    std::vector<PurchaseLine> lines;
    for (const SkuLine& sku : p.skus) {
        PurchaseLine line;
        // The fields are filled by position, so this order must follow the struct's declaration.
        line.product = {p.code.trimmed(), p.pinming, p.guige, p.danwei, p.category, p.mnemonic, p.pinpai, p.beizhu,
                        sku.tiaoma, sku.yanse, sku.chima, sku.pici, p.auxUnit, number(p.auxFactor)};
        // Quantity is 1 whatever the opening stock, and the cost is the product's 进价, not the
        // row's opening cost: a row with quantity "5" still gives 1.
        line.quantity = 1;
        line.cost = number(p.jinjia);
        line.price = number(p.danjia);
        line.wholesalePrice = number(p.pifajia);
        line.memberPrice = number(p.huiyuanjia);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace products
