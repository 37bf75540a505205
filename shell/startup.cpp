#include "shell/startup.h"
#include "platform/os/single_instance.h"
#include "platform/ui/dialogs.h"
#include "shell/change_pws_form.h"
#include "shell/clear_history.h"
#include "shell/human_manger.h"
#include "shell/log_form.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/programs.h"
#include "shell/pub_date_search.h"
#include "shell/quanxian_form.h"
#include "shell/settings_form.h"
#include "shell/show_sql_table.h"
#include <QApplication>

namespace shell {

int runOstrand(QApplication& app, const std::function<void()>& createSubsystemForms) {
    ui::setApplicationTitle(QStringLiteral("进销存系统"));
    os::SingleInstance instance(ostrandInstance());
    if (!instance.acquired()) {
        ui::Dialogs::current().message(QStringLiteral("提示!"), QStringLiteral("软件已经运行。"),
                                       ui::Buttons::Ok, ui::Icon::None);
        return 0;
    }
    app.setQuitOnLastWindowClosed(false);
    // Created once, in this order, and kept for the run.
    TForm1 form1;
    // Another program of the suite (the restore tool) may ask the back office
    // to close: it closes as its user would close the main window.
    instance.listenForCloseRequests([&form1] { return form1.close(); });
    TLoginForm loginForm(&form1);
    if (!loginForm.FormCreate()) return 0;
    TLogForm logForm;
    TShowSQLTable showSQLTable;
    TPubDateSearch pubDateSearch;
    THumanManger humanManger;
    TQuanXianForm quanXianForm;
    TChangePWSForm changePWSForm;
    TSysSetForm sysSetForm;
    TClearHistory clearHistory;
    if (createSubsystemForms) createSubsystemForms();
    loginForm.show();
    return app.exec();
}

}  // namespace shell
