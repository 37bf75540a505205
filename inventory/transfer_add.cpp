/*
 * Runs the window for a new transfer of stock from a source warehouse to a target. Lines reach one
 * in-memory table through the picker, the barcode box or a data collector's file, and the last two
 * share scan(), which drives the picker's own search. That table feeds the grid, the footer,
 * printing and saving, while documentHeader() gathers the boxes around it. A document number is
 * reserved on showing and again on each clearing, and released on closing. A successful save
 * clears the window for the next transfer.
 */
#include "inventory/transfer_add.h"
#include "documents/barcode_box.h"
#include "documents/document_templates.h"
#include "documents/product_picker.h"
#include "inventory/transfer_assembly_common.h"
#include "inventory/transfer_logic.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/model_watch.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include "shell/reserved_number.h"
#include "shell/text_helpers.h"
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

namespace {

// Names the saved grid layout. FormShow loads it and FormClose stores it under this same key, so
// the two must keep using one constant.
const QString kTransferAddLayout = QStringLiteral("diaobo2");
const QString kTransferKind = QStringLiteral("调拨单");


}  // namespace

// The order matters: the table must exist before buildControls hands it to the grid. The line
// check is registered before FlatComboBox1 is created, which works because the lambda reads the
// box only when a line changes, so no line may be added until buildControls has run.
TDiaobo_ADD::TDiaobo_ADD(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Diaobo_ADD"));
    setWindowTitle(QStringLiteral("新建调拨单"));
    MemTableEh1 = inventory::lineTable(this, inventory::transferLineFields());
    // The line check: a new line learns the last price into this target.
    inventory::watchTransferLines(*MemTableEh1, this, [this] {
        // Only a line being inserted looks the price up. Later edits of that line, such as a new
        // quantity, keep the price it learned and cost no further query.
        if (MemTableEh1->state() != ui::MemTable::State::Insert) return;
        try {
            // The price depends on the target warehouse and the product, with the target taken as
            // it stands in the box when the line is added.
            MemTableEh1->setValue(QStringLiteral("scdanjia"),
                                  inventory::lastTransferPrice(context_.ConnStr, FlatComboBox1->currentText(),
                                                               MemTableEh1->text(QStringLiteral("商品编号"))));
        } catch (const db::DbError& e) {
            // The last price is only a help to the person, so a failed query is logged and the
            // line still goes in without it.
            os::debugLog(QStringLiteral("last transfer price not read: ") + e.message());
        }
    });
    buildControls();
    // Connected after buildControls because refreshFooter writes to FooterLabel, which is created
    // there.
    ui::onContentChanged(MemTableEh1, this, [this] { refreshFooter(); });
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TDiaobo_ADD"), this);
}

