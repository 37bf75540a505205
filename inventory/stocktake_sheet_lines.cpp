#include "inventory/stocktake_grid.h"
#include "documents/barcode_box.h"
#include "documents/product_picker.h"
#include "documents/terminal_file.h"
#include "inventory/stocktake_logic.h"
#include "inventory/stocktake_sheet.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/picker_scan.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/text_helpers.h"
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

const QString kCount = QStringLiteral("shuliang");

bool requireWarehouse(QComboBox* warehouse) {
    if (!warehouse->currentText().trimmed().isEmpty()) return true;
    ui::showMessage(QStringLiteral("请选择盘点仓库！"));
    warehouse->setFocus();
    return false;
}

}  // namespace

void TPandian_add::ToolButton6Click() {
    if (!requireWarehouse(FlatComboBox2)) return;
    TSales_SelectPro* picker = documents::pickerFor(products::kNewStocktakeKind, MemTableEh1, pickerCaller());
    if (!picker) return;
    ui::bringUp(picker);
    picker->listProducts();
}

products::PickerCaller TPandian_add::pickerCaller() {
    return {.window = this,
            .warehouse = [this] { return FlatComboBox2->currentText(); },
            .readingDraft = [this] { return importing_; }};
}

void TPandian_add::ToolButton8Click() {
    if (MemTableEh1->isEmpty()) return;
    MemTableEh1->deleteRecord();
    barcodeEntry.reset();
}

void TPandian_add::setCount(int row, double count) { documents::setLineQuantity(*MemTableEh1, row, kCount, count); }

// Looks a code up as a barcode of the sheet's warehouse, as the picker
// searches for a scan but without its window; exactly one SKU becomes a line
// (or one more on its line). Otherwise the picker shows, for the person to
// choose, what the barcode found, or what a search of the text finds when
// the barcode found nothing. A file's import shows nothing: a code of
// several SKUs puts each on the sheet, as the picker's list add does, and
// the last of them takes the count; a code of none is skipped.
documents::ScannedLine TPandian_add::scan(const QString& code) {
    TSales_SelectPro* picker = documents::productPicker();
    if (!picker) return {};
    const products::ScanLookup lookup{FlatComboBox2->currentText(), code,
                                      picker->scanFilters(products::kNewStocktakeKind), context_.CostByBatch};
    db::Query found;
    try {
        products::openPicker(found, context_.ConnStr, products::barcodeSearch(lookup));
        picker->rememberScan(code);
        if (found.recordCount() == 1) {
            const products::TouchedLine touched =
                products::addPickedRow(*MemTableEh1, *products::findCallerKind(products::kNewStocktakeKind),
                                       products::currentPickedRow(found), {}, products::Listed::AddOne);
            return {touched.row, touched.appended};
        }
        if (importing_) return found.recordCount() == 0 ? documents::ScannedLine{} : listAddFound(found);
        if (found.recordCount() == 0) products::openPicker(found, context_.ConnStr, products::textSearch(lookup));
    } catch (const db::DbError& e) {
        ui::showFailure(products::kStockQueryFailed, e.message());
        return {};
    }
    picker->showFound(products::kNewStocktakeKind, MemTableEh1, pickerCaller(), std::move(found));
    return {};
}

// Every found SKU goes on the sheet as the picker's list add puts it there:
// a listed one stays as it is, a new one counts 0 while a file is read.
documents::ScannedLine TPandian_add::listAddFound(db::Query& found) {
    const products::CallerKind& kind = *products::findCallerKind(products::kNewStocktakeKind);
    products::TouchedLine touched;
    for (found.first(); !found.eof(); found.next())
        touched = products::addPickedRow(*MemTableEh1, kind, products::currentPickedRow(found), {},
                                         products::Listed::KeepAsIs, importing_);
    return {touched.row, touched.appended, 0};
}

// A code; or, with the second-entry option on and right after a code, the
// quantity of the line that code touched.
void TPandian_add::RzButtonEdit2ButtonClick() {
    const QString text = RzButtonEdit2->text().trimmed();
    if (text.isEmpty()) return;
    // A quantity awaited for a sheet left without lines waits on.
    if (context_.ScanQtyMode && barcodeEntry.awaitingQuantity() && MemTableEh1->isEmpty()) return;
    documents::BarcodeEntryRules rules;
    rules.cutTo8 = context_.Barcode8;
    rules.secondEntryIsQuantity = context_.ScanQtyMode;
    const auto step = documents::takeBarcodeEntry(RzButtonEdit2, text, barcodeEntry, rules, *MemTableEh1, kCount);
    if (!step) return;
    if (!requireWarehouse(FlatComboBox2)) return;
    const documents::ScannedLine scanned = scan(step->code);
    documents::codeLookedUp(RzButtonEdit2, barcodeEntry, scanned.row, context_.ScanQtyMode);
}

void TPandian_add::ToolButton9Click() {
    const QString file = ui::Dialogs::current().openFile(QStringLiteral("请选择盘点机的数据文件"),
                                                         os::programPath(QStringLiteral("data/")),
                                                         QStringLiteral("*.txt|*.txt"));
    if (!file.isEmpty()) importFile(file);
}

