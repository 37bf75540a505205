#include "partners/partner_forms.h"
#include "partners/kehu_add.h"
#include "partners/kehu_edit.h"
#include "partners/kehu_excel_form.h"
#include "partners/kehu_form.h"
#include "partners/kehu_jf_form.h"
#include "partners/kehu_jz.h"
#include "partners/member_form.h"
#include "partners/sms_form.h"

namespace partners {

void createPartnerForms() {
    // Top-level windows without a parent: each registers itself and lives until exit.
    new TKehu_ADD;
    new TKeHuForm;
    new TKehu_EDIT;
    new TMemberForm;
    new TKehuJF_Form;
    new TKehu_EXCEL_Form;
    new TSMSForm;
    new TKehuJZ_Form;
}

}  // namespace partners
