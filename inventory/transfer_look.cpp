/*
 * Shows one saved transfer in its own window and lets a user with the right change it.
 * openDocument reads header and lines, fills the boxes and locks the window; the edit button
 * unlocks it, and saving checks the lines, asks, and rewrites the whole transfer through
 * inventory::rewriteTransfer. MemTableEh1 is the shared state: the grid, the product picker, the
 * footer, printing and saving all work on it. Edits stay in that table and the boxes until the
 * save, so cancelling writes nothing to the transfer.
 */
#include "inventory/transfer_look.h"
#include "documents/document_templates.h"
#include "documents/product_picker.h"
#include "inventory/transfer_assembly_common.h"
#include "inventory/transfer_logic.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/model_watch.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include "shell/text_helpers.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

namespace {

// The grid layout is read under this key on show and stored under it on close; both must use the
// same one or the user's column settings are lost.
const QString kTransferLookLayout = QStringLiteral("diaobo3");


}  // namespace

// The order matters: the line table must exist before buildControls binds the grid to it, and the
// footer label must exist before content changes start calling refreshFooter.
TDiaobo_Look::TDiaobo_Look(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Diaobo_Look"));
    setWindowTitle(QStringLiteral("查看调拨单"));
    MemTableEh1 = inventory::lineTable(this, inventory::transferLineFields());
    // 库存数 of a line added here is the source's stock the picker read, not
    // the picker's count of 1.
    inventory::watchTransferLines(*MemTableEh1, this, [this] {
        // Lines loaded from the database are also inserted, but they have no kcshuliang, so their
        // recorded 数量 stays. A picked line arriving with a count of 1 and a stock of 40 gets 40.
        // Later edits of it are no longer in the Insert state and keep what the user typed.
        if (MemTableEh1->state() == ui::MemTable::State::Insert &&
            !MemTableEh1->text(QStringLiteral("kcshuliang")).isEmpty())
            MemTableEh1->setValue(QStringLiteral("shuliang"), MemTableEh1->value(QStringLiteral("kcshuliang")));
    });
    buildControls();
    ui::onContentChanged(MemTableEh1, this, [this] { refreshFooter(); });
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TDiaobo_Look"), this);
}

