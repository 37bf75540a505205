// The till's sale on the generated shop, in the cashier window after its
// start, with a pole display configured on a pseudo-terminal:
//
// TillScanToPricedLine: a scanned barcode (one SKU of the till's warehouse)
// from Enter in the barcode box to the priced line in the grid, its price
// queued for the display and the window repainted. Each scan starts a new
// sale, so every one appends a line.
//
// TillChooseCustomer: choosing the customer with the most sales lines of
// the shop, with a member discount, in the customer search while the sale
// holds 20 lines: balance and points read, the discount applied to every
// line, the window showing the customer. chosen_ms is the choice up to the
// sale holding it, before the windows repaint; repaint_ms is a repaint of
// the whole cashier window with nothing changed.
//
// TillFiveHundredSales: 500 sales of three scanned lines each, committed
// from the window as its direct commit does (questions answered, receipts
// on), then the process's resident memory in MB: all of it, its own and
// the mapped files' (the database is mapped), and all of it when ready.
#include "bench/bench_shop.h"
#include "bench/counted_messages.h"
#include "bench/resident_memory.h"
#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/sale_list.h"
#include "cashier/customer_search_form.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include "shell/data_ini.h"
#include "shell/pos_devices.h"
#include "tests/fixtures/pty_pair.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <benchmark/benchmark.h>

namespace {

// A program folder with a copy of the shop (kept between runs, anew for a
// new shop), a data.ini naming the display's port, and that port mapped to
// the pseudo-terminal.
QString tillFolder(const QString& displayDevice) {
    const QString folder = benchProgramFolder(QStringLiteral("till-sale-"));
    const QString database = benchFolderDatabase(folder);
    os::setProgramFolder(folder, folder + QStringLiteral("/Kessup"));
    shell::DataIni ini;
    ini.KessupAccount = QStringLiteral("现金");
    ini.ReceiptFile = QStringLiteral("收银小票-58MM.fr3");
    ini.DisplayPort = QStringLiteral("COM2");
    shell::writeDataIni(ini);
    QSettings devices(folder + QStringLiteral("/data/program.ini"), QSettings::IniFormat);
    devices.setValue(QStringLiteral("Devices/COM2"), displayDevice);
    return database;
}

QString scalar(const QString& database, const QString& sql) {
    return db::Query::scalar(database, sql).asString();
}

// The cashier window of the delivered administrator, started on the shop,
// selling from the warehouse with the most SKU rows.
struct Till {
    PtyPair display;
    CountedMessages messages;
    ui::Dialogs* before = &ui::Dialogs::current();
    shell::PoleDisplays displays;
    QString database = tillFolder(display.slave());
    QString warehouse = scalar(database, QStringLiteral("SELECT 期初仓库 FROM 颜色尺码表 GROUP BY 期初仓库 "
                                                        "ORDER BY count(*) DESC LIMIT 1"));
    std::unique_ptr<cashier::Tform1> window;

    Till() {
        ui::Dialogs::install(&messages);
        cashier::createCashierForms();
        window = std::make_unique<cashier::Tform1>();
        window->ConnStr = database;
        window->CurUserName = QStringLiteral("管理员");
        window->CurUserRights = QString(100, QLatin1Char('1'));
        window->CurUserEmpNo = QStringLiteral("01");
        window->DefaultWarehouse = warehouse;
        window->FormShow();
        window->show();
        QApplication::processEvents();
    }
    ~Till() {
        window->closeWithoutAsking();
        window.reset();
        for (const char* name : {"TSales_SelectPro", "TSelectKeHuForm", "TKessup_KehuADD"})
            delete ui::FormRegistry::peek(QString::fromLatin1(name));
        ui::FormRegistry::clear();
        ui::Dialogs::install(before);
        db::Connection::closeAll();
    }