void TDiaobo_ADD::buildControls() {
    const auto tool = [this](const char* text, const char* name) { return inventory::toolButton(this, name, text); };
    ToolButton2 = tool("清空(&C)", "ToolButton2");
    ToolButton6 = tool("添加(&A)", "ToolButton6");
    ToolButton8 = tool("删除(&D)", "ToolButton8");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton5 = tool("预览(&V)", "ToolButton5");
    ToolButton9 = tool("导入文本", "ToolButton9");
    ToolButton1 = tool("全部调拨", "ToolButton1");
    ToolButton1->setToolTip(QStringLiteral("列表商品的库存全部调拨"));

    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1", QDate::currentDate());
    FlatComboBox1 = ui::editableCombo(this, "FlatComboBox1");
    FlatComboBox3 = ui::editableCombo(this, "FlatComboBox3");
    FlatDBEdit3 = named(new QLineEdit(this), "FlatDBEdit3");
    FlatDBEdit3->setReadOnly(true);
    RzButtonEdit2 = named(new QLineEdit(this), "RzButtonEdit2");
    RzButtonEdit2->setToolTip(
        QStringLiteral("请输入商品编号后回车，或者直接用条码枪扫描商品条码，相同条码或助记码的会弹出提示。"));
    FlatComboBox4 = ui::editableCombo(this, "FlatComboBox4");
    FlatComboBox2 = ui::editableCombo(this, "FlatComboBox2");
    edit1 = ui::editableCombo(this, "edit1");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("有效"), this), "RzCheckBox1");
    RzCheckBox1->setChecked(true);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    SpeedButton1 = named(new QPushButton(QStringLiteral("确  定(&S)"), this), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");

    // The first name of each column is a field of the table. Some are also used by name elsewhere
    // in this code: moveshuliang takes scanned and imported quantities, kcshuliang is the stock
    // that ToolButton1Click copies, and xiaoji is summed for the footer and the printout. Renaming
    // a field means changing all of these together.
    DBGridEh1 = inventory::makeLineGrid(
        this, "DBGridEh1", MemTableEh1,
        {{"leibie", QStringLiteral("商品类别"), false},  {"商品编号", QStringLiteral("商品编号")},
         {"zjma", QStringLiteral("助记码"), false},      {"pinming", QStringLiteral("品名")},
         {"guige", QStringLiteral("规格")},                     {"tiaoma", QStringLiteral("条码")},
         {"yanse", QStringLiteral("颜色")},                     {"chima", QStringLiteral("尺码")},
         {"danwei", QStringLiteral("单位")},             {"SPbeizhu", QStringLiteral("商品备注"), false, true},
         {"kcshuliang", QStringLiteral("库存数")},       {"moveshuliang", QStringLiteral("移动数量"), true, true},
         {"danjia", QStringLiteral("单价"), true, true},       {"fzshuliang", QStringLiteral("辅助数量"), true, true},
         {"scdanjia", QStringLiteral("上次单价"), false, true}, {"xiaoji", QStringLiteral("小计")},
         {"pinpai", QStringLiteral("品牌"), false},            {"beizhu", QStringLiteral("商品备注"), false},
         {"pifajia", QStringLiteral("批发价"), false},          {"huiyuanjia", QStringLiteral("会员价"), false},
         {"pici", QStringLiteral("批次"), false},                {"jinjia", QStringLiteral("进价"), false, true},
         {"jinjiaxiaoji", QStringLiteral("进价小计"), false}});
    N5 = inventory::addGridItem(DBGridEh1, "N5", QStringLiteral("删除所选行(&D)"));
    // The number is read through a lambda when it is asked for, since RzEdit1 is still empty here
    // and changes with each reservation.
    N1 = inventory::addExportItem(DBGridEh1, [this] { return RzEdit1->text(); });
    FooterLabel = named(new QLabel(this), "FooterLabel");

    QHBoxLayout* toolbar = inventory::toolbarRow(
        this, {ToolButton2, ToolButton6, ToolButton8, ToolButton3, ToolButton5, ToolButton9, ToolButton1},
        ComboBox1);
    auto* header = new QGridLayout;
    const auto add = [&](int row, int column, const char* caption, QWidget* box) {
        inventory::addCaptioned(header, row, column, caption, box);
    };
    add(0, 0, "单    号：", RzEdit1);
    add(0, 1, "日    期：", RzDateTimeEdit1);
    add(0, 2, "调拨到哪个仓库：", FlatComboBox1);
    add(1, 0, "来源仓库：", FlatComboBox3);
    add(1, 1, "操 作 员：", FlatDBEdit3);
    add(1, 2, "条码录入：", RzButtonEdit2);
    add(2, 0, "调拨原因：", FlatComboBox4);
    add(2, 1, "经 手 人：", FlatComboBox2);
    add(2, 2, "附加说明：", edit1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(RzCheckBox1);
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(FlatButton1);
    inventory::layOutDocument(this, QStringLiteral("新建调拨单"), toolbar, header, DBGridEh1, FooterLabel, bottom);
    resize(980, 620);

    connect(ToolButton2, &QToolButton::clicked, this, &TDiaobo_ADD::ToolButton2Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TDiaobo_ADD::ToolButton6Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TDiaobo_ADD::ToolButton8Click);
    connect(N5, &QAction::triggered, this, &TDiaobo_ADD::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printDocument(false); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { printDocument(true); });
    connect(ToolButton9, &QToolButton::clicked, this, &TDiaobo_ADD::ToolButton9Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TDiaobo_ADD::ToolButton1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TDiaobo_ADD::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TDiaobo_ADD::FlatButton1Click);
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &TDiaobo_ADD::RzButtonEdit2ButtonClick);
    // Qt emits activated for a choice made by the person, not for text set by code. FormShow can
    // therefore preset the source without running sourceChosen.
    connect(FlatComboBox3, &QComboBox::activated, this, &TDiaobo_ADD::sourceChosen);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TDiaobo_ADD::ToolButton6Click);
    // Built last because it is given the number and date boxes. It must exist before the window is
    // first shown, as FormShow reserves through it at once.
    number_ = new shell::ReservedNumber(context_, RzEdit1, RzDateTimeEdit1,
                                        {inventory::kTransferTable, inventory::kTransferMarker});
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored. Running FormShow then would reserve again and reset the date and warehouses in the
// middle of a document.
void TDiaobo_ADD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// The close is accepted whatever the table holds; this handler asks nothing and only runs the
// cleanup first.
void TDiaobo_ADD::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Runs on each show made by the program, not just the first, so the lists, the date and the
// defaults are fresh every time. Lines already in the table are not cleared here.
void TDiaobo_ADD::FormShow() {
    DBGridEh1->setToolTip(context_.NoHoverHelp ? QString() : QStringLiteral("提示：点击【添加】按钮添加要调拨的商品。"));
    RzEdit1->setReadOnly(false);
    ToolButton9->setVisible(true);
    FlatDBEdit3->setText(context_.CurUserName);
    inventory::showLineGrid(context_, DBGridEh1, *MemTableEh1, kTransferAddLayout, "beizhu", context_.hasRight(3));
    // Set before reserving, because the reservation object works with this date box.
    RzDateTimeEdit1->setDate(QDate::currentDate());
    number_->reserve();
    ComboBox1->clear();
    ComboBox1->addItems(documents::documentTemplateNames(inventory::kTransferTemplateFolder));
    // findText gives -1 when the configured template is not in the folder's list. The box then has
    // no selection, and printing passes on an empty template name.
    ComboBox1->setCurrentIndex(ComboBox1->findText(context_.TransferFile));
    ui::setItems(FlatComboBox1, context_.lookups.warehouses);
    FlatComboBox1->setEditText(context_.DefaultWarehouse);
    ui::setItems(FlatComboBox3, context_.lookups.warehouses);
    // The source starts as the first warehouse in the list, or blank when the list is empty. If
    // the default warehouse is also the first one, source and target start out equal, and adding
    // or scanning is refused until one is changed.
    FlatComboBox3->setEditText(FlatComboBox3->itemText(0));
    FlatComboBox3->setToolTip(FlatComboBox3->currentText());
    // Without this right the person cannot change the source, so the first warehouse set above
    // stays in force.
    FlatComboBox3->setEnabled(context_.hasRight(63));
    ui::setItems(FlatComboBox2, context_.lookups.staff, context_.CurUserName);
    inventory::fillDropdownBox(FlatComboBox4, context_.ConnStr, QStringLiteral("调拨原因"), true);
    inventory::fillDropdownBox(edit1, context_.ConnStr, QStringLiteral("调拨单附加说明"), true);
    RzButtonEdit2->setFocus();
}

