// A saved 20-line sales document on the generated shop: opening it in its
// window with the average cost of every line, and writing it back edited.
// The document is saved once into a copy of the shared shop file.
#include "bench/bench_shop.h"
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "sales/sales_look_form.h"
#include "sales/sales_line_rules.h"
#include "sales/sales_look_logic.h"
#include "sales/sales_look_save.h"
#include "sales/sales_save.h"
#include "shell/document_numbers.h"
#include "shell/main_window.h"
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The static is filled on the first call and returned by later ones, so the saving of the
// document, both benchmarks and Operator's ConnStr work on one and the same copy.
QString shopCopy() {
    static const QString path = benchShopCopy(QStringLiteral("saleslook-"));
    return path;
}

// A document of 20 of a store's SKUs, two of each, saved once per run.
QString twentyLineDocument() {
    // The benchmark library may call a benchmark function several times while it settles the
    // number of iterations. The static keeps those calls, and the second benchmark, on one number
    // instead of saving another document each time.
    static const QString number = [] {
        const QString conn = shopCopy();
        shell::Numbering n;
        n.connStr = conn;
        n.operatorName = QStringLiteral("压测");
        n.employeeNo = QStringLiteral("89");
        n.danhaoDigits = QStringLiteral("6");
        ui::MemTable lines;
        lines.setFields(sales::salesLineFields());
        db::Query skus(conn);
        // The statement has no order by, so the database decides which twenty SKUs come. The
        // document needs only their count to be right, and that is tested before saving.
        skus.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.单价,p.进价,p.批发价,p.会员价 "
                                   "from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 "
                                   "where s.条码<>'' and s.期初仓库='一号门店' limit 20"));
        skus.open();
        for (; !skus.eof(); skus.next()) {
            lines.append();
            // Pairs of line field and query column. The fields yuanjia, danjia and shijia are all
            // filled from 单价, which agrees with the zhekou of 1 set below: list price and actual
            // price are equal.
            const std::pair<const char*, const char*> copied[] = {
                {"商品编号", "商品编号"}, {"yanse", "颜色"},   {"chima", "尺码"},     {"tiaoma", "条码"},
                {"pici", "批次"},         {"pinming", "品名"}, {"yuanjia", "单价"},   {"danjia", "单价"},
                {"shijia", "单价"},       {"jinjia", "进价"},  {"pifajia", "批发价"}, {"huiyuanjia", "会员价"}};
            for (const auto& [field, column] : copied)
                lines.setValue(QString::fromUtf8(field), skus.field(QString::fromUtf8(column)).value());
            lines.setValue(QStringLiteral("zhekou"), 1);
            lines.setValue(QStringLiteral("fzxishu"), 0);
            lines.setValue(QStringLiteral("shuliang"), 2);
            lines.setValue(QStringLiteral("cangku"), QStringLiteral("一号门店"));
            lines.post();
        }
        sales::SalesHeader h;
        h.date = QDate::currentDate().toString(Qt::ISODate);
        h.customerCode = QStringLiteral("001");
        h.customerName =
            db::Query::scalar(conn, QStringLiteral("select 客户名称 from 客户表 where 客户编号='001'")).asString();
        h.warehouse = QStringLiteral("一号门店");
        h.priceType = QStringLiteral("单价");
        // The number is drawn before the save because the header carries it into
        // saveSalesDocument, and it is also what this function returns.
        h.number = shell::drawNumber(n, QStringLiteral("销售记录表"), QDate::currentDate(), QStringLiteral("运费"),
                                     QStringLiteral("日期")).number;
        // The count is tested first, so a short document is never written. qFatal ends the whole
        // program here, because both benchmarks would otherwise report times for a document that
        // is too small or does not exist.
        if (lines.recordCount() != 20 ||
            sales::saveSalesDocument(n, h, lines, std::nullopt) != sales::SaveResult::Saved)
            qFatal("the benchmark's document was not saved (%d lines)", lines.recordCount());
        return h.number;
    }();
    return number;
}

// The main window that the sales window is built on. The benchmarks declare it before the window,
// so that it is destroyed after it and the reference passed to the window stays valid.
struct Operator {
    MainWindowOnContext form1;
    Operator() {
        form1.ConnStr = shopCopy();
        form1.CurUserName = QStringLiteral("压测");
        form1.CurUserRights = QString(100, u'1');
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.PifajiaCaption = QStringLiteral("批发价");
        form1.HuiyuanjiaCaption = QStringLiteral("会员价");
        form1.MinDiscount = QStringLiteral("0");
        // The registry is given the address of a member, so an Operator must stay where it was
        // built until its destructor removes the name again.
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    }
    ~Operator() { ui::FormRegistry::remove(QStringLiteral("TForm1")); }
};

// Document, operator and window are made before the loop, so the time covers only openDocument,
// repeated for the same number in the same window.
void BM_OpenSavedDocument(benchmark::State& state) {
    const QString number = twentyLineDocument();
    Operator op;
    TSales_Dan_Look look(op.form1);
    for (auto _ : state) {
        // SkipWithError does not leave the loop body by itself; the rest of this pass still runs
        // before the loop ends.
        if (!look.openDocument(number)) state.SkipWithError("not opened");
        benchmark::DoNotOptimize(look.MemTableEh1->recordCount());
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(look.MemTableEh1->recordCount()).toStdString());
}
BENCHMARK(BM_OpenSavedDocument)->Unit(benchmark::kMillisecond);

// Writes the document back over itself on every pass. The header is put together once from the
// opened window, and only the first line's quantity changes between passes, so the document keeps
// its number and its twenty lines.
void BM_SaveEditedDocument(benchmark::State& state) {
    const QString number = twentyLineDocument();
    Operator op;
    TSales_Dan_Look look(op.form1);
    look.openDocument(number);
    sales::EditedSalesHeader h;
    h.number = number;
    h.date = QDate::currentDate().toString(Qt::ISODate);
    h.customerCode = look.FlatComboBox1->text();
    h.customerName = look.FlatComboBox3->currentText();
    h.warehouse = QStringLiteral("一号门店");
    h.priceType = look.JiaLabel->text();
    double quantity = 2;
    for (auto _ : state) {
        // Editing the memory table is kept out of the measured time, which then holds the save
        // alone.
        state.PauseTiming();
        look.MemTableEh1->moveTo(0);
        // The assignment inside the call flips the quantity: 5 - 2 gives 3, then 5 - 3 gives 2.
        // Successive passes therefore have a changed line to save.
        look.MemTableEh1->setValue(QStringLiteral("shuliang"), quantity = 5 - quantity);
        look.MemTableEh1->post();
        state.ResumeTiming();
        if (sales::saveEditedSalesDocument(op.form1.ConnStr, h, *look.MemTableEh1, QStringLiteral("压测")) !=
            documents::EditResult::Saved)
            state.SkipWithError("document gone");
    }
}
BENCHMARK(BM_SaveEditedDocument)->Unit(benchmark::kMillisecond);

}  // namespace
