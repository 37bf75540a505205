#include "finance/finance_forms.h"
#include "finance/business_analysis_form.h"
#include "platform/ui/form_registry.h"

namespace finance {

void createFinanceForms() {
    ui::FormRegistry::addFactory(QStringLiteral("TJYForm"), [] { return new TJYForm; });
}

}  // namespace finance
