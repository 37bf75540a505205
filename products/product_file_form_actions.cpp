// The product file's actions on products: viewing one in the product window,
// new, delete, regeneration of search codes and sale prices, printing and
// export, and the cost reports.
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/chart_form.h"
#include "products/product_record_form.h"
#include "products/product_file_form.h"
#include "products/product_file_logic.h"
#include "shell/backup_progress.h"
#include "shell/grid_helpers.h"
#include "shell/app_context.h"
#include "shell/pub_date_search.h"

namespace {

const QString kNoProductRight = QStringLiteral("您没有权限!");

// Shows the refusal itself, so a caller just returns on false. Callers ask before any confirmation
// question or change to the data.
bool granted(const shell::AppContext& context, int position, const QString& refusal) {
    if (context.hasRight(position)) return true;
    ui::showMessage(refusal);
    return false;
}

// Cost prices are for operators with the cost right only, whichever window
// or report would show them.
bool costGranted(const shell::AppContext& context) { return granted(context, 3, QStringLiteral("您没有3权限!")); }

}  // namespace

// The button, a double click, the menu and the two methods that open a product by its code all
// come through here.
void TJiaGeForm::FlatButton2Click() { viewCurrentProduct(); }

void TJiaGeForm::viewCurrentProduct() {
    if (DBGrideh1->recordCount() == 0) return;
    auto* edit = ui::FormRegistry::get<TJiaGe_Edit>(QStringLiteral("TJiaGe_Edit"));
    if (!edit) return;
    // The window is brought up before it is filled, so what it does on being shown comes before
    // the product's values and cannot overwrite them. currentRow reads the product from the
    // database again, so prices saved since the list was read are the ones filled in.
    ui::bringUp(edit);
    edit->fillFromProductRow(currentRow());
}

void TJiaGeForm::ToolButton3Click() {
    if (!granted(context_, 9, kNoProductRight)) return;
    ui::bringUp(QStringLiteral("TAdd_product_Form"));
}

