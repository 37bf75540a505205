/*
 * Turns what the user scans, types, picks or imports into lines of the sales document, and runs
 * the commands that act on the line the table stands on. Barcode box and text file share one path:
 * scanCode looks the code up, adds or raises a line in MemTableEh1 and returns its row, so that a
 * quantity can be put on exactly that line. Between two entries of the box, barcodeEntry_
 * remembers whether the next one is a quantity. The price buttons only pass the choice on to
 * rules_.
 */
#include "platform/db/error.h"
#include "documents/barcode_box.h"
#include "documents/line_commands.h"
#include "documents/product_picker.h"
#include "documents/terminal_file.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/picker_scan.h"
#include "sales/sales_document_form.h"
#include "sales/sales_form_rules.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/text_helpers.h"
#include <QScopeGuard>

namespace {

// This is the full-width comma, not the ASCII one; N21Click passes it on as the separator of the
// file.
const QString kComma = QStringLiteral("，");

}  // namespace

// Looks a code up as the picker searches for a scan, without its window;
// exactly one match becomes a line (or one more unit of its line).
// Otherwise, when asked to, the picker shows what was found for the person
// to choose.
static documents::ScannedLine scanCode(const shell::AppContext& context, TSales_Dan& form, const QString& code,
                                       bool showPickerWhenOpen) {
    TSales_SelectPro* picker = documents::productPicker();
    if (!picker) return {};
    const products::ScanLookup lookup{form.FlatComboBox2->currentText(), code,
                                      picker->scanFilters(products::kNewSalesKind), context.CostByBatch};
    db::Query found;
    // A database error is shown here and goes no further as an exception; the caller just gets a
    // result without a line, as for a code that was not found.
    try {
        products::openScanMatches(found, context.ConnStr, lookup);
    } catch (const db::DbError& e) {
        ui::showFailure(products::kStockQueryFailed, e.message());
        return {};
    }
    picker->rememberScan(code);
    // No match and several matches are treated alike. Even when the picker opens, the result stays
    // empty, so a quantity typed after the code is not applied here to whatever the person then
    // chooses. The query is moved into the picker and must not be read afterwards.
    if (found.recordCount() != 1) {
        if (showPickerWhenOpen)
            picker->showFound(products::kNewSalesKind, form.MemTableEh1, form.pickerCaller(), std::move(found));
        return {};
    }
    const products::SalesContext sales{form.JiaLabel->text(), form.FlatEdit4->text(), context.DanjiaCaption,
                                       context.PifajiaCaption, context.HuiyuanjiaCaption};
    const products::TouchedLine touched =
        products::addPickedRow(*form.MemTableEh1, *products::findCallerKind(products::kNewSalesKind),
                               products::currentPickedRow(found), sales, products::Listed::AddOne);
    // The document discount is run over the lines only when the touched line asks for it and the
    // policy allows it.
    if (touched.takesDocumentDiscount && form.rules()->policy().pickedLineTakesDocumentDiscount) form.dozhekou();
    return {touched.row, touched.appended};
}

// The functions read the boxes at the moment the picker calls them, so a warehouse or customer
// changed later is seen at once. They hold this form's pointer and must not be called after it is
// gone.
products::PickerCaller TSales_Dan::pickerCaller() {
    return {.window = this,
            .warehouse = [this] { return FlatComboBox2->currentText(); },
            .priceLevel = [this] { return JiaLabel->text(); },
            .documentDiscount = [this] { return FlatEdit4->text(); },
            .applyDocumentDiscount = [this] { dozhekou(); }};
}

void TSales_Dan::RzButtonEdit2ButtonClick() {
    if (RzButtonEdit2->text().trimmed().isEmpty()) {
        ToolButton6Click();
        return;
    }
    enterBarcode(RzButtonEdit2->text());
}

