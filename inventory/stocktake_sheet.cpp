/*
 * Takes in a new stocktaking sheet and stores it as posted or as a draft. Showing the window
 * reserves a number, the lines gather in MemTableEh1 under the line rules, and both save buttons
 * go through save, which writes under the reserved number. After a successful save
 * ToolButton2Click empties the lines and reserves again, so the window is ready for the next sheet
 * without being closed. The reservation in number_ therefore has to follow the window: taken on
 * show and on clearing, given back on close.
 */
#include "inventory/stocktake_sheet.h"
#include "documents/product_picker.h"
#include "inventory/stocktake_grid.h"
#include "inventory/stocktake_logic.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include "shell/number_draws.h"
#include "shell/lookup_lists.h"
#include "shell/reserved_number.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::editableCombo;
using ui::named;

namespace {

const QString kStocktakeSheetLayout = QStringLiteral("pandian2");

}  // namespace

// The builders come first because the layout code and connectHandlers use the widgets they create.
// MemTableEh1 comes before both, since buildLines sets the grid up on it.
TPandian_add::TPandian_add(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Pandian_add"));
    setWindowTitle(QStringLiteral("新建盘点单"));
    MemTableEh1 = new ui::MemTable(this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    MemTableEh1->setFields(inventory::stocktakeLineFields());
    // The lambda reads DBGridEh1 when it is called, not now: the grid is created only in
    // buildLines, so no line may be stored before that. With countRequired true an empty count is
    // stored as 0, and told carries the notice.
    rules_ = new inventory::StocktakeLineRules(
        *MemTableEh1, true, [this] { return inventory::subCountsShown(DBGridEh1, *MemTableEh1); }, this);
    connect(rules_, &inventory::StocktakeLineRules::told, this, &ui::showMessage);
    buildHeader();
    buildLines();

    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton2, ToolButton6, ToolButton8, ToolButton3, ToolButton1, ToolButton9, ToolButton5})
        toolbar->addWidget(b);
    toolbar->addWidget(new QLabel(QStringLiteral("打印格式："), this));
    toolbar->addWidget(ComboBox1);
    toolbar->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar1, 1);
    for (QPushButton* b : {RzBitBtn2, FlatButton1, SpeedButton1, RzBitBtn1}) bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    // buildHeader keeps no pointer to its panel, so it is found by object name. The name here and
    // the one given there must stay equal, or the lookup returns null.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("HeaderPanel")));
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);
    resize(1000, 640);
    connectHandlers();
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TPandian_add"), this);
}

void TPandian_add::buildHeader() {
    auto* panel = named(new QWidget(this), "HeaderPanel");
    RzEdit1 = named(new QLineEdit(panel), "RzEdit1");
    // The number comes from the reservation and is not typed; a typed one would not match what was
    // reserved.
    RzEdit1->setReadOnly(true);
    RzDateTimeEdit1 = named(new QDateEdit(QDate::currentDate(), panel), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    FlatComboBox2 = editableCombo(panel, "FlatComboBox2");
    FlatComboBox3 = editableCombo(panel, "FlatComboBox3");
    FlatComboBox1 = editableCombo(panel, "FlatComboBox1");
    FlatComboBox4 = editableCombo(panel, "FlatComboBox4");
    FlatComboBox5 = editableCombo(panel, "FlatComboBox5");
    DBNumberEditEh1 = inventory::stocktakeFigureBox(panel, "DBNumberEditEh1");
    RzNumericEdit2 = inventory::stocktakeFigureBox(panel, "RzNumericEdit2");
    DBNumberEditEh2 = inventory::stocktakeFigureBox(panel, "DBNumberEditEh2");
    RzNumericEdit1 = inventory::stocktakeFigureBox(panel, "RzNumericEdit1");
    RzButtonEdit2 = named(new QLineEdit(panel), "RzButtonEdit2");
    RzButtonEdit2->setToolTip(QStringLiteral("请输入商品编号后回车，或者直接用条码枪扫描商品条码。"));
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    inventory::layOutStocktakeHeader(
        panel, {{"单    号：", RzEdit1},         {"盘点日期：", RzDateTimeEdit1}, {"盘点仓库：", FlatComboBox2},
                {"盘点类别：", FlatComboBox3},   {"盘点人员：", FlatComboBox1},   {"盘点概况：", FlatComboBox4},
                {"盘点方法：", FlatComboBox5},   {"条码录入：", RzButtonEdit2},   {"盘盈总量：", DBNumberEditEh1},
                {"盘亏总量：", RzNumericEdit2},  {"盘盈总额：", DBNumberEditEh2}, {"盘亏总额：", RzNumericEdit1}});
}

void TPandian_add::buildLines() {
    const auto tool = [this](const char* text, const char* name) { return inventory::stocktakeTool(this, text, name); };
    ToolButton2 = tool("清空(&C)", "ToolButton2");
    ToolButton6 = tool("添加(&A)", "ToolButton6");
    ToolButton8 = tool("删除(&D)", "ToolButton8");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton1 = tool("预览(&V)", "ToolButton1");
    ToolButton9 = tool("导入文本", "ToolButton9");
    ToolButton5 = tool("读取草稿", "ToolButton5");
    SpeedButton1 = named(new QPushButton(QStringLiteral("确定保存(&S)"), this), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("保存草稿(&N)"), this), "FlatButton1");
    RzBitBtn1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "RzBitBtn1");
    RzBitBtn2 = named(new QPushButton(QStringLiteral("盘点数等于库存数(&F)"), this), "RzBitBtn2");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // Visible only while save is writing.
    ProgressBar1->setVisible(false);

    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    // The columns a person may type into. The book quantity kcshuliang is not among them, so each
    // line keeps the stock figure it was added with and the difference is measured against that.
    inventory::setUpStocktakeGrid(DBGridEh1, *MemTableEh1,
                                  {"yanse", "chima", "pici", "shuliang", "pdbeizhu", "fzshuliang", "c1", "c2", "c3",
                                   "c4", "c5"});
    N01 = new QAction(QStringLiteral("列表盘点数全部改为第一行的值"), DBGridEh1);
    N01->setObjectName(QStringLiteral("N01"));
    N1 = new QAction(QStringLiteral("导出列表到EXCEL"), DBGridEh1);
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->addActions({N01, N1});
}

