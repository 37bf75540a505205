// Time from the till's start to its cashier window ready for the first scan.
//
// KessupOnTheShop: the till's own start-up (startKessup as its main runs
// it, the process and its QApplication being there already) on a copy of
// the generated shop in a program folder of its own with the data.ini the
// back office writes, up to the login window drawn; then the login of the
// delivered administrator up to the cashier window drawn with its start run
// (settings, lists, default customer, shift, reserved number, held-sale
// count). The messages shown on the way are answered at once and counted.
// One start per process, as a person meets it:
//   kessup_start_bench --benchmark_filter=KessupOnTheShop
#include "bench/bench_shop.h"
#include "bench/counted_messages.h"
#include "cashier/cashier_window.h"
#include "cashier/kessup_start.h"
#include "cashier/login_form.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/data_ini.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program folder beside the generated shop, its data/data.mdb a copy of
// the shop kept between runs (a new shop gets a new folder), with the
// data.ini the back office would have written.
QString tillProgramFolder() {
    const QString folder = benchProgramFolder(QStringLiteral("kessup-"));
    os::setProgramFolder(folder, folder + QStringLiteral("/Kessup"));
    shell::DataIni ini;
    ini.KessupAccount = QStringLiteral("现金");
    ini.ReceiptFile = QStringLiteral("收银小票-58MM.fr3");
    shell::writeDataIni(ini);
    return folder;
}

void KessupOnTheShop(benchmark::State& state) {
    const QString folder = tillProgramFolder();
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    for (auto _ : state) {
        {
            // The previous run's operator is not still online.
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
        os::installChineseTranslations(app);
        ui::installApplicationRules(app);
        std::unique_ptr<cashier::KessupStart> started = cashier::startKessup(app, {}, {});
        if (!started) {
            state.SkipWithError("start-up refused");
            break;
        }
        QApplication::processEvents();
        const double toLogin = clock.nsecsElapsed() / 1e9;

        started->loginWindow->ComboBox1->setEditText(QStringLiteral("管理员"));
        started->loginWindow->Edit2->setText(QStringLiteral("486"));
        clock.restart();
        started->loginWindow->FlatButton1Click();
        QApplication::processEvents();
        const double toWindow = clock.nsecsElapsed() / 1e9;
        if (!started->cashierWindow->Started) state.SkipWithError("the login did not start the cashier window");

        state.SetIterationTime(toLogin + toWindow);
        state.counters["toLogin_ms"] = toLogin * 1000;
        state.counters["toWindow_ms"] = toWindow * 1000;
        state.counters["messages"] = messages.shown;
        // The close releases the reservation and stamps the operator off.
        started->cashierWindow->closeWithoutAsking();
        started.reset();
        ui::FormRegistry::clear();
        ui::Dialogs::install(&before);
    }
    os::setInstanceFolder({});
    db::Connection::closeAll();
}
BENCHMARK(KessupOnTheShop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
