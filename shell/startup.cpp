#include "shell/startup.h"
#include "platform/os/single_instance.h"
#include "platform/ui/dialogs.h"
#include "shell/change_pws_form.h"
#include "shell/human_manger.h"
#include "shell/log_form.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/pub_date_search.h"
#include "shell/quanxian_form.h"
#include "shell/show_sql_table.h"
#include <QApplication>

namespace shell {

int runOstrand(QApplication& app, const std::function<void()>& createSubsystemForms) {
    ui::setApplicationTitle(QStringLiteral("进销存系统"));
    os::SingleInstance instance(QStringLiteral("Orvanmux"));
    if (!instance.acquired()) {
        ui::Dialogs::current().message(QStringLiteral("提示!"), QStringLiteral("软件已经运行。"),
                                       ui::Buttons::Ok, ui::Icon::None);
        return 0;
    }
    app.setQuitOnLastWindowClosed(false);
    // Created once, in this order, and kept for the run.
    TForm1 form1;
    TLoginForm loginForm(&form1);
    if (!loginForm.FormCreate()) return 0;
    TLogForm logForm;
    TShowSQLTable showSQLTable;
    TPubDateSearch pubDateSearch;
    THumanManger humanManger;
    TQuanXianForm quanXianForm;
    TChangePWSForm changePWSForm;
    if (createSubsystemForms) createSubsystemForms();
    loginForm.show();
    return app.exec();
}

}  // namespace shell
