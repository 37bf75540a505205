/*
 * Gathers the settings that pricing depends on into one struct and words the reference profit of a
 * document.
 */
#include "sales/sales_form_rules.h"
#include "platform/text/money.h"

namespace sales {

PricingSettings pricingOf(const shell::SettingsState& f, bool costRight) {
    PricingSettings s;
    s.minDiscount = f.MinDiscount;
    s.danjiaCaption = f.DanjiaCaption;
    s.pifajiaCaption = f.PifajiaCaption;
    s.huiyuanjiaCaption = f.HuiyuanjiaCaption;
    s.lastDealPrice = f.LastDealPrice;
    s.specialPriceTiers = f.SpecialPriceTiers;
    s.decimals4 = f.Decimals4;
    s.roundTotal = f.RoundTotal;
    s.costRight = costRight;
    return s;
}

QString referenceProfitMessage(const ui::MemTable& lines, double total) {
    double cost = 0;
    // A line of 3 at a cost of 10 adds 30; with a total of 50 the profit shown is 20.
    for (int r = 0; r < lines.recordCount(); ++r)
        cost += lines.value(r, QStringLiteral("jinjia")).toDouble() * lines.value(r, QStringLiteral("shuliang")).toDouble();
    // Rounded before it is subtracted, so the cost and profit shown match the total.
    cost = money::currency(cost);
    return QStringLiteral("参考最新进价总额为：") + money::formatCurrency(cost) + QStringLiteral("，参考利润为：") +
           money::formatTwoDecimals(total - cost);
}

}  // namespace sales
