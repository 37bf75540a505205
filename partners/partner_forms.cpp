#include "partners/partner_forms.h"
#include "platform/ui/form_registry.h"
#include "partners/kehu_add.h"
#include "partners/kehu_edit.h"
#include "partners/kehu_excel_form.h"
#include "partners/kehu_form.h"
#include "partners/kehu_jf_form.h"
#include "partners/kehu_jz.h"
#include "partners/member_form.h"
#include "partners/sms_form.h"

namespace partners {

void createPartnerForms(shell::AppContext& /*context*/) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TKehu_ADD"), [] { return new TKehu_ADD; });
    FormRegistry::addFactory(QStringLiteral("TKeHuForm"), [] { return new TKeHuForm; });
    FormRegistry::addFactory(QStringLiteral("TKehu_EDIT"), [] { return new TKehu_EDIT; });
    FormRegistry::addFactory(QStringLiteral("TMemberForm"), [] { return new TMemberForm; });
    FormRegistry::addFactory(QStringLiteral("TKehuJF_Form"), [] { return new TKehuJF_Form; });
    FormRegistry::addFactory(QStringLiteral("TKehu_EXCEL_Form"), [] { return new TKehu_EXCEL_Form; });
    FormRegistry::addFactory(QStringLiteral("TSMSForm"), [] { return new TSMSForm; });
    FormRegistry::addFactory(QStringLiteral("TKehuJZ_Form"), [] { return new TKehuJZ_Form; });
}

}  // namespace partners