// One entry of the barcode box: a code (with "，quantity" after it), or,
// right after a code with the second-entry option on, that line's quantity.
// The quantity goes to the line the code touched, not just the last one.
void TSales_Dan::enterBarcode(const QString& entry) {
    const QString quantityField = QStringLiteral("shuliang");
    documents::BarcodeEntryRules rules;
    rules.cutTo8 = context_.Barcode8;
    rules.secondEntryIsQuantity = context_.ScanQtyMode;
    rules.quantityAfterComma = true;
    // No step means that this entry leaves no code to look up, for instance because it was taken
    // as the quantity of the line before.
    const auto step =
        documents::takeBarcodeEntry(RzButtonEdit2, entry, barcodeEntry_, rules, *MemTableEh1, quantityField);
    if (!step) return;
    const documents::ScannedLine scanned = scanCode(context_, *this, step->code, true);
    // With "123，3" the code 123 is looked up first and 3 then goes to the line it touched. If what
    // follows the comma gives no quantity, the refusal is shown and the line stays as the scan
    // left it.
    if (scanned.row >= 0 && step->quantityFollows) {
        if (!step->quantityAfterCode) {
            ui::showMessage(shell::secondEntryRefusal(entry));
        } else {
            documents::setLineQuantity(*MemTableEh1, scanned.row, quantityField, *step->quantityAfterCode);
            barcodeEntry_.reset();
        }
    }
    documents::codeLookedUp(RzButtonEdit2, barcodeEntry_, scanned.row, context_.ScanQtyMode);
}

void TSales_Dan::N18Click() {
    importFile(QStringLiteral("请选择文本文件，格式为：条码+TAB键+数量"), QStringLiteral("\t"));
}

void TSales_Dan::N21Click() {
    importFile(QStringLiteral("请选择文本文件，格式为：条码+逗号+数量"), kComma);
}

// Each item becomes a line as if scanned, with its quantity on its own line
// (added to it when the file repeats a product). The file is read whole
// before the document is cleared; barcodes that name no single product are
// skipped and listed at the end.
void TSales_Dan::importFile(const QString& title, const QString& separator) {
    const QString file =
        ui::Dialogs::current().openFile(title, os::programPath(QStringLiteral("data/")), QStringLiteral("*.txt|*.txt"));
    if (file.isEmpty()) return;
    const documents::TerminalFile read = documents::readTerminalFile(file, separator);
    if (const QString problem = documents::terminalFileProblem(read); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    // Clearing comes only after the file was chosen and read without a problem; a cancelled dialog
    // or a bad file leaves the document as it was.
    ToolButton2Click();
    QStringList unknown;
    {
        // The guard turns the controls on again at the end of this block, also when an exception
        // leaves it, and so before the message about unknown barcodes opens.
        MemTableEh1->disableControls();
        const auto shown = qScopeGuard([this] { MemTableEh1->enableControls(); });
        // Passing false keeps the picker from opening in the middle of the file for a code without
        // a single match.
        unknown = documents::enterTerminalItems(*MemTableEh1, read.items, [this](const QString& barcode) {
            return scanCode(context_, *this, barcode, false);
        });
    }
    // A quantity still awaited from the barcode box would belong to a line that was cleared above.
    barcodeEntry_.reset();
    if (!unknown.isEmpty())
        ui::showMessage(documents::unknownBarcodesMessage(unknown));
}

void TSales_Dan::ToolButton6Click() {
    if (FlatComboBox2->currentText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("请选择发货仓库！"));
        FlatComboBox2->setFocus();
        return;
    }
    if (RzButtonEdit1->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("请先选择一个客户！"));
        RzButtonEdit1->setFocus();
        return;
    }
    // The customer's price type has to equal one of the three configured captions exactly, since
    // the captions are also what the picked lines are priced by.
    const QString type = JiaLabel->text();
    if (type != context_.DanjiaCaption && type != context_.PifajiaCaption && type != context_.HuiyuanjiaCaption) {
        ui::showMessage(QStringLiteral("客户价格类型有误，请更改客户资料里面的价格类型，或者改选择其他客户。"));
        return;
    }
    TSales_SelectPro* picker = documents::pickerFor(products::kNewSalesKind, MemTableEh1, pickerCaller());
    if (!picker) return;
    ui::bringUp(picker);
    // Products are listed only if the picker really came up.
    if (picker->isVisible()) picker->listProducts();
}

