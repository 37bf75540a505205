#include "finance/finance_forms.h"
#include "platform/ui/form_registry.h"
#include "finance/voucher_add.h"
#include "finance/voucher_list.h"
#include "finance/voucher_look.h"
#include "finance/voucher_summary.h"

namespace finance {

void createFinanceForms() {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TShouzhi_Add"), [] { return new TShouzhi_Add; });
    FormRegistry::addFactory(QStringLiteral("Tshouzhi_Look"), [] { return new Tshouzhi_Look; });
    FormRegistry::addFactory(QStringLiteral("TShouZhiManger"), [] { return new TShouZhiManger; });
    FormRegistry::addFactory(QStringLiteral("TShouZhiHuizong"), [] { return new TShouZhiHuizong; });
}

}  // namespace finance
