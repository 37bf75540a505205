// The sales document on the generated shop (50,000 customers, one of them
// with some 5,000 documents, 2,000,000 document lines): saving a 20-line
// document from its number check to the commit, the customer search, a
// customer's balance and points, and a scanned barcode becoming a priced
// line. Saves work on a copy of the shared shop file, kept between runs.
#include "bench/bench_shop.h"
#include "documents/customer_search.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "products/stock_picker_form.h"
#include "sales/sales_document_form.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_save.h"
#include "shell/document_numbers.h"
#include "shell/main_window.h"
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The static local makes the copy on the first call; later calls in the same process get the same
// path.
QString shopCopy() {
    static const QString path = benchShopCopy(QStringLiteral("sales-"));
    return path;
}

// The best-selling SKUs of a store, with their product's prices.
db::Query someSkus(const QString& conn, int count) {
    db::Query q(conn);
    // Rows without a barcode are left out, since the scan bench types this column. The warehouse
    // is the one both benches put on their documents, so the two must be changed together.
    q.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.单价,p.进价,p.批发价,p.会员价 "
                            "from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 "
                            "where s.条码<>'' and s.期初仓库='一号门店' limit :n"));
    q.bind(QStringLiteral("n"), count);
    q.open();
    return q;
}

// The lines and the header are built once, before timing. Each pass saves the same content under a
// newly drawn number, so the measured work is the save alone.
void BM_SaveTwentyLineDocument(benchmark::State& state) {
    const QString conn = shopCopy();
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("88");
    n.danhaoDigits = QStringLiteral("6");
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    db::Query skus = someSkus(conn, 20);
    for (; !skus.eof(); skus.next()) {
        lines.append();
        // Copies one column of the current SKU row into the line being filled; the first name is
        // the line's field, the second the query's column.
        const auto copy = [&](const char* field, const char* column) {
            lines.setValue(QString::fromUtf8(field), skus.field(QString::fromUtf8(column)).value());
        };
        copy("商品编号", "商品编号");
        copy("yanse", "颜色");
        copy("chima", "尺码");
        copy("tiaoma", "条码");
        copy("pici", "批次");
        copy("pinming", "品名");
        // One list price fills three price fields, which agrees with the zhekou of 1 set below.
        copy("yuanjia", "单价");
        copy("danjia", "单价");
        copy("shijia", "单价");
        copy("jinjia", "进价");
        copy("pifajia", "批发价");
        copy("huiyuanjia", "会员价");
        lines.setValue(QStringLiteral("zhekou"), 1);
        lines.setValue(QStringLiteral("shuliang"), 2);
        lines.setValue(QStringLiteral("cangku"), QStringLiteral("一号门店"));
        lines.setValue(QStringLiteral("SHday"), 30);
        lines.post();
    }
    sales::SalesHeader h;
    h.date = QDate::currentDate().toString(Qt::ISODate);
    h.customerCode = QStringLiteral("001");
    h.customerName = db::Query::scalar(conn, QStringLiteral("select 客户名称 from 客户表 where 客户编号='001'")).asString();
    h.warehouse = QStringLiteral("一号门店");
    // The factor 2 is the shuliang given to each line above; change one and the other must follow.
    // If the 20 prices add up to 1500, total and paid are both 3000, so the document is paid in
    // full.
    h.total = h.paid = lines.sum(QStringLiteral("shijia")) * 2;
    for (auto _ : state) {
        // Drawing the number is kept off the clock. It has to happen in every pass, because each
        // save is a document of its own and needs its own number.
        state.PauseTiming();
        h.number = shell::drawNumber(n, QStringLiteral("销售记录表"), QDate::currentDate(), QStringLiteral("运费"),
                                     QStringLiteral("日期")).number;
        state.ResumeTiming();
        if (sales::saveSalesDocument(n, h, lines, std::nullopt) != sales::SaveResult::Saved)
            state.SkipWithError("number lost");
    }
}
BENCHMARK(BM_SaveTwentyLineDocument)->Unit(benchmark::kMillisecond);