    // Barcodes that name exactly one SKU of the warehouse, spread over the
    // products.
    QStringList barcodes(int count) const {
        db::Query q(database);
        q.setSql(QStringLiteral("SELECT 条码 FROM 颜色尺码表 WHERE 期初仓库=:w AND 条码<>'' GROUP BY 条码 "
                                "HAVING count(*)=1 ORDER BY min(编号) LIMIT :n"));
        q.bind(QStringLiteral("w"), warehouse);
        q.bind(QStringLiteral("n"), count * 50);
        q.open();
        QStringList out;
        for (int i = 0; !q.eof() && out.size() < count; q.next(), ++i)
            if (i % 50 == 0) out << q.field(0).asString();
        return out;
    }

    void scan(const QString& code) {
        window->RzButtonEdit2->setText(code);
        window->SpeedButton2Click();
    }
};

void TillScanToPricedLine(benchmark::State& state) {
    Till till;
    const QStringList codes = till.barcodes(20);
    if (codes.isEmpty()) {
        state.SkipWithError("no barcode of a single SKU");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        till.window->Sale->clear();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        till.scan(codes[i++ % codes.size()]);
        QApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (till.window->MemTableEh1->recordCount() != 1) state.SkipWithError("the scan added no line");
        while (till.display.hasBytes()) till.display.read(1);
    }
}
BENCHMARK(TillScanToPricedLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

void TillChooseCustomer(benchmark::State& state) {
    Till till;
    const QString code = scalar(till.database, QStringLiteral("SELECT 客户编号 FROM 销售记录明细表 WHERE 客户编号 IN "
                                                              "(SELECT 客户编号 FROM 客户表 WHERE 客户类型<>'供应商') "
                                                              "GROUP BY 客户编号 ORDER BY count(*) DESC LIMIT 1"));
    {
        db::Query member(till.database);
        member.setSql(QStringLiteral("UPDATE 客户表 SET 会员折扣=0.9 WHERE 客户编号=:c"));
        member.bind(QStringLiteral("c"), code);
        member.exec();
    }
    const QStringList codes = till.barcodes(20);
    for (const QString& barcode : codes) till.scan(barcode);
    till.window->FlatEdit1->setText(code);
    till.window->loadmember();
    auto* search = ui::FormRegistry::get<cashier::TSelectKeHuForm>(QStringLiteral("TSelectKeHuForm"));
    for (auto _ : state) {
        search->searchFor(code);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        search->FlatButton1Click();
        const double chosen = clock.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["chosen_ms"] = chosen;
        // What showing any change costs: the whole cashier window painted
        // again with nothing changed, the least a repaint of it takes.
        clock.restart();
        till.window->repaint();
        state.counters["repaint_ms"] = clock.nsecsElapsed() / 1e6;
        state.counters["lines"] = till.window->MemTableEh1->recordCount();
        if (till.window->Sale->customer().code != code) state.SkipWithError("the customer was not chosen");
    }
}
BENCHMARK(TillChooseCustomer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void TillFiveHundredSales(benchmark::State& state) {
    os::keepOneMemoryPool();  // as the till's main does
    Till till;
    const QStringList codes = till.barcodes(20);
    // The benchmark's own search for barcodes read the whole SKU table
    // through the database's map; closing the connections drops those pages,
    // so what stays resident is the till's.
    db::Connection::closeAll();
    const QString first = till.window->RzEdit1->text();
    state.counters["rss_ready_mb"] = residentMegabytes();
    for (auto _ : state) {
        for (int sale = 0; sale < 500; ++sale) {
            for (int line = 0; line < 3; ++line) till.scan(codes[(sale + line) % codes.size()]);
            till.window->N18Click();
            QApplication::processEvents();
            while (till.display.hasBytes()) till.display.read(1);
        }
    }
    if (till.window->RzEdit1->text() == first) state.SkipWithError("no sale was committed");
    state.counters["rss_mb"] = residentMegabytes();
    state.counters["anon_mb"] = residentMegabytes("RssAnon");
    state.counters["file_mb"] = residentMegabytes("RssFile");
}
BENCHMARK(TillFiveHundredSales)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
