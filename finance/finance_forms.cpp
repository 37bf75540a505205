#include "finance/finance_forms.h"
#include "platform/ui/form_registry.h"
#include "finance/money_atm_form.h"
#include "finance/money_change_form.h"
#include "finance/money_set_form.h"
#include "finance/money_transfer_form.h"

namespace finance {

void createFinanceForms() {
    using ui::FormRegistry;
    // Cash and bank accounts.
    FormRegistry::addFactory(QStringLiteral("TMoneyATMForm"), [] { return new TMoneyATMForm; });
    FormRegistry::addFactory(QStringLiteral("TMoneySetForm"), [] { return new TMoneySetForm; });
    FormRegistry::addFactory(QStringLiteral("TMoneyDiaobo"), [] { return new TMoneyDiaobo; });
    FormRegistry::addFactory(QStringLiteral("TMoney_Change_Form"), [] { return new TMoney_Change_Form; });
}

}  // namespace finance
