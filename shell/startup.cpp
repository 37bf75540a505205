#include "shell/startup.h"
#include "platform/os/single_instance.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/every_damage.h"
#include "platform/ui/form_registry.h"
#include "shell/change_pws_form.h"
#include "shell/clear_history.h"
#include "shell/staff_form.h"
#include "shell/log_form.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/pos_devices.h"
#include "shell/programs.h"
#include "shell/pub_date_search.h"
#include "shell/rights_form.h"
#include "shell/settings_form.h"
#include "shell/show_sql_table.h"
#include <QApplication>

namespace shell {

void registerShellForms(AppContext& context) {
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TLogForm"), [&context] { return new TLogForm(context); });
    FormRegistry::addFactory(QStringLiteral("TShowSQLTable"), [&context] { return new TShowSQLTable(context); });
    FormRegistry::addFactory(QStringLiteral("TPubDateSearch"), [&context] { return new TPubDateSearch(context); });
    FormRegistry::addFactory(QStringLiteral("THumanManger"), [&context] { return new THumanManger(context); });
    FormRegistry::addFactory(QStringLiteral("TQuanXianForm"), [&context] { return new TQuanXianForm(context); });
    FormRegistry::addFactory(QStringLiteral("TChangePWSForm"), [&context] { return new TChangePWSForm(context); });
    FormRegistry::addFactory(QStringLiteral("TSysSetForm"), [&context] { return new TSysSetForm(context); });
    FormRegistry::addFactory(QStringLiteral("TClearHistory"), [&context] { return new TClearHistory(context); });
}

OstrandStart::OstrandStart() = default;
OstrandStart::~OstrandStart() = default;

std::unique_ptr<OstrandStart> startOstrand(QApplication& app, const SubsystemForms& createSubsystemForms) {
    ui::setApplicationTitle(QStringLiteral("进销存系统"));
    auto started = std::make_unique<OstrandStart>();
    started->instance = std::make_unique<os::SingleInstance>(ostrandInstance());
    if (!started->instance->acquired()) {
        ui::Dialogs::current().message(QStringLiteral("提示!"), QStringLiteral("软件已经运行。"),
                                       ui::Buttons::Ok, ui::Icon::None);
        return nullptr;
    }
    app.setQuitOnLastWindowClosed(false);
    ui::sayEveryDamage();
    started->poleDisplays = std::make_unique<PoleDisplays>(ui::showMessage);
    // The run's context is made first, and goes after the main window that
    // shows it. The login window decides the database at its creation: both
    // windows are built now. Every other window is built the first time it
    // is opened, handed the context and kept for the run.
    started->context = std::make_unique<AppContext>();
    started->mainWindow = std::make_unique<TForm1>(*started->context);
    TForm1* form1 = started->mainWindow.get();
    // Another program of the suite (the restore tool) may ask the back office
    // to close: it closes as its user would close the main window, unless
    // that would cut off a save or drop what is being typed.
    started->instance->listenForCloseRequests(
        [form1] { return ui::closeOnRequest(form1, [form1] { return form1->close(); }); });
    started->loginWindow = std::make_unique<TLoginForm>(form1);
    if (!started->loginWindow->FormCreate()) return nullptr;
    registerShellForms(*started->context);
    if (createSubsystemForms) createSubsystemForms(*started->context);
    started->loginWindow->show();
    return started;
}

int runOstrand(QApplication& app, const SubsystemForms& createSubsystemForms) {
    const std::unique_ptr<OstrandStart> started = startOstrand(app, createSubsystemForms);
    return started ? app.exec() : 0;
}

}  // namespace shell