void TPandian_add::connectHandlers() {
    connect(ToolButton2, &QToolButton::clicked, this, &TPandian_add::ToolButton2Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TPandian_add::ToolButton6Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TPandian_add::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TPandian_add::ToolButton3Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TPandian_add::ToolButton1Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TPandian_add::ToolButton9Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TPandian_add::ToolButton5Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TPandian_add::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TPandian_add::FlatButton1Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TPandian_add::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TPandian_add::RzBitBtn2Click);
    connect(N01, &QAction::triggered, this, &TPandian_add::N01Click);
    connect(N1, &QAction::triggered, this, &TPandian_add::N1Click);
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &TPandian_add::RzButtonEdit2ButtonClick);
    // activated fires for a choice the person makes, not for setEditText, so the default warehouse
    // set in FormShow does not run the clearing in FlatComboBox2Select.
    connect(FlatComboBox2, &QComboBox::activated, this, &TPandian_add::FlatComboBox2Select);
    // A double click on an editable cell starts the editor; on any other cell, such as a product
    // column, it opens the product picker as the add button does.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!(DBGridEh1->model()->flags(index) & Qt::ItemIsEditable)) ToolButton6Click();
    });
    // Ties the reservation to the number box, the date box and the table's own columns. It has to
    // exist before the first show, because FormShow calls reserve on it.
    number_ = new shell::ReservedNumber(
        context_, RzEdit1, RzDateTimeEdit1,
        {inventory::kStocktakeTable, inventory::kStocktakeMarker, inventory::kStocktakeDateColumn});
}

void TPandian_add::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window also sends a show event, but a spontaneous one. Without this
    // test it would run FormShow again in the middle of a count and reset the date, the warehouse
    // and the other header boxes.
    if (!event->spontaneous()) FormShow();
}

void TPandian_add::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Built anew on each call, so a save uses the connection and user that the context holds at that
// moment.
shell::Numbering TPandian_add::numbering() const {
    return shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo);
}

// Prepares the header for each showing but leaves the line table alone. The date is set before
// reserve, because number_ works with the date box.
void TPandian_add::FormShow() {
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kStocktakeSheetLayout);
    inventory::applyStocktakeGridSettings(context_, DBGridEh1, *MemTableEh1);
    ToolButton9->setEnabled(true);
    RzDateTimeEdit1->setDate(os::now().date());
    number_->reserve();
    ui::setItems(FlatComboBox2, context_.lookups.warehouses);
    FlatComboBox2->setEditText(context_.DefaultWarehouse);
    ui::setItems(FlatComboBox1, context_.lookups.staff, context_.CurUserName);
    inventory::fillStocktakeTemplates(ComboBox1, context_.StocktakeFile);
    QStringList kinds, methods;
    // A failed read is only logged, since the sheet can be counted without these lists. If the
    // second call throws, kinds keeps its values and only methods stays empty; if the first
    // throws, both are empty.
    try {
        kinds = shell::dropdownValues(context_.ConnStr, QStringLiteral("盘点类别"));
        methods = shell::dropdownValues(context_.ConnStr, QStringLiteral("盘点方法"));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("stocktake lists not read: ") + e.message());
    }
    FlatComboBox3->clear();
    // Two built-in kinds stand in for an empty list, which also guarantees that first() below has
    // an element.
    if (kinds.isEmpty()) kinds = {QStringLiteral("库存调整"), QStringLiteral("月底盘点")};
    FlatComboBox3->addItems(kinds);
    FlatComboBox3->setEditText(kinds.first());
    FlatComboBox5->clear();
    FlatComboBox5->addItems(methods);
    // value(0) gives an empty string when there are no methods, where first() would need a
    // non-empty list. The method has no built-in choices, so the box may start blank.
    FlatComboBox5->setEditText(methods.value(0));
}