void TDiaobo_Look::buildControls() {
    const auto tool = [this](const char* text, const char* name) { return inventory::toolButton(this, name, text); };
    ToolButton1 = tool("上  页", "ToolButton1");
    ToolButton9 = tool("下  页", "ToolButton9");
    ToolButton11 = tool("编 辑", "ToolButton11");
    ToolButton12 = tool("添 加", "ToolButton12");
    ToolButton2 = tool("删 除", "ToolButton2");
    ToolButton14 = tool("打印(&P)", "ToolButton14");
    ToolButton15 = tool("预览(&V)", "ToolButton15");
    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    // The number is the key for rewriting and for finding the neighbouring transfers, so it can be
    // read but not edited.
    RzEdit1->setEnabled(false);
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1", QDate::currentDate());
    FlatComboBox1 = ui::editableCombo(this, "FlatComboBox1");
    FlatComboBox5 = ui::editableCombo(this, "FlatComboBox5");
    FlatComboBox5->setEnabled(false);
    FlatComboBox2 = ui::editableCombo(this, "FlatComboBox2");
    FlatComboBox4 = ui::editableCombo(this, "FlatComboBox4");
    edit1 = ui::editableCombo(this, "edit1");
    FlatDBEdit3 = named(new QLineEdit(this), "FlatDBEdit3");
    FlatDBEdit3->setReadOnly(true);
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("有效"), this), "RzCheckBox1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    FlatButton2 = named(new QPushButton(QStringLiteral("保存修改(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    Button1 = named(new QPushButton(QStringLiteral("锁定"), this), "Button1");
    // Never shown to the user; openDocument calls its handler directly to lock the window.
    Button1->setVisible(false);

    DBGridEh1 = inventory::makeLineGrid(
        this, "DBGridEh1", MemTableEh1,
        {{"leibie", QStringLiteral("商品类别"), false},    {"商品编号", QStringLiteral("商品编号")},
         {"zjma", QStringLiteral("助记码"), false},        {"pinming", QStringLiteral("品名")},
         {"guige", QStringLiteral("规格")},                       {"tiaoma", QStringLiteral("条码")},
         {"yanse", QStringLiteral("颜色")},                       {"chima", QStringLiteral("尺码")},
         {"danwei", QStringLiteral("单位")},               {"shuliang", QStringLiteral("库存数"), true, true},
         {"moveshuliang", QStringLiteral("移动数量"), true, true}, {"danjia", QStringLiteral("单价"), true, true},
         {"SPbeizhu", QStringLiteral("商品备注"), false, true},      {"xiaoji", QStringLiteral("小计")},
         {"pinpai", QStringLiteral("品牌")},                     {"pifajia", QStringLiteral("批发价"), false, true},
         {"fzshuliang", QStringLiteral("辅助数量"), true, true}, {"pici", QStringLiteral("批次"), false},
         {"jinjia", QStringLiteral("进价"), false, true},  {"jinjiaxiaoji", QStringLiteral("进价小计"), false},
         {"huiyuanjia", QStringLiteral("会员价"), false, true}, {"tejia", QStringLiteral("特价"), false}});
    // The number is read when an export starts, not when the menu is built, because the same
    // window pages through several transfers.
    N1 = inventory::addExportItem(DBGridEh1, [this] { return RzEdit1->text(); });
    FooterLabel = named(new QLabel(this), "FooterLabel");

    // Only layout from here to the resize. The widgets already exist, so their place can change
    // without touching the handlers.
    QHBoxLayout* toolbar = inventory::toolbarRow(
        this, {ToolButton1, ToolButton9, ToolButton11, ToolButton12, ToolButton2, ToolButton14, ToolButton15},
        ComboBox1);
    auto* header = new QGridLayout;
    const auto add = [&](int row, int column, const char* caption, QWidget* box) {
        inventory::addCaptioned(header, row, column, caption, box);
    };
    add(0, 0, "单    号：", RzEdit1);
    add(0, 1, "日    期：", RzDateTimeEdit1);
    add(0, 2, "调拨到哪个仓库：", FlatComboBox1);
    add(1, 0, "来源仓库：", FlatComboBox5);
    add(1, 1, "操 作 员：", FlatDBEdit3);
    add(1, 2, "经 手 人：", FlatComboBox2);
    add(2, 0, "调拨原因：", FlatComboBox4);
    add(2, 1, "附加说明：", edit1);
    header->addWidget(RzCheckBox1, 2, 4);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(FlatButton2);
    bottom->addWidget(FlatButton1);
    inventory::layOutDocument(this, QStringLiteral("查看调拨单"), toolbar, header, DBGridEh1, FooterLabel, bottom);
    resize(980, 620);

    connect(ToolButton1, &QToolButton::clicked, this, &TDiaobo_Look::ToolButton1Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TDiaobo_Look::ToolButton9Click);
    connect(ToolButton11, &QToolButton::clicked, this, &TDiaobo_Look::ToolButton11Click);
    connect(ToolButton12, &QToolButton::clicked, this, &TDiaobo_Look::ToolButton12Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TDiaobo_Look::ToolButton2Click);
    connect(ToolButton14, &QToolButton::clicked, this, [this] { printDocument(false); });
    connect(ToolButton15, &QToolButton::clicked, this, [this] { printDocument(true); });
    connect(FlatButton2, &QPushButton::clicked, this, &TDiaobo_Look::FlatButton2Click);
    // Emptying the table drops the edits; the database is not touched, and opening the transfer
    // again reads it afresh.
    connect(FlatButton1, &QPushButton::clicked, this, [this] {
        MemTableEh1->emptyTable();
        close();
    });
    connect(Button1, &QPushButton::clicked, this, &TDiaobo_Look::Button1Click);
}

void TDiaobo_Look::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for those would reload the grid layout and the drop-down lists in
    // the middle of an edit.
    if (!event->spontaneous()) FormShow();
}

void TDiaobo_Look::closeEvent(QCloseEvent* event) {
    // Saving, cancelling and the window's own close button all pass through here, so the grid
    // layout is stored whichever way the window is left.
    FormClose();
    event->accept();
}