// The file is read and checked whole before the sheet is cleared. Each item
// is counted as a scan of its code; its quantity goes to the line that scan
// touched (added to what an earlier item of the same SKU gave it). Codes
// that name no single SKU of the warehouse are skipped and listed.
void TPandian_add::importFile(const QString& path) {
    if (!requireWarehouse(FlatComboBox2)) return;
    const documents::TerminalFile read = documents::readTerminalFile(path, QStringLiteral("\t"));
    if (const QString problem = documents::terminalFileProblem(read); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    ToolButton2Click();
    MemTableEh1->disableControls();
    const QScopedValueRollback<bool> importing(importing_, true);
    QStringList unknown;
    try {
        unknown = documents::enterTerminalItems(*MemTableEh1, read.items,
                                                [this](const QString& code) { return scan(code); });
    } catch (const ui::MemTableError& e) {
        MemTableEh1->enableControls();
        ui::showFailure(QStringLiteral("导入的数据不正确，导入没有完成。"), QString::fromStdString(e.what()));
        return;
    }
    MemTableEh1->enableControls();
    barcodeEntry.reset();
    if (!unknown.isEmpty()) ui::showMessage(documents::unknownBarcodesMessage(unknown));
}

// Reads one draft of the sheet's warehouse, chosen by number, into the
// sheet; only that draft is then deleted, and only when the person agrees.
void TPandian_add::ToolButton5Click() {
    if (!requireWarehouse(FlatComboBox2)) return;
    const QString warehouse = FlatComboBox2->currentText().trimmed();
    std::vector<inventory::StocktakeDraft> drafts;
    try {
        drafts = inventory::stocktakeDrafts(context_.ConnStr, warehouse);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取盘点草稿失败。")), e.message());
        return;
    }
    if (drafts.empty()) {
        ui::showMessage(QStringLiteral("没有[") + warehouse + QStringLiteral("]的盘点草稿。"));
        return;
    }
    QString prompt = QStringLiteral("请输入要读取的草稿单号：");
    for (const inventory::StocktakeDraft& d : drafts)
        prompt += QStringLiteral("\n%1  %2  %3  %4行").arg(d.number, d.date, d.operatorName).arg(d.lineCount);
    const std::optional<QString> typed =
        ui::Dialogs::current().inputText(QStringLiteral("读取草稿"), prompt, drafts.back().number);
    if (!typed) return;
    const QString number = typed->trimmed();
    if (std::none_of(drafts.begin(), drafts.end(), [&](const auto& d) { return d.number == number; })) {
        ui::showMessage(QStringLiteral("没有这张盘点草稿：") + number);
        return;
    }
    try {
        inventory::appendSavedLines(*MemTableEh1, context_.ConnStr, number, inventory::LinesFor::NewSheet);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取盘点草稿失败。")), e.message());
        return;
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("读取盘点草稿失败。"), QString::fromStdString(e.what()));
        return;
    }
    if (ui::ask(QStringLiteral("草稿") + number + QStringLiteral("已全部导入，是否要清空这张草稿?"),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    context_.AddLog(QStringLiteral("读取盘点单草稿，单号：") + number);
    try {
        inventory::deleteStocktake(context_.ConnStr, number, true);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("清空盘点草稿失败，草稿还在。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("已清空盘点草稿，现在可以添加或者修改盘点内容，修改后按【确定保存】来生效保存"));
}

// A count refused on the way stops the command; the grid shows the lines
// again however it ends.
void TPandian_add::RzBitBtn2Click() {
    {
        MemTableEh1->disableControls();
        const auto shown = qScopeGuard([this] { MemTableEh1->enableControls(); });
        for (int r = 0; r < MemTableEh1->recordCount(); ++r)
            setCount(r, MemTableEh1->value(r, QStringLiteral("kcshuliang")).toDouble());
    }
    MemTableEh1->first();
}

void TPandian_add::N01Click() {
    if (MemTableEh1->isEmpty()) return;
    const double first = MemTableEh1->value(0, kCount).toDouble();
    MemTableEh1->disableControls();
    const auto shown = qScopeGuard([this] { MemTableEh1->enableControls(); });
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) setCount(r, first);
}

void TPandian_add::N1Click() {
    shell::ExportDBGrid(DBGridEh1, QStringLiteral("盘点单"));
}

void TPandian_add::printSheet(bool preview) {
    inventory::printStocktake(context_, *MemTableEh1,
                              {RzEdit1->text(), RzDateTimeEdit1->text(), FlatComboBox1->currentText(),
                               FlatComboBox2->currentText(), FlatComboBox5->currentText(), FlatComboBox3->currentText(),
                               FlatComboBox4->currentText(), RzNumericEdit2->text(), RzNumericEdit1->text(),
                               DBNumberEditEh1->text(), DBNumberEditEh2->text(), context_.CurUserName},
                              ComboBox1->currentText(), preview, this);
}

void TPandian_add::ToolButton3Click() { printSheet(false); }

void TPandian_add::ToolButton1Click() { printSheet(true); }