// The picker lists the stock of this form's warehouse: a new warehouse
// lists anew while it is open for this form.
void TSales_Dan::FlatComboBox2Change() {
    documents::relistPickerOf(this);
}

void TSales_Dan::ToolButton5Click() {
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
    // Runs after a delete as well as on an empty table, so the total follows the lines that are
    // left.
    MemTableEh1AfterPost();
}

void TSales_Dan::ToolButton8Click() {
    if (MemTableEh1->isEmpty()) return;
    MemTableEh1->edit();
    // The quantity becomes -1 whatever it was: a line of 5 turns into -1, not -5. Posting lets the
    // line rules work on the new value.
    MemTableEh1->setValue(QStringLiteral("shuliang"), -1);
    MemTableEh1->post();
    RzButtonEdit2->setFocus();
}

void TSales_Dan::ToolButton9Click() {
    if (!right(35)) {
        ui::showMessage(QStringLiteral("没有35号权限"));
        return;
    }
    // The discount amount and the line being edited are taken in first, because the message is
    // worked out from the table and total_.
    RzNumericEdit2Change();
    MemTableEh1->post();
    ui::showMessage(sales::referenceProfitMessage(*MemTableEh1, total_));
}

void TSales_Dan::N5Click() {
    if (!right(4)) {
        ui::showMessage(QStringLiteral("抱歉，您没有商品档案权限！"));
        return;
    }
    if (MemTableEh1->isEmpty()) return;
    documents::showProductRecord(context_.ConnStr, MemTableEh1->text(QStringLiteral("商品编号")));
}

static void showPriceHistory(const QString& code, const QString& sql, const QVariantMap& params) {
    documents::showQueryResult(QStringLiteral(" 商品售价查询：") + code, sql, params);
}

void TSales_Dan::N7Click() {
    if (MemTableEh1->isEmpty()) return;
    const QString code = MemTableEh1->text(QStringLiteral("商品编号"));
    showPriceHistory(code,
                     QStringLiteral("select 短日期 as 日期,客户名,发货仓库,商品编号,品名,规格,单位,品牌,数量,实价 as 售价,"
                                    "备注 from 销售记录明细表 where 有效=-1 and 商品编号=:code order by 编号"),
                     {{QStringLiteral("code"), code}});
}

void TSales_Dan::N8Click() {
    if (MemTableEh1->isEmpty()) return;
    const QString code = MemTableEh1->text(QStringLiteral("商品编号"));
    // The customer is matched by the name standing in the box now, not by the code, so a name
    // typed but not chosen finds just the sales saved under that very text.
    showPriceHistory(code,
                     QStringLiteral("select 短日期 as 日期,客户名,商品编号,品名,规格,单位,品牌,数量,实价 as 售价,备注 "
                                    "from 销售记录明细表 where 有效=-1 and 商品编号=:code and 客户名=:customer order by 编号"),
                     {{QStringLiteral("code"), code}, {QStringLiteral("customer"), RzButtonEdit1->text()}});
}

void TSales_Dan::N1Click() {
    shell::ExportDBGrid(DBGridEh1, RzEdit1->text());
}

void TSales_Dan::FlatButton3Click() { rules_->useTier(sales::Tier::Retail); }
void TSales_Dan::FlatButton4Click() { rules_->useTier(sales::Tier::Wholesale); }
void TSales_Dan::FlatButton5Click() { rules_->useTier(sales::Tier::Member); }

void TSales_Dan::FlatButton8Click() {
    // The prices are all set before the first message appears, because the loop's list is fetched
    // once. The messages only warn; they take no price back.
    for (const QString& code : rules_->useLastDealPrices())
        ui::showMessage(QStringLiteral("注意：商品编号:") + code + QStringLiteral("的售价低于进价!"));
}