// Runs on every real show rather than once in the constructor, so rights, staff, warehouses and
// templates are up to date each time the window opens.
void TDiaobo_Look::FormShow() {
    DBGridEh1->setToolTip(context_.NoHoverHelp ? QString() : QStringLiteral("提示：点击【编 辑】按钮后可以修改调拨单。"));
    // The view's cost columns also need the right to cost figures.
    inventory::showLineGrid(context_, DBGridEh1, *MemTableEh1, kTransferLookLayout, "SPbeizhu",
                            context_.hasRight(3) && context_.hasRight(35));
    ui::setItems(FlatComboBox2, context_.lookups.staff);
    ui::setItems(FlatComboBox1, context_.lookups.warehouses);
    inventory::fillDropdownBox(FlatComboBox4, context_.ConnStr, QStringLiteral("调拨原因"), false);
    inventory::fillDropdownBox(edit1, context_.ConnStr, QStringLiteral("调拨单附加说明"), false);
    // Read before clear(), which would empty it. The user's choice survives a new show; without
    // one the template named in the settings is used. If the name is no longer in the list,
    // findText gives -1 and nothing is selected.
    const QString chosen = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(documents::documentTemplateNames(inventory::kTransferTemplateFolder));
    ComboBox1->setCurrentIndex(ComboBox1->findText(chosen.isEmpty() ? context_.TransferFile : chosen));
}

void TDiaobo_Look::FormClose() { shell::saveLineGrid(DBGridEh1, *MemTableEh1, kTransferLookLayout); }

// Also used for paging, so it must replace everything shown. The boxes are filled only after both
// reads have succeeded; on a failure the user gets a message and the result is false.
bool TDiaobo_Look::openDocument(const QString& number) {
    const QString connStr = context_.ConnStr;
    db::Query header(connStr);
    try {
        header.setSql(QStringLiteral("select * from 调拨表 where 单号=:n"));
        header.bind(QStringLiteral("n"), number);
        header.open();
        // The number comes from a list read earlier, so the transfer may have been deleted since.
        if (header.eof()) {
            ui::showMessage(QStringLiteral("该调拨单已不存在，可能已被删除。"));
            return false;
        }
        inventory::loadTransferLines(connStr, number, *MemTableEh1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取调拨单失败。")), e.message());
        return false;
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("读取调拨单失败。"), QString::fromStdString(e.what()));
        return false;
    }
    // Reads from the header query, which therefore has to stay open on its row until the last box
    // is filled.
    const auto text = [&](const char* column) { return header.field(QString::fromUtf8(column)).asString(); };
    FlatComboBox1->setEditText(text("目标仓库"));
    FlatComboBox5->setEditText(text("来源仓库"));
    FlatDBEdit3->setText(text("操作员"));
    FlatComboBox2->setEditText(text("经手人"));
    RzDateTimeEdit1->setDate(header.field(QStringLiteral("日期")).asDateTime().date());
    RzEdit1->setText(number);
    edit1->setEditText(text("附加说明"));
    FlatComboBox4->setEditText(text("调拨原因"));
    RzCheckBox1->setChecked(header.field(QStringLiteral("有效")).asBool());
    // Locks after each load, so paging to another transfer while editing does not carry the
    // unlocked state over to it.
    Button1Click();
    ui::bringUp(this);
    return true;
}

// The save button is not among the locked controls, which is why FlatButton2Click tests the right
// itself.
void TDiaobo_Look::setLocked(bool locked) {
    inventory::setGridEditable(DBGridEh1, !locked);
    for (QWidget* box : std::initializer_list<QWidget*>{RzDateTimeEdit1, FlatComboBox1, FlatComboBox4, edit1,
                                                        FlatComboBox2, RzCheckBox1, ToolButton12, ToolButton2})
        box->setEnabled(!locked);
    // Holds in both states: the recorded stock of the lines belongs to this source, so changing
    // the source under existing lines would make those figures meaningless.
    FlatComboBox5->setEnabled(false);
}

void TDiaobo_Look::Button1Click() { setLocked(true); }

// Unlocking changes only the controls. The transfer is not read again, so the user edits what was
// loaded when it was opened.
void TDiaobo_Look::ToolButton11Click() {
    if (!context_.hasRight(60)) {
        ui::showMessage(QStringLiteral("您没有60号权限!"));
        return;
    }
    setLocked(false);
}

// The step -1 asks for the number before the current one in DocumentNumbers. An empty answer means
// there is none, and the window stays as it is.
void TDiaobo_Look::ToolButton1Click() {
    if (const QString number = inventory::neighbourNumber(DocumentNumbers, RzEdit1->text(), -1); !number.isEmpty())
        openDocument(number);
}

// The same with step +1, towards the end of DocumentNumbers.
void TDiaobo_Look::ToolButton9Click() {
    if (const QString number = inventory::neighbourNumber(DocumentNumbers, RzEdit1->text(), 1); !number.isEmpty())
        openDocument(number);
}

