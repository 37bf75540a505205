#include "purchasing/purchase_forms.h"
#include "purchasing/purchase_dan.h"

namespace purchasing {

void createPurchaseForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TJinHuoDan;
}

}  // namespace purchasing
