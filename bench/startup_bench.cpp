// Time from the back office's start to its login window, and from the login
// to its main window.
//
// StartToLoginWindow: the main window and the login window alone on the
// delivered database: the database opened and probed, the operators listed
// and the login-time settings read.
//
// OstrandOnTheShop: the program's own start-up (its process set-up, then
// startOstrand with every subsystem's windows registered, as its main runs
// it; the process and its QApplication are there already) on a copy of the
// generated shop in a program folder of its own, up to the login window
// drawn; then the login of the delivered administrator up to the main
// window drawn (its settings, lookup lists and data.ini read; the start-up
// task it runs a second later is not timed). The messages the main window
// shows on the way are answered at once and counted. One start per
// process, as a person meets it:
//   startup_bench --benchmark_filter=OstrandOnTheShop
#include "bench/bench_shop.h"
#include "bench/counted_messages.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "ostrand/ostrand_forms.h"
#include "shell/startup.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

void StartToLoginWindow(benchmark::State& state) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    schema.open(QIODevice::ReadOnly);
    db::Connection::createFromScript(dir.filePath(QStringLiteral("data/data.mdb")),
                                     QString::fromUtf8(schema.readAll()));
    os::setProgramFolder(dir.path(), dir.filePath(QStringLiteral("Ostrand")));
    for (auto _ : state) {
        db::Connection::closeAll();  // every start opens the file anew
        MainWindowOnContext form1;
        TLoginForm login(&form1);
        if (!login.FormCreate()) state.SkipWithError("start-up refused");
        login.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(login.ComboBox1->count());
    }
    db::Connection::closeAll();
}
BENCHMARK(StartToLoginWindow)->Unit(benchmark::kMillisecond);

void OstrandOnTheShop(benchmark::State& state) {
    const QString folder = benchProgramFolder(QStringLiteral("startup-"));
    os::setProgramFolder(folder, folder + QStringLiteral("/Ostrand"));
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    for (auto _ : state) {
        // The previous run's operator is not still online.
        {
            db::Query offline(benchFolderDatabase(folder));
            offline.setSql(QStringLiteral("update 员工资料表 set 上线时间=null"));
            offline.exec();
        }
        db::Connection::closeAll();
        CountedMessages messages;
        ui::Dialogs& before = ui::Dialogs::current();
        ui::Dialogs::install(&messages);

        QElapsedTimer clock;
        clock.start();
        // As the program's main: its process set-up, then its start-up.
        os::installChineseTranslations(app);
        ui::installApplicationRules(app);
        std::unique_ptr<shell::OstrandStart> started = shell::startOstrand(app, ostrand::registerSubsystemForms);
        if (!started) {
            state.SkipWithError("start-up refused");
            break;
        }
        QApplication::processEvents();
        const double toLogin = clock.nsecsElapsed() / 1e9;

        started->loginWindow->ComboBox1->setCurrentText(QStringLiteral("管理员"));
        started->loginWindow->Edit2->setText(QStringLiteral("486"));
        clock.restart();
        started->loginWindow->FlatButton1Click();
        QApplication::processEvents();
        const double toMain = clock.nsecsElapsed() / 1e9;
        if (!started->mainWindow->isVisible()) state.SkipWithError("the login did not show the main window");

        state.SetIterationTime(toLogin + toMain);
        state.counters["toLogin_ms"] = toLogin * 1000;
        state.counters["toMain_ms"] = toMain * 1000;
        state.counters["messages"] = messages.shown;
        // The run ends without the main window's closing, which would back up
        // and stamp the operator: only what the start built goes.
        started->mainWindow->hide();
        started.reset();
        ui::FormRegistry::clear();
        ui::Dialogs::install(&before);
    }
    os::setInstanceFolder({});
    db::Connection::closeAll();
}
BENCHMARK(OstrandOnTheShop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
