// The back office with the full stock view read: the program's own start-up
// and login on a copy of the generated shop (as startup_bench's
// OstrandOnTheShop), then 库存信息 opened from the main window and asked for
// every warehouse, as a person does. Times the first open (the click on 查询
// to its first screen drawn), then lets the grid read every row by itself
// while the program is idle, as it does when nobody touches it, and reads
// the process's memory: its own (anonymous) and all it holds resident. One
// start per process, so the figures are a fresh program's:
//   stock_view_window_bench
#include "bench/bench_shop.h"
#include "bench/counted_messages.h"
#include "bench/resident_memory.h"
#include "inventory/stock_view_form.h"
#include "ostrand/ostrand_forms.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

void BackOfficeWithTheFullStockView(benchmark::State& state) {
    os::keepFreedMemory();  // as the back office's main does
    const QString folder = benchProgramFolder(QStringLiteral("stockview-"));
    os::setProgramFolder(folder, folder + QStringLiteral("/Ostrand"));
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    {
        db::Query offline(benchFolderDatabase(folder));  // the last run's operator is not still online
        offline.setSql(QStringLiteral("update 员工资料表 set 上线时间=null"));
        offline.exec();
    }
    db::Connection::closeAll();
    CountedMessages messages;
    ui::Dialogs& before = ui::Dialogs::current();
    ui::Dialogs::install(&messages);
    os::installChineseTranslations(app);
    ui::installApplicationRules(app);
    std::unique_ptr<shell::OstrandStart> started = shell::startOstrand(app, ostrand::registerSubsystemForms);
    if (!started) {
        state.SkipWithError("start-up refused");
        return;
    }
    started->loginWindow->ComboBox1->setCurrentText(QStringLiteral("管理员"));
    started->loginWindow->Edit2->setText(QStringLiteral("486"));
    started->loginWindow->FlatButton1Click();
    QApplication::processEvents();
    const double loggedIn = residentMegabytes("RssAnon");

    for (auto _ : state) {
        started->mainWindow->findChild<QToolButton*>(QStringLiteral("FlatButton11"))->click();
        auto* view = ui::FormRegistry::get<TKuCunForm>(QStringLiteral("TKuCunForm"));
        if (!view || !view->isVisible()) {
            state.SkipWithError("the stock view did not open");
            break;
        }
        QApplication::processEvents();
        view->RzComboBox1->setEditText(QString());  // every warehouse
        QElapsedTimer clock;
        clock.start();
        view->RzBitBtn1Click();
        view->DBGrideh1->repaint();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["first_open_ms"] = clock.nsecsElapsed() / 1e6;
        const auto* model = static_cast<const ui::GridModel*>(view->DBGrideh1->model());
        while (!model->complete()) QApplication::processEvents();
        state.counters["all_read_ms"] = clock.nsecsElapsed() / 1e6;
        QApplication::processEvents();  // the footer's sums
        state.counters["rows"] = view->DBGrideh1->recordCount();
        state.counters["anon_mb"] = residentMegabytes("RssAnon");
        state.counters["rss_mb"] = residentMegabytes("VmRSS");
        state.counters["anon_at_login_mb"] = loggedIn;
        state.counters["messages"] = messages.shown;
        view->close();
    }
    // Ends without the main window's closing, which would back up and stamp
    // the operator.
    started->mainWindow->hide();
    started.reset();
    ui::FormRegistry::clear();
    ui::Dialogs::install(&before);
    os::setInstanceFolder({});
    db::Connection::closeAll();
}
BENCHMARK(BackOfficeWithTheFullStockView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