void BM_CustomerSearch(benchmark::State& state) {
    const QString conn = benchShopFile();
    // Argument 0 searches by a single character of a name, argument 1 by a run of digits; the
    // label set at the end follows the same choice.
    const QString keyword = state.range(0) == 0 ? QStringLiteral("强") : QStringLiteral("3812");
    db::Query q;
    for (auto _ : state) {
        documents::searchCustomers(q, conn, {keyword, QString(), false});
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetLabel(state.range(0) == 0 ? "part of a name" : "part of a phone number");
}
BENCHMARK(BM_CustomerSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CustomerBalanceAndPoints(benchmark::State& state) {
    const QString conn = benchShopFile();
    const QString code = QStringLiteral("001");
    // The table holds one row per document line, so distinct numbers are counted: a document of 20
    // lines counts once. The figure goes into the label, to show how much history the timing
    // covers, and is read before the clock starts.
    const QString documents = db::Query::scalar(conn, QStringLiteral("select count(distinct 单号) from 销售记录明细表 "
                                                                     "where 客户编号='001'"))
                                  .asString();
    // One pass computes both figures, so the reported time is their sum.
    for (auto _ : state) {
        benchmark::DoNotOptimize(partners::customerBalance(conn, code));
        benchmark::DoNotOptimize(partners::customerPoints(conn, code));
    }
    state.SetLabel((documents + QStringLiteral(" documents")).toStdString());
}
BENCHMARK(BM_CustomerBalanceAndPoints)->Unit(benchmark::kMillisecond);

// A barcode typed into the document's barcode box until its line is priced
// in the grid.
void BM_ScanBarcode(benchmark::State& state) {
    const QString conn = benchShopFile();
    MainWindowOnContext form1;
    form1.ConnStr = conn;
    // A string of one hundred '1' characters, so whichever of these positions is looked up reads
    // '1'.
    form1.CurUserRights = QString(100, u'1');
    form1.DanjiaCaption = QStringLiteral("单价");
    form1.PifajiaCaption = QStringLiteral("批发价");
    form1.HuiyuanjiaCaption = QStringLiteral("会员价");
    form1.MinDiscount = QStringLiteral("0");
    form1.LastDealPrice = true;
    // The registry is handed the address of a local object, so the entry is removed at the end,
    // before form1 goes out of scope.
    ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    {
        // The inner block destroys both windows while form1 is still alive and registered; dan
        // goes first, then picker.
        TSales_SelectPro picker(form1);
        TSales_Dan dan(form1);
        // The same warehouse that someSkus filters on, so the scanned SKUs belong to it. The price
        // label repeats the text given to DanjiaCaption above.
        dan.FlatComboBox2->setEditText(QStringLiteral("一号门店"));
        dan.JiaLabel->setText(QStringLiteral("单价"));
        dan.RzButtonEdit1->setText(QStringLiteral("散客"));
        QStringList barcodes;
        for (db::Query skus = someSkus(conn, 200); !skus.eof(); skus.next())
            barcodes << skus.field(QStringLiteral("条码")).asString();
        int i = 0;
        for (auto _ : state) {
            // Keeps the grid short, so that a scan costs about the same late in the run as early.
            // Once 40 lines are reached the table is emptied with the clock stopped.
            if (dan.MemTableEh1->recordCount() >= 40) {
                state.PauseTiming();
                dan.MemTableEh1->emptyTable();
                state.ResumeTiming();
            }
            // The barcodes are used in turn and start over at the end: with 200 of them, pass 200
            // counted from 0 takes the first again.
            dan.RzButtonEdit2->setText(barcodes[i++ % barcodes.size()]);
            // The button's handler is called directly, so the scan runs inside the timed pass
            // without waiting for an event loop.
            dan.RzButtonEdit2ButtonClick();
        }
    }
    ui::FormRegistry::remove(QStringLiteral("TForm1"));
}
BENCHMARK(BM_ScanBarcode)->Unit(benchmark::kMillisecond);

}  // namespace
