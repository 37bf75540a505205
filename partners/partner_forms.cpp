/*
 * Maps the class names of the eight partner windows to factories in the form registry, so that a
 * window can be asked for by name without its header. Each factory closes over the application
 * context by reference and passes it to the window it builds.
 */
#include "partners/partner_forms.h"
#include "platform/ui/form_registry.h"
#include "partners/partner_add_form.h"
#include "partners/partner_record_form.h"
#include "partners/partner_import_form.h"
#include "partners/partner_list_form.h"
#include "partners/points_ledger_form.h"
#include "partners/customer_settlement_form.h"
#include "partners/member_form.h"
#include "partners/sms_form.h"

namespace partners {

// The factories keep a reference to the context rather than a copy, and they run long after this
// function has returned. The context therefore has to outlive the last window built from it; a
// temporary passed here would leave the lambdas dangling.
void createPartnerForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TKehu_ADD"), [&context] { return new TKehu_ADD(context); });
    FormRegistry::addFactory(QStringLiteral("TKeHuForm"), [&context] { return new TKeHuForm(context); });
    FormRegistry::addFactory(QStringLiteral("TKehu_EDIT"), [&context] { return new TKehu_EDIT(context); });
    FormRegistry::addFactory(QStringLiteral("TMemberForm"), [&context] { return new TMemberForm(context); });
    FormRegistry::addFactory(QStringLiteral("TKehuJF_Form"), [&context] { return new TKehuJF_Form(context); });
    FormRegistry::addFactory(QStringLiteral("TKehu_EXCEL_Form"), [&context] { return new TKehu_EXCEL_Form(context); });
    FormRegistry::addFactory(QStringLiteral("TSMSForm"), [&context] { return new TSMSForm(context); });
    FormRegistry::addFactory(QStringLiteral("TKehuJZ_Form"), [&context] { return new TKehuJZ_Form(context); });
}

}  // namespace partners