void TPandian_add::FormClose() {
    // Gives the reserved number back when the window closes. After a save this concerns the number
    // reserved for the next sheet, not the one just saved.
    number_->release();
    shell::saveLineGrid(DBGridEh1, *MemTableEh1, kStocktakeSheetLayout);
}

// Starts the sheet over. It serves the clear button, a changed warehouse and the end of a
// successful save; date, warehouse, kind, counter and method stay as chosen, while lines, totals
// and summary are reset.
void TPandian_add::ToolButton2Click() {
    number_->reserve();
    MemTableEh1->emptyTable();
    barcodeEntry.reset();
    for (QLineEdit* box : {DBNumberEditEh1, RzNumericEdit2, DBNumberEditEh2, RzNumericEdit1})
        box->setText(QStringLiteral("0"));
    FlatComboBox4->setEditText(QString());
}

void TPandian_add::RzBitBtn1Click() {
    // Cancelling drops the lines before closing, as FormClose itself leaves them in the table.
    MemTableEh1->emptyTable();
    close();
}

// Lines already added carry book quantities of the warehouse chosen before, so they cannot be kept
// for another one. An empty sheet needs no clearing and no message, but the picker is relisted
// either way.
void TPandian_add::FlatComboBox2Select() {
    if (!MemTableEh1->isEmpty()) {
        ToolButton2Click();
        ui::showMessage(QStringLiteral("仓库被改变，请重新添加商品。"));
    }
    documents::relistPickerOf(this);
}


// Collects the header by position: the boxes run 1, 2, 5, 3, 4 for counter, warehouse, method,
// kind, summary. The last value is posted, the reverse of draft: save(false) gives true and
// save(true) gives false.
inventory::StocktakeHeader TPandian_add::header(bool draft) const {
    return {RzEdit1->text(),
            RzDateTimeEdit1->date(),
            FlatComboBox1->currentText(),
            FlatComboBox2->currentText(),
            FlatComboBox5->currentText(),
            FlatComboBox3->currentText(),
            FlatComboBox4->currentText(),
            !draft};
}

void TPandian_add::SpeedButton1Click() { save(false); }

void TPandian_add::FlatButton1Click() {
    // Only a notice: the draft save goes on after it, and the confirmation inside save is where it
    // can still be stopped.
    ui::showMessage(QStringLiteral("提示【保存草稿】的数据是不会生效的，以后用【读取草稿】按钮来读取上次的草稿，"
                                   "再按【确定保存】就会生效。!"));
    save(true);
}

// One transaction writes the whole sheet. A long sheet reports its progress
// as it goes; the window's commands are off meanwhile.
void TPandian_add::save(bool draft) {
    if (!inventory::confirmStocktakeSave(header(draft), *MemTableEh1, DBNumberEditEh1, RzNumericEdit2, DBNumberEditEh2,
                                         RzNumericEdit1))
        return;

    // Collected after the confirmation, so what is written and logged is what the boxes hold once
    // the person has agreed.
    const inventory::StocktakeHeader h = header(draft);
    const shell::Numbering n = numbering();
    // Switches off the whole window, so no line or box changes while the table is being written.
    // The failure branch and the normal path each switch it on again; a new way out must do so
    // too.
    setEnabled(false);
    // The record count is the bar's maximum, so the callback can ignore its total: with 1200
    // lines, a call with done = 600 puts the bar at half.
    ProgressBar1->setRange(0, MemTableEh1->recordCount());
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    // Painted at once rather than through the event loop: no timer of
    // another window may run its statements inside this transaction.
    const auto progress = [this](int done, int) {
        ProgressBar1->setValue(done);
        ProgressBar1->repaint();
    };
    inventory::SaveResult result;
    try {
        result = inventory::saveNewStocktake(n, h, *MemTableEh1, progress);
    } catch (const db::DbError& e) {
        // Enabled again before the message appears. Lines, header and number are left as they
        // were, so the person can try again.
        setEnabled(true);
        ProgressBar1->setVisible(false);
        ui::showFailure(e.forPerson(QStringLiteral("保存盘点单失败，盘点单没有保存。")), e.message());
        return;
    }
    setEnabled(true);
    ProgressBar1->setVisible(false);
    // The reservation was gone and nothing was written. number_ deals with the number, while the
    // lines stay in the window for another save.
    if (result == inventory::SaveResult::NumberTaken) {
        number_->redrawTaken();
        return;
    }
    if (draft) {
        context_.AddLog(QStringLiteral("盘点单草稿保存，单号：") + h.number);
        ui::showMessage(QStringLiteral("保存草稿完成,下次可以用上面的[读取草稿]功能来导入本次的数据。"));
    } else {
        context_.AddLog(QStringLiteral("盘点单录入，单号：") + h.number);
        ui::showMessage(QStringLiteral("盘点单保存完毕!"));
    }
    // The save has claimed the number, so a fresh one is reserved here for the next sheet, after a
    // draft as well as after a posted sheet.
    ToolButton2Click();
    context_.figuresChanged();
}