void TJiaGeForm::ToolButton5Click() {
    // The right is checked first, so an operator without it gets the refusal even on an empty
    // list.
    if (!granted(context_, 11, kNoProductRight) || DBGrideh1->recordCount() == 0) return;
    // Taken once, before the question. The code the operator confirms is then the code deleted,
    // even if the current row changes while the question is open.
    const QString code = currentCode();
    if (ui::ask(QStringLiteral("真的要删除这种商品吗,商品编号：") + code) != ui::Answer::Yes) return;
    try {
        // Each outcome, a missing product included, goes on to the refresh at the end, which also
        // removes a row someone else has deleted. Only a database error returns early and leaves
        // the list as it is.
        switch (products::deleteProduct(context_.ConnStr, context_.CurUserName, code)) {
            case products::DeleteOutcome::Missing:
                ui::showMessage(QStringLiteral("该商品已不存在，请刷新。"));
                break;
            case products::DeleteOutcome::Deleted:
                ui::showMessage(QStringLiteral("已删除，请刷新。"));
                break;
            case products::DeleteOutcome::DuplicatesRemoved:
                ui::showMessage(QStringLiteral("已删除全部重复的商品编号，请刷新。"));
                break;
        }
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    ToolButton14Click();
}

void TJiaGeForm::N4Click() {
    if (!granted(context_, 11, kNoProductRight)) return;
    if (ui::ask(QStringLiteral("真的要删除列表的全部商品资料吗？")) != ui::Answer::Yes) return;
    // Deleting many products and their SKU rows cannot be undone without a copy.
    if (!shell::backupBeforeChange(context_)) return;
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    try {
        // Declared inside the try, so it is destroyed before a catch block runs and the progress
        // display is gone when the failure message appears.
        ui::BusyProgress busy(QStringLiteral("正在删除列表的商品资料…"), 0, context_.ConnStr);
        // listedProductCodes reads all remaining rows into the grid, and with updates off the grid
        // does not repaint for them.
        DBGrideh1->setUpdatesEnabled(false);
        products::deleteListedProducts(context_.ConnStr, context_.CurUserName, listedProductCodes());
        DBGrideh1->setUpdatesEnabled(true);
    } catch (const db::DbError& e) {
        // An exception skips the line that turns updates on again, so it is repeated here. Without
        // it the grid would stay unpainted after a failed delete.
        DBGrideh1->setUpdatesEnabled(true);
        ui::showFailure(e.forPerson(QStringLiteral("删除失败，商品没有删除。")), e.message());
        return;
    }
    // The list is not read again here, so the deleted products stay on screen until the operator
    // refreshes.
    ui::showMessage(QStringLiteral("已删除，请刷新。"));
}

void TJiaGeForm::FlatButton9Click() {
    if (DBGrideh1->recordCount() == 0) return;
    if (ui::ask(QStringLiteral("确认把列表中商品的助记码重新生成吗？操作过程中，请不要点击滚动列表。"),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // Logged before the work starts, so a run that fails is in the log too. N12Click logs only a
    // run that finished.
    context_.AddLog(QStringLiteral("列表中商品的助记码重新生成"));
    // Rows not yet read would otherwise keep their old codes, as recordCount covers just the rows
    // read. Each entry pairs the ID, which tells which product to update, with the name.
    DBGrideh1->fetchAll();
    std::vector<products::NamedProduct> rows;
    for (int r = 0; r < DBGrideh1->recordCount(); ++r)
        rows.push_back({DBGrideh1->value(r, QStringLiteral("ID")).toLongLong(),
                        DBGrideh1->value(r, QStringLiteral("品名")).toString()});
    try {
        ui::BusyProgress busy(QStringLiteral("正在重新生成助记码…"), 0, context_.ConnStr);
        products::regenerateMnemonics(context_.ConnStr, rows);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    // The list shows the new codes from its first row on.
    ToolButton14Click();
    ui::showMessage(QStringLiteral("操作完毕,请稍候3-5秒再刷新。"));
}

void TJiaGeForm::N12Click() {
    if (!granted(context_, 11, kNoProductRight)) return;
    if (ui::ask(QStringLiteral("确定要重新生成列表商品销售单价吗？")) != ui::Answer::Yes) return;
    try {
        ui::BusyProgress busy(QStringLiteral("正在重新生成销售单价…"), 0, context_.ConnStr);
        products::regenerateSalePrices(context_.ConnStr);
    } catch (const db::DbError& e) {
        // The products before the failing step have their new prices; a
        // second run completes the rest.
        ui::showFailure(e.forPerson(QStringLiteral("重新生成销售单价没有完成，部分商品的单价可能已重新生成，请再执行一次。")),
                        e.message());
        return;
    }
    context_.AddLog(QStringLiteral("商品单价重新生成"));
    ui::showMessage(QStringLiteral("商品单价重新生成 ，请刷新。"));
}

// Uses the options as the last preview left them. Before any preview they still have their default
// values.
void TJiaGeForm::ToolButton7Click() { DBGrideh1->printOnDefaultPrinter(printOptions_); }

void TJiaGeForm::ToolButton8Click() {
    // Set in the member rather than in a local, so that ToolButton7Click prints with the same
    // header and footer afterwards.
    printOptions_.header = QStringLiteral("商 品 列 表");
    printOptions_.headerFontFamily = QStringLiteral("黑体");
    printOptions_.headerPointSize = 14;
    printOptions_.fitToPageWidth = true;
    printOptions_.footer = QStringLiteral("第 &[Page] 页  共 &[Pages] 页          &[date]");
    DBGrideh1->printPreview(printOptions_);
}

void TJiaGeForm::ToolButton16Click() {
    // Reads the remaining rows first, so that the export is not cut off at the part of the list
    // read so far.
    DBGrideh1->fetchAll();
    shell::ExportDBGrid(DBGrideh1, QStringLiteral("商品档案"));
}

void TJiaGeForm::FlatButton4Click() {
    // Both rights are needed. The || stops at the first one missing, so the operator sees one
    // refusal, not two.
    if (!granted(context_, 11, QStringLiteral("您没有11权限!")) || !costGranted(context_)) return;
    context_.AddLog(QStringLiteral("查看进价历史查询"));
    auto* form = ui::FormRegistry::get<TPubDateSearch>(QStringLiteral("TPubDateSearch"));
    if (!form) return;
    const products::DateReport report = products::purchaseHistoryReport(currentCode());
    form->setTitle(QStringLiteral("进价历史查询"));
    // The search window is shared through the registry and may still hold another report's
    // settings. So every setting is written, FilterField and AvgCol1 included, and the head,
    // parameters and tail are taken from one report because they belong together.
    form->DateField = report.dateField;
    form->setSqlHead(report.head);
    form->SQLParams = report.params;
    form->SQLTail = report.tail;
    form->FilterField.clear();
    form->AvgCol1 = 0;
    ui::bringUp(form);
}

void TJiaGeForm::openChart(bool purchase) {
    if (DBGrideh1->recordCount() == 0) return;
    // Only the purchase chart shows cost prices, so the sale price chart opens without the cost
    // right.
    if (purchase && !costGranted(context_)) return;
    auto* chart = ui::FormRegistry::get<TChart_Form>(QStringLiteral("TChart_Form"));
    if (!chart) return;
    const QString code = currentCode();
    const products::ChartQuery query =
        purchase ? products::purchasePriceChart(code) : products::salePriceChart(code);
    // The chart window may still be open for another product. It is closed, given the new query
    // and fields, shown again and only then drawn, since draw needs all four values in place.
    chart->close();
    chart->SQLText = query.sql;
    chart->SQLParams = query.params;
    chart->LabelField = query.labelField;
    chart->ValueField = query.valueField;
    ui::bringUp(chart);
    chart->draw();
}

void TJiaGeForm::N1Click() { openChart(true); }
void TJiaGeForm::N2Click() { openChart(false); }