void TDiaobo_ADD::FormClose() {
    number_->release();
    shell::saveLineGrid(DBGridEh1, *MemTableEh1, kTransferAddLayout);
}

// Starts a fresh document. Besides the button, a changed source, an import and a successful save
// all come through here. The warehouses, the date, the staff box and the check box keep their
// values, so a run of similar transfers needs less typing.
void TDiaobo_ADD::ToolButton2Click() {
    number_->reserve();
    MemTableEh1->emptyTable();
    FlatComboBox4->setEditText(QString());
    edit1->setEditText(QString());
    // The entry state may be waiting for the quantity of a line that has just been removed, so it
    // must go together with the lines.
    barcodeEntry.reset();
    RzButtonEdit2->clear();
}

// The table is emptied first, so that close() finds no lines left in the document.
void TDiaobo_ADD::FlatButton1Click() {
    MemTableEh1->emptyTable();
    close();
}

// A typed number is reserved only when no transfer holds it.
void TDiaobo_ADD::RzEdit1Exit() { number_->reserveTyped(); }

// The lines belong to the source's stock: another source starts afresh.
void TDiaobo_ADD::sourceChosen() {
    FlatComboBox3->setToolTip(FlatComboBox3->currentText());
    // With no lines there is nothing tied to the old source, so the number and the texts stay as
    // they are.
    if (!MemTableEh1->isEmpty()) {
        ToolButton2Click();
        ui::showMessage(QStringLiteral("仓库被改变，请重新添加商品。"));
    }
    // Done with or without lines, since a picker opened for this window takes its warehouse from
    // the source box.
    documents::relistPickerOf(this);
}

void TDiaobo_ADD::ToolButton6Click() {
    // Two blank boxes also count as equal, so that case gets this message. The next check is
    // reached when just the target is blank.
    if (FlatComboBox1->currentText() == FlatComboBox3->currentText()) {
        ui::showMessage(QStringLiteral("调拨到的仓库和来源仓库不能一样!"));
        return;
    }
    if (FlatComboBox1->currentText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("请选择调拨到哪个仓库！"));
        FlatComboBox1->setFocus();
        return;
    }
    if (TSales_SelectPro* p = documents::pickerFor(kTransferKind, MemTableEh1, pickerCaller())) ui::bringUp(p);
}

