// Importing 10,000 pasted partner rows into the generated shop: from the
// paste until every row is checked and stored in one transaction (the
// automatic backup before it is timed on its own).
#include "bench/bench_shop.h"
#include "partners/partner_import_form.h"
#include "partners/partner_import_logic.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "shell/backup.h"
#include "shell/main_window.h"
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <stdexcept>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// A benchmark never waits on a dialog: any dialog fails it.
class NoDialogs : public ui::Dialogs {
public:
    // Registers this object for as long as it lives. The destructor installs null, not whatever
    // was there before, so two of these must not overlap.
    NoDialogs() { ui::Dialogs::install(this); }
    ~NoDialogs() override { ui::Dialogs::install(nullptr); }
    // Throwing carries the dialog's text out of the code that asked, where a made-up answer would
    // let that code carry on and be timed.
    ui::Answer message(const QString&, const QString& text, ui::Buttons, ui::Icon) override {
        throw std::runtime_error(text.toStdString());
    }
    QString openFile(const QString&, const QString&, const QString&) override { throw std::runtime_error("file"); }
    QString saveFile(const QString&, const QString&, const QString&, const QString&, int*) override {
        throw std::runtime_error("file");
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        throw std::runtime_error("input");
    }
};

// Tab-separated rows of twelve fields, each ended by CR LF. The run number is part of the code and
// name, so rounds do not share codes: run 1, row 205 gives IMP1-205, with 5 (205 % 100) and 2 (205
// % 7) in the two number fields.
QString pastedRows(int run) {
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("IMP%1-%2\t导入客户%1-%2\t会员\t会员价\t南街%2号\t1380000%2\t张三\t东区\ta@b.cn\t%3\t%4\t批量\r\n")
                    .arg(run)
                    .arg(i)
                    .arg(i % 100)
                    .arg(i % 7);
    return text;
}

void ImportPasted10000Rows(benchmark::State& state) {
    NoDialogs noDialogs;
    MainWindowOnContext form1;
    form1.ConnStr = benchShopCopy(QStringLiteral("import-"));
    form1.DanjiaCaption = QStringLiteral("零售价");
    TKehu_EXCEL_Form form(form1);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = pastedRows(run++);
        // The form is reused by all rounds, so the rows of the previous paste have to go first.
        form.MemTableEh1.emptyTable();
        state.ResumeTiming();
        form.paste(text);
        // Part of the timed work: the pasted rows are checked before importPartners stores them.
        if (partners::importTableRefusal(form.MemTableEh1)) state.SkipWithError("a row was refused");
        const partners::ImportOutcome outcome = partners::importPartners(form1.ConnStr, form.MemTableEh1);
        if (outcome.stored.size() != 10000) state.SkipWithError("not every row was stored");
        state.PauseTiming();
        db::Query q(form1.ConnStr);
        // Puts the customer table back, so that a later round does not import into one grown by
        // 10,000 rows.
        q.setSql(QStringLiteral("delete from 客户表 where 客户编号 like 'IMP%'"));
        q.exec();
        state.ResumeTiming();
    }
}
BENCHMARK(ImportPasted10000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BackupBeforeImport(benchmark::State& state) {
    NoDialogs noDialogs;
    MainWindowOnContext form1;
    form1.ConnStr = benchShopCopy(QStringLiteral("import-"));
    // Removed together with the backup in it when the benchmark returns.
    QTemporaryDir folder(QStringLiteral(SHOP_BENCH_FOLDER "/import-backup-XXXXXX"));
    for (auto _ : state)
        if (!shell::Bakdata(form1.ConnStr, folder.path(), QStringLiteral("自动备份")).ok)
            state.SkipWithError("the backup failed");
}
BENCHMARK(BackupBeforeImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
