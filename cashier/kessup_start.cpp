#include "cashier/kessup_start.h"
#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/login_form.h"
#include "cashier/till_login.h"
#include "platform/os/single_instance.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/every_damage.h"
#include "shell/pos_devices.h"
#include "shell/programs.h"
#include <QApplication>
#include <QSessionManager>

namespace cashier {

KessupStart::KessupStart() = default;
KessupStart::~KessupStart() = default;

std::unique_ptr<KessupStart> startKessup(QApplication& app, const QStringList& arguments,
                                         const QString& handedOverPassword) {
    ui::setApplicationTitle(QStringLiteral("Kessup"));
    auto started = std::make_unique<KessupStart>();
    started->instance = std::make_unique<os::SingleInstance>(shell::kessupInstance());
    if (!started->instance->acquired()) {
        ui::Dialogs::current().message(QStringLiteral("提示!"), QStringLiteral("Kessup已经运行。"), ui::Buttons::Ok,
                                       ui::Icon::None);
        return nullptr;
    }
    app.setQuitOnLastWindowClosed(false);
    ui::sayEveryDamage();
    started->poleDisplays = std::make_unique<shell::PoleDisplays>(ui::showMessage);
    started->cashierWindow = std::make_unique<Tform1>();
    Tform1* form1 = started->cashierWindow.get();
    QObject::connect(form1, &Tform1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The maintenance tools ask the till to close: as its user would, its
    // question asked in front of the tool's window, and before a login as
    // closing the login window does; never in the middle of a save or of
    // what a window over the till holds typed.
    started->instance->listenForCloseRequests([form1] {
        return ui::closeOnRequest(form1, [form1] {
            if (form1->isVisible()) return form1->close();
            form1->closeWithoutAsking();
            return true;
        });
    });
    // The session ends (log-off, shut-down): no question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, form1,
                     [form1](QSessionManager&) { form1->endSession(); });
    started->loginWindow = std::make_unique<TLoginForm>(form1);
    createCashierForms();
    started->loginWindow->show();
    if (!started->loginWindow->FormShow()) return nullptr;
    if (const std::optional<QString> name = handedOverName(arguments))
        started->loginWindow->doit(*name, handedOverPassword);
    return started;
}

int runKessup(QApplication& app) {
    const QString handedOver = shell::takeHandOverPassword();
    const std::unique_ptr<KessupStart> started = startKessup(app, app.arguments(), handedOver);
    return started ? app.exec() : 0;
}

}  // namespace cashier
