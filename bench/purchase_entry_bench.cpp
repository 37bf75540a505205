// The purchase document's entry on the generated shop (20,000 products,
// 60,000 SKU rows): the purchase picker's product search as the shown picker
// runs it (statement and list), and a 5,000-line data-collector file
// entered into the document through its line rules, as 导入文本 takes it.
// The import reserves a document number as it clears the document, so it
// works on a copy of the shop, kept between runs.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"
#include "platform/ui/form_registry.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_import.h"
#include "purchasing/purchase_select_product.h"
#include "shell/main_window.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

struct Login {
    MainWindowOnContext form1;
    explicit Login(const QString& connStr = benchShopFile()) {
        form1.ConnStr = connStr;
        form1.CurUserRights = QString(100, u'1');
        form1.DanjiaCaption = QStringLiteral("单价");
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    }
    ~Login() { ui::FormRegistry::remove(QStringLiteral("TForm1")); }
};

// Arg 0: a product name as the staff type it; 1: every product.
void BM_PurchasePickerSearch(benchmark::State& state) {
    Login login;
    TJinhuo_SelectProduct picker(login.form1);
    picker.show();
    const QString name = state.range(0) == 0
                             ? db::Query::scalar(benchShopFile(), QStringLiteral("select 品名 from 商品表 where ID=10000"))
                                   .asString()
                             : QString();
    picker.FlatComboBox4->setEditText(name);
    for (auto _ : state) {
        picker.FlatButton7Click();
        state.counters["rows"] = picker.ADOQuery1.recordCount();
    }
}
BENCHMARK(BM_PurchasePickerSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A file of 5,000 distinct SKU barcodes, each with a quantity, replacing
// the document's lines, as 导入文本 takes it.
void BM_ImportTerminalFile(benchmark::State& state) {
    Login login(benchShopCopy(QStringLiteral("purchase_entry-")));
    TJinhuo_SelectProduct picker(login.form1);
    TJinHuoDan dan(login.form1);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("终端.txt"));
    {
        QString text;
        for (const QString& barcode : db::Query::firstColumn(
                 benchShopFile(),
                 QStringLiteral("select 条码 from 颜色尺码表 where 条码<>'' group by 条码 having count(*)=1 limit 5000")))
            text += barcode + QStringLiteral("\t3\r\n");
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(text::toGbk(text));
    }
    for (auto _ : state) {
        dan.importTerminalFile(path);
        state.counters["lines"] = dan.MemTableEh1->recordCount();
    }
}
BENCHMARK(BM_ImportTerminalFile)->Unit(benchmark::kMillisecond);

}  // namespace
