/*
 * Defines the fields of a purchase line, builds lines from products, and keeps each line
 * consistent as it is edited. PurchaseLineRules listens to the table: a typed auxiliary quantity
 * sets the quantity, and each post fills blanks, applies price formulas, and rewrites the derived
 * fields. The posting_ flag stops the post's own writes from being taken for typing. Last costs
 * come from the database one by one, or from ahead_ when a batch was read beforehand.
 */
#include "purchasing/purchase_line_rules.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/product_rules.h"
#include "products/stock_picker_logic.h"
#include "purchasing/purchase_pick_logic.h"
#include "shell/text_helpers.h"
#include <QScopeGuard>

namespace purchasing {
namespace {

const QString kShuliang = QStringLiteral("shuliang");
const QString kShijia = QStringLiteral("shijia");
const QString kFzshuliang = QStringLiteral("fzshuliang");
const QString kFzxishu = QStringLiteral("fzxishu");

}  // namespace

// The maps and rules below address fields by these names, so a rename must be made there too.
// fzshuliang is text although it stands for a quantity, because the post writes a formatted text
// into it.
std::vector<ui::MemField> purchaseLineFields() {
    using ui::FieldType;
    const FieldType S = FieldType::Text, N = FieldType::Number, I = FieldType::Integer;
    return {{"pinming", S},    {"guige", S},      {"shuliang", N},   {"tiaoma", S},     {"yanse", S},
            {"chima", S},      {"pici", S},       {"danjia", N},     {"danwei", S},     {"jinhuodanhao", S},
            {"jinjia", N},     {"gybianhao", S},  {"shijia", N},     {"xiaoji", N},     {"zjma", S},
            {"商品编号", S},   {"leibie", S},     {"scjinjia", N},   {"pinpai", S},     {"beizhu", S},
            {"zhibao", S},     {"ID", S},         {"pifajia", N},    {"huiyuanjia", N}, {"Xuhao", I},
            {"SPbeizhu", S},   {"junjia", N},     {"kcshuliang", N}, {"guoqidate", S},  {"fzshuliang", S},
            {"fzdanwei", S},   {"fzxishu", N},    {"Beizhu2", S},    {"fandian", N},    {"c1", S},
            {"c2", S},         {"c3", S}};
}

// Without decimals4 the subtotal is rounded to one decimal, halves away from zero: 1.25 times 3 is
// 3.75 and becomes 3.8.
double lineSubtotal(double cost, double quantity, bool decimals4) {
    const double subtotal = cost * quantity;
    return decimals4 ? money::currency(subtotal) : text::roundHalfAway(subtotal, 1);
}

// Builds a line of quantity 1 whose jinjia and shijia both start from the product's 进价. Without a
// SKU, the barcode, colour, size and batch keys are absent from the map, not blank.
QVariantMap lineFromProduct(const QVariantMap& product, const QVariantMap& sku) {
    const auto p = [&](const char* column) { return product.value(QString::fromUtf8(column)); };
    QVariantMap line{{QStringLiteral("ID"), QStringLiteral("0")},
                     {QStringLiteral("商品编号"), p("商品编号")},
                     {QStringLiteral("pinming"), p("品名")},
                     {QStringLiteral("guige"), p("规格")},
                     {QStringLiteral("danwei"), p("单位")},
                     {kShuliang, 1},
                     {QStringLiteral("kcshuliang"), 0},
                     {QStringLiteral("danjia"), p("单价")},
                     {QStringLiteral("jinjia"), p("进价")},
                     {kShijia, p("进价")},
                     {QStringLiteral("zjma"), p("助记码")},
                     {QStringLiteral("leibie"), p("商品类别")},
                     {QStringLiteral("pinpai"), p("品牌")},
                     {QStringLiteral("SPbeizhu"), p("备注")},
                     {QStringLiteral("pifajia"), p("批发价")},
                     {QStringLiteral("huiyuanjia"), p("会员价")},
                     {QStringLiteral("fzdanwei"), p("辅助单位")},
                     {kFzxishu, p("单位系数")}};
    if (!sku.isEmpty()) {
        line.insert(QStringLiteral("tiaoma"), sku.value(QStringLiteral("条码")));
        line.insert(QStringLiteral("yanse"), sku.value(QStringLiteral("颜色")));
        line.insert(QStringLiteral("chima"), sku.value(QStringLiteral("尺码")));
        line.insert(QStringLiteral("pici"), sku.value(QStringLiteral("批次")));
    }
    return line;
}

// The handed numbers are inserted after the product's fields and so replace entries of the same
// name. One cost fills both jinjia and shijia.
QVariantMap handedLineFields(const products::PurchaseLine& line) {
    QVariantMap fields = products::lineProductFields(line.product);
    // Holds pointers to the optionals, so a number that was not given reaches cellOf as missing
    // and not as 0.
    const std::pair<const char*, const std::optional<double>*> numbers[] = {
        {"shuliang", &line.quantity}, {"jinjia", &line.cost},      {"shijia", &line.cost},
        {"danjia", &line.price},      {"pifajia", &line.wholesalePrice}, {"huiyuanjia", &line.memberPrice}};
    for (const auto& [field, number] : numbers) fields.insert(QString::fromUtf8(field), products::cellOf(*number));
    fields.insert(QStringLiteral("gybianhao"), QStringLiteral("0"));
    fields.insert(QStringLiteral("beizhu"), QString());
    fields.insert(QStringLiteral("Beizhu2"), QString());
    return fields;
}

SkuChoices skuChoices(const QString& connStr, const QString& productCode, const QString& colour) {
    SkuChoices choices;
    choices.colours = db::Query::firstColumn(
        connStr, QStringLiteral("select 颜色 from 颜色尺码表 where 商品编号=:code order by 编号"),
        {{QStringLiteral("code"), productCode}});
    // Sizes are limited to the given colour, and blank ones are left out; colours are kept as
    // read.
    for (const QString& size : db::Query::firstColumn(
             connStr, QStringLiteral("select 尺码 from 颜色尺码表 where 商品编号=:code and 颜色=:colour order by 编号"),
             {{QStringLiteral("code"), productCode}, {QStringLiteral("colour"), colour}}))
        if (!size.trimmed().isEmpty()) choices.sizes << size;
    return choices;
}

// The table is held by reference and must outlive this object. Settings and supplier are asked
// from the document at each use, so a change there takes effect without rebuilding the rules.
PurchaseLineRules::PurchaseLineRules(ui::MemTable& lines, Document document, QObject* parent)
    : QObject(parent), lines_(lines), doc_(std::move(document)) {
    connect(&lines_, &ui::MemTable::beforePost, this, &PurchaseLineRules::beforePost);
    connect(&lines_, &ui::MemTable::fieldChanged, this, &PurchaseLineRules::fieldChanged);
}

std::optional<double> PurchaseLineRules::lastCost(const QString& supplierCode, const QString& productCode) const {
    const QHash<QString, double> costs = lastCosts(supplierCode, {productCode});
    if (const auto it = costs.constFind(productCode); it != costs.constEnd()) return *it;
    return std::nullopt;
}

// Sends all codes as one JSON list, so a single statement serves the batch. For each code it takes
// the newest record of this supplier with a cost above zero: if the newest says 0 and the one
// before says 12, the result is 12.
QHash<QString, double> PurchaseLineRules::lastCosts(const QString& supplierCode,
                                                    const QStringList& productCodes) const {
    db::Query q(doc_.connStr());
    q.setSql(QStringLiteral("select j.value,(select 实价 from 采购明细记录表 where 商号=:s and ccur(实价)>0 and "
                            "商品编号=j.value order by 编号 desc limit 1) from json_each(:codes) j"));
    q.bind(QStringLiteral("s"), supplierCode);
    q.bind(QStringLiteral("codes"), jsonTextList(productCodes));
    q.open();
    QHash<QString, double> costs;
    // A code without an earlier cost is left out of the hash, so callers must treat a missing key
    // as no cost, not as 0.
    for (; !q.eof(); q.next())
        if (!q.field(1).isNull()) costs.insert(q.field(0).asString(), q.field(1).asNumber());
    return costs;
}

// Stores an entry for every code asked, empty when no cost was found. That separates "read, none
// there" from "not read", which would cost another query. ahead_ is replaced only after the read
// succeeds.
void PurchaseLineRules::readLastCostsAhead(const QStringList& productCodes) {
    CostsAhead ahead{doc_.supplierCode(), {}};
    const QHash<QString, double> costs = lastCosts(ahead.supplierCode, productCodes);
    for (const QString& code : productCodes) {
        const auto it = costs.constFind(code);
        ahead.costs.insert(code, it == costs.constEnd() ? std::nullopt : std::optional(*it));
    }
    ahead_ = std::move(ahead);
}

std::optional<double> PurchaseLineRules::lastCostOfNewLine(const QString& productCode) const {
    const QString supplierCode = doc_.supplierCode();
    // The costs read ahead belong to one supplier. After the supplier changes, or for a code not
    // in the batch, the lookup falls back to a query.
    if (ahead_ && ahead_->supplierCode == supplierCode)
        if (const auto it = ahead_->costs.constFind(productCode); it != ahead_->costs.constEnd()) return *it;
    return lastCost(supplierCode, productCode);
}

// An auxiliary quantity typed into a line gives its quantity; a text that
// is no number changes nothing (the post writes the quantity's text again).
void PurchaseLineRules::fieldChanged(const QString& field) {
    // beforePost writes this field itself. Without the posting_ test, that write could be parsed
    // as typing and change the quantity.
    if (posting_ || field != kFzshuliang) return;
    const QString typed = lines_.text(kFzshuliang);
    if (!shell::Is_Number(typed)) return;
    // With a coefficient of 12, typing 3 sets the quantity to 36.
    if (const auto n = text::parseNumber(typed)) lines_.setValue(kShuliang, *n * lines_.number(kFzxishu));
}

// The order matters: blanks are filled first, since the formulas, the auxiliary text and the
// subtotal all read those fields.
void PurchaseLineRules::beforePost() {
    const PurchaseSettings s = doc_.settings();
    posting_ = true;
    // Resets the flag on every way out, exceptions included; a flag left set would make
    // fieldChanged ignore typing from then on.
    const auto done = qScopeGuard([this] { posting_ = false; });
    for (const char* field : {"danjia", "shijia", "jinjia", "fzxishu", "pifajia", "huiyuanjia", "fandian"})
        if (lines_.value(QString::fromUtf8(field)).isNull()) lines_.setValue(QString::fromUtf8(field), 0);
    // Only a missing quantity becomes 1; an entered 0 stays 0.
    if (lines_.value(kShuliang).isNull()) lines_.setValue(kShuliang, 1);
    if (lines_.text(QStringLiteral("pinming")).isEmpty())
        lines_.setValue(QStringLiteral("pinming"), lines_.value(QStringLiteral("商品编号")));
    // Read after the blanks are filled. The formulas write only the three selling prices, so this
    // value still holds for the subtotal at the end.
    const double cost = lines_.number(kShijia);
    if (s.autoPrice) {
        const std::pair<const char*, const QString*> formulas[] = {
            {"danjia", &s.danjiaFormula}, {"pifajia", &s.pifajiaFormula}, {"huiyuanjia", &s.huiyuanjiaFormula}};
        // A formula that yields no price leaves that field as it was.
        for (const auto& [field, formula] : formulas)
            if (const auto price = products::applyPriceFormula(*formula, cost))
                lines_.setValue(QString::fromUtf8(field), money::formatTwoDecimals(*price));
    }
    if (lines_.state() == ui::MemTable::State::Insert) {
        // Only new lines get a last cost; editing an old line keeps the one it has. While pasting_
        // is set, the value that came with the line is kept as well.
        if (s.costRight && !pasting_) {
            try {
                const auto last = lastCostOfNewLine(lines_.text(QStringLiteral("商品编号")));
                // No earlier cost is stored as null, which keeps it apart from a cost of 0.
                lines_.setValue(QStringLiteral("scjinjia"), last ? QVariant(*last) : QVariant());
            } catch (const db::DbError& e) {
                // The last cost is only extra information, so a failed read is logged and the line
                // still posts.
                os::debugLog(QStringLiteral("last purchase cost not read: ") + e.message());
            }
        }
        // Numbers the new line after those already counted: with four lines it gets 5.
        lines_.setValue(QStringLiteral("Xuhao"), lines_.recordCount() + 1);
    }
    const double quantity = lines_.number(kShuliang);
    // Rewrites the auxiliary text from the final quantity, which also replaces a typed text that
    // was no number.
    lines_.setValue(kFzshuliang, products::auxQuantityText(quantity, lines_.number(kFzxishu),
                                                           lines_.text(QStringLiteral("fzdanwei")),
                                                           lines_.text(QStringLiteral("danwei"))));
    lines_.setValue(QStringLiteral("xiaoji"), lineSubtotal(cost, quantity, s.decimals4));
}

}  // namespace purchasing
