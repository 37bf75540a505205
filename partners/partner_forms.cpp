#include "partners/partner_forms.h"
#include "partners/kehu_add.h"

namespace partners {

void createPartnerForms() {
    // A top-level window without a parent: it registers itself and lives until exit.
    new TKehu_ADD;
}

}  // namespace partners
