/*
 * Turns a LineProduct into document line fields and back, with the same fourteen field names in
 * both directions. A field added to one function must be added to the other, or it is lost on the
 * way. The factor passes through cellOf and handedNumber, so that no number stays apart from 0.
 */
#include "products/line_product.h"
#include "platform/text/number_format.h"

namespace products {

QVariantMap lineProductFields(const LineProduct& p) {
    return {{QStringLiteral("商品编号"), p.code},      {QStringLiteral("pinming"), p.name},
            {QStringLiteral("guige"), p.model},         {QStringLiteral("danwei"), p.unit},
            {QStringLiteral("leibie"), p.category},     {QStringLiteral("zjma"), p.mnemonic},
            {QStringLiteral("pinpai"), p.brand},        {QStringLiteral("SPbeizhu"), p.productNote},
            {QStringLiteral("tiaoma"), p.barcode},      {QStringLiteral("yanse"), p.colour},
            {QStringLiteral("chima"), p.size},          {QStringLiteral("pici"), p.batch},
            {QStringLiteral("fzdanwei"), p.auxUnit},    {QStringLiteral("fzxishu"), cellOf(p.auxFactor)}};
}

LineProduct lineProductFrom(const std::function<QVariant(const QString&)>& cell) {
    const auto text = [&](const char* field) { return cell(QString::fromUtf8(field)).toString(); };
    // Filled by position, so the order must be that of LineProduct's members; two texts swapped
    // would still compile.
    return {text("商品编号"), text("pinming"), text("guige"),    text("danwei"),
            text("leibie"),   text("zjma"),    text("pinpai"),   text("SPbeizhu"),
            text("tiaoma"),   text("yanse"),   text("chima"),    text("pici"),
            text("fzdanwei"), handedNumber(cell(QStringLiteral("fzxishu")))};
}

std::optional<double> handedNumber(const QVariant& value) {
    // Tested first, because a null variant of a number type would convert to 0.
    if (value.isNull()) return std::nullopt;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // A numeric 2.5 is returned as it is, while the text "2.5" goes to parseNumber, whose rules
    // decide what text counts as a number.
    if (value.typeId() != QMetaType::QString && isNumber) return number;
    return text::parseNumber(value.toString());
}

}  // namespace products