products::PickerCaller TDiaobo_ADD::pickerCaller() {
    // The warehouse is passed as a function, so the picker gets the source at the moment it asks
    // and not the one chosen when it was opened. The lambda holds this window's pointer and must
    // not be called after the window is gone.
    return {.window = this, .warehouse = [this] { return FlatComboBox3->currentText(); }};
}

void TDiaobo_ADD::ToolButton8Click() {
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
}

// Overwrites quantities already typed: a line with stock 7 and 2 to move ends with 7 to move. Each
// line is made current, edited and posted in turn, which leaves the last one current.
void TDiaobo_ADD::ToolButton1Click() {
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        MemTableEh1->moveTo(r);
        MemTableEh1->edit();
        MemTableEh1->setValue(QStringLiteral("moveshuliang"), MemTableEh1->value(QStringLiteral("kcshuliang")));
        MemTableEh1->post();
    }
    RzButtonEdit2->setFocus();
    ui::showMessage(QStringLiteral("列表商品的移动数量已全部改为库存数"));
}

// Looks the code up as the picker's search in the source warehouse; exactly
// one row becomes a line (or one more on its line). Otherwise, when asked,
// the picker is shown for the person to choose.
documents::ScannedLine TDiaobo_ADD::scan(const QString& code, bool showPicker) {
    TSales_SelectPro* picker = documents::pickerFor(kTransferKind, MemTableEh1, pickerCaller());
    if (!picker) return {};
    // Both no match and several matches end here, and the caller gets a default ScannedLine,
    // meaning that no line was touched.
    if (picker->searchTyped(code) != 1) {
        if (showPicker) picker->showForChoice();
        return {};
    }
    // Adding either appends a line or raises one already listed, and the count taken before tells
    // which. With 3 lines before and 4 after, the new line is row 3, the last. If the count stays
    // at 3, the current record is taken as the touched line, so addCurrentRow must leave it
    // current.
    const int before = MemTableEh1->recordCount();
    picker->addCurrentRow();
    if (MemTableEh1->recordCount() > before) return {MemTableEh1->recordCount() - 1, true};
    return {MemTableEh1->recNo(), false};
}

void TDiaobo_ADD::RzButtonEdit2ButtonClick() {
    const QString text = RzButtonEdit2->text();
    if (text.trimmed().isEmpty()) return;
    // Checked before the entry is interpreted, so an awaited quantity is refused as well and
    // barcodeEntry stays unchanged.
    if (FlatComboBox1->currentText() == FlatComboBox3->currentText()) {
        ui::showMessage(QStringLiteral("调拨到的仓库和来源仓库不能一样!"));
        // The refused entry goes, so that the next scan is not appended to it.
        RzButtonEdit2->clear();
        return;
    }
    documents::BarcodeEntryRules rules;
    rules.cutTo8 = context_.Barcode8;
    rules.cutQuantity = false;
    rules.secondEntryIsQuantity = context_.ScanQtyMode;
    const auto step = documents::takeBarcodeEntry(RzButtonEdit2, text, barcodeEntry, rules, *MemTableEh1,
                                                  QStringLiteral("moveshuliang"));
    // No step means there is no code to look up, for example when the entry was used as a
    // quantity.
    if (!step) return;
    const documents::ScannedLine scanned = scan(step->code, true);
    // Also called when the scan touched no line, so that the entry state follows a failed lookup
    // too.
    documents::codeLookedUp(RzButtonEdit2, barcodeEntry, scanned.row, context_.ScanQtyMode);
}

void TDiaobo_ADD::ToolButton9Click() {
    const QString path = ui::Dialogs::current().openFile(QStringLiteral("请选择盘点机的数据文件"),
                                                         os::programPath(QStringLiteral("data/")),
                                                         QStringLiteral("*.txt|*.txt"));
    if (!path.isEmpty()) importFile(path);
}

