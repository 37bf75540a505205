#include "sales/sales_form_rules.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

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
    for (int r = 0; r < lines.recordCount(); ++r)
        cost += lines.value(r, QStringLiteral("jinjia")).toDouble() * lines.value(r, QStringLiteral("shuliang")).toDouble();
    cost = money::currency(cost);
    return QStringLiteral("参考最新进价总额为：") + db::Field(cost).asString() + QStringLiteral("，参考利润为：") +
           text::formatFloat(QStringLiteral("0.00"), total - cost);
}

}  // namespace sales
