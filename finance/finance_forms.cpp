#include "finance/finance_forms.h"
#include "platform/ui/form_registry.h"
#include "finance/guding_form.h"
#include "finance/qc_guding.h"
#include "finance/record_forms.h"
#include "finance/money_atm_form.h"
#include "finance/money_change_form.h"
#include "finance/money_set_form.h"
#include "finance/money_transfer_form.h"

namespace finance {

void createFinanceForms() {
    using ui::FormRegistry;
    // Fixed assets and the generic record forms they edit through.
    FormRegistry::addFactory(QStringLiteral("TAdd_Data_Form"), [] { return new TAdd_Data_Form; });
    FormRegistry::addFactory(QStringLiteral("TLOOK_DataForm"), [] { return new TLOOK_DataForm; });
    FormRegistry::addFactory(QStringLiteral("TLookMemoForm"), [] { return new TLookMemoForm; });
    FormRegistry::addFactory(QStringLiteral("TGudingForm"), [] { return new TGudingForm; });
    FormRegistry::addFactory(QStringLiteral("TQCGuDing"), [] { return new TQCGuDing; });
    // Cash and bank accounts.
    FormRegistry::addFactory(QStringLiteral("TMoneyATMForm"), [] { return new TMoneyATMForm; });
    FormRegistry::addFactory(QStringLiteral("TMoneySetForm"), [] { return new TMoneySetForm; });
    FormRegistry::addFactory(QStringLiteral("TMoneyDiaobo"), [] { return new TMoneyDiaobo; });
    FormRegistry::addFactory(QStringLiteral("TMoney_Change_Form"), [] { return new TMoney_Change_Form; });
}

}  // namespace finance