void TDiaobo_Look::ToolButton12Click() {
    // A saved transfer's lines come from its source's stock.
    const products::PickerCaller handed{.window = this, .warehouse = [this] { return FlatComboBox5->currentText(); }};
    // The picker gets the source warehouse as a function, so it reads the box when it needs the
    // name and sees the right one after paging. When no picker is handed back, nothing opens.
    if (TSales_SelectPro* p = documents::pickerFor(QStringLiteral("查看调拨单"), MemTableEh1, handed)) ui::bringUp(p);
}

void TDiaobo_Look::ToolButton2Click() {
    // A line still being edited is posted first; if that is refused, nothing is deleted. The
    // second test covers a table without lines.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
}

// The checks run from cheap to final: right, open line, warehouses, line list, single lines, then
// the question. Nothing is written before the user has confirmed.
void TDiaobo_Look::FlatButton2Click() {
    if (!context_.hasRight(60)) {
        ui::showMessage(QStringLiteral("您没有60号权限!"));
        return;
    }
    // Posting the open line runs the beforePost handler, so the value typed last and its subtotals
    // are part of what is checked and saved.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    // Taken once, so the check, the question, the write and the log entry speak of the same
    // values.
    const inventory::TransferHeader h = documentHeader();
    if (const QString problem = inventory::warehouseProblem(h.target, h.source, true); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    if (MemTableEh1->isEmpty()) {
        ui::showMessage(QStringLiteral("商品列表为空，请先添加要调拨的商品。"));
        return;
    }
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        bool negative = false;
        if (const QString problem = inventory::savedLineProblem(*MemTableEh1, r, &negative); !problem.isEmpty()) {
            // Moves the grid to the refused line before the message, so the user sees which one is
            // meant.
            MemTableEh1->moveTo(r);
            ui::showMessage(problem);
            return;
        }
        // Only a warning, shown once for each such line; the loop goes on, and the user can still
        // stop at the question below.
        if (negative) ui::showMessage(QStringLiteral("商品的移动数量不能是负数。!"));
    }
    if (ui::ask(inventory::saveQuestion(h.target, *MemTableEh1), ui::Buttons::OkCancel) == ui::Answer::Cancel) return;
    try {
        // When the transfer is gone the window stays open with its lines, and neither the log nor
        // the figures are touched.
        if (inventory::rewriteTransfer(context_.ConnStr, h, *MemTableEh1) == inventory::TransferChange::Missing) {
            ui::showMessage(QStringLiteral("该调拨单已不存在，可能已被删除。"));
            return;
        }
    } catch (const db::DbError& e) {
        // The rewrite is one transaction, so the message may promise that nothing changed. The
        // window stays open, and the user can try again.
        ui::showFailure(e.forPerson(QStringLiteral("保存调拨单失败，调拨单没有改变。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("修改调拨单，单号：") + h.number);
    ui::showMessage(QStringLiteral("操作完成!"));
    // Announced only after the rewrite has returned Done, so whoever reads the figures again finds
    // the new state.
    context_.figuresChanged();
    close();
}

void TDiaobo_Look::refreshFooter() {
    // The moved total comes from movedTotalText, the same figure the save question shows, so the
    // two cannot differ.
    FooterLabel->setText(QStringLiteral("合计：  库存数 %1    移动数量 %2    小计 %3")
                             .arg(inventory::sumText(*MemTableEh1, "shuliang"), inventory::movedTotalText(*MemTableEh1),
                                  inventory::sumText(*MemTableEh1, "xiaoji")));
}

// Prints the window's current content, unsaved edits included, not the stored transfer. The date
// goes out as the date box displays it.
void TDiaobo_Look::printDocument(bool preview) {
    inventory::printStockDocument(context_, *MemTableEh1, inventory::kTransferTemplateFolder, ComboBox1->currentText(),
                                  inventory::transferPrintValues(context_, documentHeader(), RzDateTimeEdit1->text(),
                                                                 FlatDBEdit3->text(), *MemTableEh1),
                                  preview, this);
}

// Filled by position in the order of TransferHeader: number, date, target, source, reason,
// handler, note, posted. Most of these are strings, so swapping two still compiles and would, for
// instance, exchange the warehouses.
inventory::TransferHeader TDiaobo_Look::documentHeader() const {
    return {RzEdit1->text(), RzDateTimeEdit1->date(), FlatComboBox1->currentText(), FlatComboBox5->currentText(),
            FlatComboBox4->currentText(), FlatComboBox2->currentText(), edit1->currentText(), RzCheckBox1->isChecked()};
}
