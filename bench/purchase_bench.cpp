// The purchase document on the generated shop: saving a 200-line document
// that creates 50 new products with their SKU rows, from the number check to
// the commit. Saves work on a copy of the shared shop file, kept between runs.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_save.h"
#include "shell/document_numbers.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Each iteration builds a fresh document and draws its number with the clock paused, so the
// measured time holds savePurchaseDocument alone. Nothing here undoes a save: the copy of the shop
// keeps what earlier iterations and runs put into it.
void BM_SaveDocumentWithNewProducts(benchmark::State& state) {
    const QString conn = benchShopCopy(QStringLiteral("purchase-"));
    shell::Numbering n;
    n.connStr = conn;
    n.operatorName = QStringLiteral("压测");
    n.employeeNo = QStringLiteral("87");
    n.danhaoDigits = QStringLiteral("6");
    db::Query skus(conn);
    // At most 150 existing SKU rows, each joined to its product; with the 50 new products below
    // they make up the 200 lines. The result is opened once and rewound by first() in every
    // iteration.
    skus.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.单价,p.进价,p.批发价,p.会员价 "
                               "from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 limit 150"));
    skus.open();
    purchasing::PurchaseHeader h;
    h.date = QDate::currentDate().toString(Qt::ISODate);
    h.supplierCode = QStringLiteral("S-bench");
    h.supplierName = QStringLiteral("压测供应商");
    h.warehouse = QStringLiteral("一号门店");
    h.account = QStringLiteral("现金");
    purchasing::SaveOptions options;
    options.openingWarehouse = QStringLiteral("一号门店");
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ui::MemTable lines;
        lines.setFields(purchasing::purchaseLineFields());
        const auto add = [&](const QVariantMap& line) {
            lines.append();
            for (auto it = line.begin(); it != line.end(); ++it) lines.setValue(it.key(), it.value());
            // Set after the line's own fields, so quantity 3 and fzxishu 0 win over whatever the
            // map carried.
            lines.setValue(QStringLiteral("shuliang"), 3);
            lines.setValue(QStringLiteral("fzxishu"), 0);
            lines.post();
        };
        for (skus.first(); !skus.eof(); skus.next()) {
            QVariantMap product, sku;
            for (const char* c : {"商品编号", "品名", "单价", "进价", "批发价", "会员价"})
                product.insert(QString::fromUtf8(c), skus.field(QString::fromUtf8(c)).value());
            for (const char* c : {"颜色", "尺码", "条码", "批次"})
                sku.insert(QString::fromUtf8(c), skus.field(QString::fromUtf8(c)).value());
            add(purchasing::lineFromProduct(product, sku));
        }
        // The process id and this counter keep the product codes new in a copy that outlives the
        // process: in process 4321 the second iteration's product with i = 7 gets BN4321-2-7. With
        // a code already in the shop, the save would no longer be creating that product.
        ++run;
        for (int i = 0; i < 50; ++i)
            add({{QStringLiteral("商品编号"), QStringLiteral("BN%1-%2-%3").arg(QCoreApplication::applicationPid()).arg(run).arg(i)},
                 {QStringLiteral("pinming"), QStringLiteral("新品%1").arg(i)},
                 {QStringLiteral("yanse"), QStringLiteral("红")},
                 {QStringLiteral("tiaoma"), QStringLiteral("B%1%2%3").arg(QCoreApplication::applicationPid()).arg(run).arg(i)},
                 {QStringLiteral("shijia"), 12.5}, {QStringLiteral("jinjia"), 12.5}, {QStringLiteral("danjia"), 25},
                 {QStringLiteral("pifajia"), 20}, {QStringLiteral("huiyuanjia"), 22}});
        // Summed only after all lines are posted; paid equals total, so the document is paid in
        // full.
        h.total = h.paid = lines.sum(QStringLiteral("xiaoji"));
        // Drawn anew each time, because the number before it went to the document of the previous
        // iteration.
        h.number = shell::drawNumber(n, QStringLiteral("采购明细表"), QDate::currentDate(), QStringLiteral("运费"),
                                     QStringLiteral("日期")).number;
        state.ResumeTiming();
        if (purchasing::savePurchaseDocument(n, h, lines, options) != purchasing::SaveResult::Saved)
            state.SkipWithError("number lost");
    }
    state.SetLabel("200 lines, 50 new products");
}
BENCHMARK(BM_SaveDocumentWithNewProducts)->Unit(benchmark::kMillisecond);

}  // namespace
