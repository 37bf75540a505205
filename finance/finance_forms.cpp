#include "finance/finance_forms.h"
#include "platform/ui/form_registry.h"
#include "finance/guding_form.h"
#include "finance/qc_guding.h"
#include "finance/record_forms.h"

namespace finance {

void createFinanceForms() {
    using ui::FormRegistry;
    // Fixed assets and the generic record forms they edit through.
    FormRegistry::addFactory(QStringLiteral("TAdd_Data_Form"), [] { return new TAdd_Data_Form; });
    FormRegistry::addFactory(QStringLiteral("TLOOK_DataForm"), [] { return new TLOOK_DataForm; });
    FormRegistry::addFactory(QStringLiteral("TLookMemoForm"), [] { return new TLookMemoForm; });
    FormRegistry::addFactory(QStringLiteral("TGudingForm"), [] { return new TGudingForm; });
    FormRegistry::addFactory(QStringLiteral("TQCGuDing"), [] { return new TQCGuDing; });
}

}  // namespace finance
