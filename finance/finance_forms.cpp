#include "finance/finance_forms.h"
#include "platform/ui/form_registry.h"

namespace finance {

void createFinanceForms() {
}

}  // namespace finance