// The file is read and checked whole before the document changes; each item
// is entered as a scan and its quantity goes to the line that scan touched.
// Codes that name no single product of the source are skipped and listed.
void TDiaobo_ADD::importFile(const QString& path) {
    const documents::TerminalFile file = documents::readTerminalFile(path, QStringLiteral("\t"));
    if (const QString problem = documents::terminalFileProblem(file); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    // Like the file check, this comes before the clearing below, so a refused import leaves the
    // present document untouched.
    if (FlatComboBox1->currentText() == FlatComboBox3->currentText()) {
        ui::showMessage(QStringLiteral("调拨到的仓库和来源仓库不能一样!"));
        return;
    }
    ToolButton2Click();
    // Keeps the grid from following each item. The catch below does not return, so a table error
    // still reaches enableControls.
    MemTableEh1->disableControls();
    QStringList unknown;
    try {
        // The picker is not offered during an import, so a code with no match or several cannot
        // halt the file halfway.
        unknown = documents::enterTerminalItems(
            *MemTableEh1, file.items, [this](const QString& code) { return scan(code, false); },
            QStringLiteral("moveshuliang"));
    } catch (const ui::MemTableError& e) {
        // Drops the line edit that was open when the table refused a value. Lines posted before it
        // stay in the document.
        MemTableEh1->cancel();
        os::debugLog(QStringLiteral("transfer import: ") + QString::fromStdString(e.what()));
    }
    MemTableEh1->enableControls();
    barcodeEntry.reset();
    if (!unknown.isEmpty()) ui::showMessage(documents::unknownBarcodesMessage(unknown));
}


// Saves in a fixed order: post the open line, check, warn, ask, write, clear. Each return before
// the clearing leaves the lines in place, so the person can correct something and press the button
// again.
void TDiaobo_ADD::SpeedButton1Click() {
    // A value still being edited is not yet in the table, so it is posted before anything reads
    // the lines. If the posting fails, the save stops.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    const inventory::TransferHeader h = documentHeader();
    if (const QString problem = inventory::warehouseProblem(h.target, h.source, false); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    if (MemTableEh1->isEmpty()) {
        ui::showMessage(QStringLiteral("商品列表为空，请先添加要调拨的商品。"));
        return;
    }
    // These warnings only inform; the question that follows decides whether the save goes on.
    for (const QString& warning : inventory::stockWarnings(*MemTableEh1)) ui::showMessage(warning);
    if (ui::ask(inventory::saveQuestion(h.target, *MemTableEh1), ui::Buttons::OkCancel) == ui::Answer::Cancel) return;
    inventory::TransferSave result;
    try {
        result = inventory::saveNewTransfer(context_.ConnStr, h, *MemTableEh1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存调拨单失败，单据没有保存。")), e.message());
        return;
    }
    // Another document has the number already. A new one is drawn and the lines stay, but nothing
    // is saved until the person confirms again.
    if (result == inventory::TransferSave::NumberTaken) {
        number_->redrawTaken();
        return;
    }
    // Uses the header captured before the save, and must keep doing so if moved, because
    // ToolButton2Click puts a new number in RzEdit1.
    context_.AddLog(QStringLiteral("调拨单，单号：") + h.number);
    ui::showMessage(QStringLiteral("操作完成!"));
    ToolButton2Click();
    context_.figuresChanged();
}

void TDiaobo_ADD::refreshFooter() {
    // All four values go into one arg call, which fills the places in a single pass, so text in
    // one value cannot be taken for a later place mark.
    FooterLabel->setText(QStringLiteral("合计：  %1 行    库存数 %2    移动数量 %3    小计 %4")
                             .arg(QString::number(MemTableEh1->recordCount()),
                                  inventory::sumText(*MemTableEh1, "kcshuliang"),
                                  inventory::movedTotalText(*MemTableEh1), inventory::sumText(*MemTableEh1, "xiaoji")));
}

void TDiaobo_ADD::printDocument(bool preview) {
    // The open line is posted first, so that the paper and its totals include a quantity just
    // typed.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    QHash<QString, QString> values = inventory::transferPrintValues(context_, documentHeader(), RzDateTimeEdit1->text(),
                                                                    FlatDBEdit3->text(), *MemTableEh1);
    // QHash::insert replaces a value already held under the same key, so these three totals win
    // over any that transferPrintValues set.
    values.insert(QStringLiteral("记录数"), QString::number(MemTableEh1->recordCount()));
    values.insert(QStringLiteral("数量"), inventory::movedTotalText(*MemTableEh1));
    values.insert(QStringLiteral("总额"), inventory::sumText(*MemTableEh1, "xiaoji"));
    inventory::printStockDocument(context_, *MemTableEh1, inventory::kTransferTemplateFolder, ComboBox1->currentText(),
                                  values, preview, this);
}

inventory::TransferHeader TDiaobo_ADD::documentHeader() const {
    // The values are matched by position: the target warehouse comes before the source, and
    // swapping the two would reverse the transfer. Only the number is trimmed.
    return {RzEdit1->text().trimmed(), RzDateTimeEdit1->date(), FlatComboBox1->currentText(), FlatComboBox3->currentText(),
            FlatComboBox4->currentText(), FlatComboBox2->currentText(), edit1->currentText(), RzCheckBox1->isChecked()};
}
