/*
 * Gives the form registry one factory for each finance window, filed under the window's class
 * name. A form is later fetched by that name, as TGudingForm does when it asks for TAdd_Data_Form,
 * and the factory then builds it around the application context. The names are the whole agreement
 * between registering and fetching code: they are plain strings, so the compiler does not notice
 * when the two sides differ.
 */
#include "finance/finance_forms.h"
#include "finance/business_analysis_form.h"
#include "platform/ui/form_registry.h"
#include "finance/fixed_assets_form.h"
#include "finance/opening_assets_form.h"
#include "finance/record_forms.h"
#include "finance/money_accounts_form.h"
#include "finance/money_change_form.h"
#include "finance/money_set_form.h"
#include "finance/money_transfer_form.h"
#include "finance/voucher_add.h"
#include "finance/voucher_list.h"
#include "finance/voucher_look.h"
#include "finance/voucher_summary.h"

namespace finance {

// The factories hold a reference to `context` and run after this call has returned, so the object
// passed in must outlive them; a temporary would leave them with a dangling reference.
void createFinanceForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    // Fixed assets and the generic record forms they edit through.
    FormRegistry::addFactory(QStringLiteral("TAdd_Data_Form"), [&context] { return new TAdd_Data_Form(context); });
    FormRegistry::addFactory(QStringLiteral("TLOOK_DataForm"), [&context] { return new TLOOK_DataForm(context); });
    FormRegistry::addFactory(QStringLiteral("TLookMemoForm"), [&context] { return new TLookMemoForm(context); });
    FormRegistry::addFactory(QStringLiteral("TGudingForm"), [&context] { return new TGudingForm(context); });
    FormRegistry::addFactory(QStringLiteral("TQCGuDing"), [&context] { return new TQCGuDing(context); });
    // Cash and bank accounts.
    FormRegistry::addFactory(QStringLiteral("TMoneyATMForm"), [&context] { return new TMoneyATMForm(context); });
    FormRegistry::addFactory(QStringLiteral("TMoneySetForm"), [&context] { return new TMoneySetForm(context); });
    FormRegistry::addFactory(QStringLiteral("TMoneyDiaobo"), [&context] { return new TMoneyDiaobo(context); });
    FormRegistry::addFactory(QStringLiteral("TMoney_Change_Form"),
                             [&context] { return new TMoney_Change_Form(context); });
    // Vouchers.
    FormRegistry::addFactory(QStringLiteral("TShouzhi_Add"), [&context] { return new TShouzhi_Add(context); });
    // The key follows the class name letter for letter, lower-case s included.
    FormRegistry::addFactory(QStringLiteral("Tshouzhi_Look"), [&context] { return new Tshouzhi_Look(context); });
    FormRegistry::addFactory(QStringLiteral("TShouZhiManger"), [&context] { return new TShouZhiManger(context); });
    FormRegistry::addFactory(QStringLiteral("TShouZhiHuizong"), [&context] { return new TShouZhiHuizong(context); });
    // The business analysis.
    FormRegistry::addFactory(QStringLiteral("TJYForm"), [&context] { return new TJYForm(context); });
}

}  // namespace finance
