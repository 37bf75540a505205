/*
 * Shows one saved stocktaking sheet and, once unlocked, writes its changes back under the same
 * number. A header row fills the boxes, and its number fetches the lines into MemTableEh1, which
 * the grid displays and the line rules keep computed. What may be changed hangs on setLocked: the
 * constructor and openSheet lock, ToolButton8Click unlocks after a rights check, and the add,
 * delete and save handlers test unlocked_ for themselves. A successful save closes the window, and
 * closing empties the table, so each viewing starts with openSheet.
 */
#include "inventory/stocktake_look.h"
#include "documents/product_picker.h"
#include "inventory/stocktake_grid.h"
#include "inventory/stocktake_list.h"
#include "inventory/stocktake_logic.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include "shell/grid_helpers.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

namespace {

// Used both to restore and to save the grid layout, so the two calls must keep the same key. The
// new-sheet window has its own key, pandian2.
const QString kStocktakeLookLayout = QStringLiteral("pandian3");
const QString kViewKind = QStringLiteral("查看盘点单");

// Unlocked, a person may type into every shown column but the product's own
// columns and the difference.
const std::initializer_list<const char*> kUnlocked = {"yanse", "chima",    "pici", "kcshuliang", "shuliang",
                                                      "pdbeizhu", "fzshuliang", "c1",  "c2", "c3", "c4", "c5"};

// Reads one column of a header row as text through db::Field. The names are UTF-8 literals, hence
// fromUtf8; a name the row does not hold yields an invalid QVariant, not an error here.
QString text(const QVariantMap& row, const char* column) {
    return db::Field(row.value(QString::fromUtf8(column))).asString();
}

}  // namespace

// The order matters: the table gets its fields before buildWindow hands it to the grid, and the
// first lock comes after buildWindow because setLocked touches the grid, the buttons and the
// boxes.
TPandian_Look::TPandian_Look(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Pandian_Look"));
    setWindowTitle(QStringLiteral("查看盘点单"));
    MemTableEh1 = new ui::MemTable(this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    MemTableEh1->setFields(inventory::stocktakeLineFields());
    // With countRequired false an empty count is not turned into 0 with a message, so told is left
    // unconnected here, unlike in the window for new sheets.
    new inventory::StocktakeLineRules(*MemTableEh1, false, {}, this);
    buildWindow();
    Button1Click();
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TPandian_Look"), this);
}

// Needs MemTableEh1 to exist already, since the grid is set up on it. Every widget that setLocked,
// openSheet and printSheet use is created here.
void TPandian_Look::buildWindow() {
    auto* panel = new QWidget(this);
    RzEdit1 = named(new QLineEdit(panel), "RzEdit1");
    RzEdit1->setEnabled(false);
    RzDateTimeEdit1 = named(new QDateEdit(panel), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    FlatComboBox2 = ui::editableCombo(panel, "FlatComboBox2");
    // Disabled once and left out of setLocked's list, so unlocking the sheet does not open the
    // warehouse. The number box above is held the same way.
    FlatComboBox2->setEnabled(false);
    FlatComboBox3 = ui::editableCombo(panel, "FlatComboBox3");
    FlatComboBox1 = ui::editableCombo(panel, "FlatComboBox1");
    FlatComboBox4 = ui::editableCombo(panel, "FlatComboBox4");
    FlatComboBox5 = ui::editableCombo(panel, "FlatComboBox5");
    DBNumberEditEh1 = inventory::stocktakeFigureBox(panel, "DBNumberEditEh1");
    RzNumericEdit2 = inventory::stocktakeFigureBox(panel, "RzNumericEdit2");
    DBNumberEditEh2 = inventory::stocktakeFigureBox(panel, "DBNumberEditEh2");
    RzNumericEdit1 = inventory::stocktakeFigureBox(panel, "RzNumericEdit1");
    Label2 = inventory::stocktakeFigureBox(panel, "Label2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    inventory::layOutStocktakeHeader(
        panel, {{"单    号：", RzEdit1},         {"盘点日期：", RzDateTimeEdit1}, {"盘点仓库：", FlatComboBox2},
                {"盘点类别：", FlatComboBox3},   {"盘点人员：", FlatComboBox1},   {"盘点概况：", FlatComboBox4},
                {"盘点方法：", FlatComboBox5},   {"操作员：", Label2},            {"盘盈总量：", DBNumberEditEh1},
                {"盘亏总量：", RzNumericEdit2},  {"盘盈总额：", DBNumberEditEh2}, {"盘亏总额：", RzNumericEdit1}});

    const auto tool = [this](const char* caption, const char* name) {
        return inventory::stocktakeTool(this, caption, name);
    };
    ToolButton1 = tool("上  页", "ToolButton1");
    ToolButton2 = tool("下  页", "ToolButton2");
    ToolButton8 = tool("编 辑", "ToolButton8");
    ToolButton6 = tool("添 加", "ToolButton6");
    ToolButton9 = tool("删 除", "ToolButton9");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton5 = tool("预览(&V)", "ToolButton5");
    FlatButton2 = named(new QPushButton(QStringLiteral("保存修改(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    Button1 = named(new QPushButton(QStringLiteral("锁定"), this), "Button1");
    // Hidden, but its handler is live: the constructor and openSheet call Button1Click directly to
    // lock the sheet.
    Button1->setVisible(false);

    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    // The empty list makes no column editable at first; from then on setLocked decides which
    // columns take input.
    inventory::setUpStocktakeGrid(DBGridEh1, *MemTableEh1, {});
    N1 = new QAction(QStringLiteral("导出列表到EXCEL"), DBGridEh1);
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->addAction(N1);

    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton8, ToolButton6, ToolButton9, ToolButton3, ToolButton5})
        toolbar->addWidget(b);
    toolbar->addWidget(new QLabel(QStringLiteral("打印格式："), this));
    toolbar->addWidget(ComboBox1);
    toolbar->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {FlatButton2, FlatButton1, Button1}) bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(panel);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);
    resize(960, 600);

    connect(ToolButton1, &QToolButton::clicked, this, &TPandian_Look::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TPandian_Look::ToolButton2Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TPandian_Look::ToolButton8Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TPandian_Look::ToolButton6Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TPandian_Look::ToolButton9Click);
    // Print and preview share printSheet and differ only in the flag, so a lambda supplies it.
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printSheet(false); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { printSheet(true); });
    connect(FlatButton2, &QPushButton::clicked, this, &TPandian_Look::FlatButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TPandian_Look::Button1Click);
    connect(N1, &QAction::triggered, this, [this] { shell::ExportDBGrid(DBGridEh1, QStringLiteral("盘点单")); });
}

void TPandian_Look::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Only a show made by the program runs FormShow, so the saved layout does not
    // overwrite column changes made since.
    if (!event->spontaneous()) FormShow();
}

void TPandian_Look::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TPandian_Look::FormShow() {
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kStocktakeLookLayout);
    // Runs after the saved layout is restored, so where both touch the same column the current
    // settings have the last word.
    inventory::applyStocktakeGridSettings(context_, DBGridEh1, *MemTableEh1);
    inventory::fillStocktakeTemplates(ComboBox1, context_.StocktakeFile);
}

// Runs on every accepted close. Lines still in the table are dropped without a question, so edits
// that were not saved are gone; the column layout is kept.
void TPandian_Look::FormClose() {
    MemTableEh1->emptyTable();
    shell::saveLineGrid(DBGridEh1, *MemTableEh1, kStocktakeLookLayout);
}

// Fills the window in a fixed order: old lines out, lock, header boxes, then the lines by the
// number just put in RzEdit1. The window is raised only when the lines were read, so a false
// return leaves it as visible or hidden as it was.
bool TPandian_Look::openSheet(const QVariantMap& header) {
    // appendSavedLines adds to what the table holds, so without this the previous sheet's lines
    // would stay in front of the new ones.
    MemTableEh1->emptyTable();
    // Locks again for each sheet: an unlock given for one sheet does not carry over when the list
    // moves on to its neighbour.
    Button1Click();
    // Only the first ten characters count: a value written yyyy-MM-dd HH:mm:ss is cut to
    // yyyy-MM-dd, which ISODate parses, and the time part is ignored.
    RzDateTimeEdit1->setDate(QDate::fromString(text(header, "盘点日期").left(10), Qt::ISODate));
    RzEdit1->setText(text(header, "单号"));
    FlatComboBox1->setEditText(text(header, "盘点人员"));
    FlatComboBox2->setEditText(text(header, "盘点仓库"));
    FlatComboBox5->setEditText(text(header, "盘点方法"));
    FlatComboBox3->setEditText(text(header, "盘点类别"));
    FlatComboBox4->setEditText(text(header, "盘点概况"));
    RzNumericEdit2->setText(text(header, "损失总量"));
    RzNumericEdit1->setText(text(header, "损失总额"));
    DBNumberEditEh1->setText(text(header, "盘盈总量"));
    DBNumberEditEh2->setText(text(header, "盘盈总额"));
    Label2->setText(text(header, "操作员"));
    try {
        inventory::appendSavedLines(*MemTableEh1, context_.ConnStr, RzEdit1->text(), inventory::LinesFor::SavedSheet);
    } catch (const db::DbError& e) {
        // A failure may come after some lines were already appended. They are removed so that half
        // a sheet is never taken for a whole one.
        MemTableEh1->emptyTable();
        ui::showFailure(e.forPerson(QStringLiteral("读取盘点单失败。")), e.message());
        return false;
    } catch (const ui::MemTableError& e) {
        MemTableEh1->emptyTable();
        ui::showFailure(QStringLiteral("读取盘点单失败。"), QString::fromStdString(e.what()));
        return false;
    }
    MemTableEh1->first();
    ui::bringUp(this);
    return true;
}

// Applies one state at three levels: which columns are editable, which gestures start an editor,
// and which boxes and buttons respond. A new control that changes the sheet belongs in the list
// below, or it stays usable while locked.
void TPandian_Look::setLocked(bool locked) {
    unlocked_ = !locked;
    if (locked) inventory::setStocktakeGridEditable(DBGridEh1, *MemTableEh1, {});
    else inventory::setStocktakeGridEditable(DBGridEh1, *MemTableEh1, kUnlocked);
    DBGridEh1->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
    for (QWidget* w : std::initializer_list<QWidget*>{ToolButton6, ToolButton9, FlatButton2, RzDateTimeEdit1,
                                                      FlatComboBox3, FlatComboBox5, FlatComboBox1, FlatComboBox4})
        w->setEnabled(!locked);
}

void TPandian_Look::Button1Click() { setLocked(true); }

// The only way to unlock. Without right 58 the method returns before setLocked, so the sheet stays
// as it was.
void TPandian_Look::ToolButton8Click() {
    if (!context_.hasRight(58)) return ui::showMessage(QStringLiteral("您没有58号权限!"));
    setLocked(false);
}

void TPandian_Look::ToolButton1Click() {
    // The list knows the order of the sheets, so it is asked for the neighbour: -1 for the
    // previous, 1 for the next. When no list is registered the click does nothing.
    if (auto* list = ui::FormRegistry::get<TPandianManger>(QStringLiteral("TPandianManger"))) list->showNeighbour(-1);
}

void TPandian_Look::ToolButton2Click() {
    if (auto* list = ui::FormRegistry::get<TPandianManger>(QStringLiteral("TPandianManger"))) list->showNeighbour(1);
}

void TPandian_Look::ToolButton6Click() {
    if (!unlocked_) return;
    // The warehouse is handed over as a function, so the picker reads the box when it asks and not
    // a copy taken now. A null picker means there is nothing to raise.
    const products::PickerCaller handed{.window = this, .warehouse = [this] { return FlatComboBox2->currentText(); }};
    if (TSales_SelectPro* picker = documents::pickerFor(kViewKind, MemTableEh1, handed)) ui::bringUp(picker);
}

void TPandian_Look::ToolButton9Click() {
    if (!unlocked_ || MemTableEh1->isEmpty()) return;
    // A line still being edited or inserted is stored first, so the deletion works on a record in
    // Browse state.
    if (MemTableEh1->state() != ui::MemTable::State::Browse) MemTableEh1->post();
    MemTableEh1->deleteRecord();
}

// Only an unlocked sheet is saved, and unlocking needs right 58: whoever may
// only look cannot rewrite the sheet.
void TPandian_Look::FlatButton2Click() {
    if (!unlocked_ || !context_.hasRight(58)) return ui::showMessage(QStringLiteral("您没有58号权限!"));
    // Filled by position: counter, warehouse, method, kind, summary come from boxes 1, 2, 5, 3, 4.
    // All are QString, so a swapped pair would compile and be saved under the wrong heading. The
    // final true does not post a draft, because saveEditedStocktake keeps the sheet's posted
    // state.
    const inventory::StocktakeHeader h{RzEdit1->text(),
                                       RzDateTimeEdit1->date(),
                                       FlatComboBox1->currentText(),
                                       FlatComboBox2->currentText(),
                                       FlatComboBox5->currentText(),
                                       FlatComboBox3->currentText(),
                                       FlatComboBox4->currentText(),
                                       true};
    if (!inventory::confirmStocktakeSave(h, *MemTableEh1, DBNumberEditEh1, RzNumericEdit2, DBNumberEditEh2,
                                         RzNumericEdit1))
        return;
    inventory::SaveResult result;
    try {
        result = inventory::saveEditedStocktake(context_.ConnStr, h, *MemTableEh1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存盘点单失败，盘点单没有改变。")), e.message());
        return;
    }
    // The sheet was deleted while it stood open here. Nothing was written, and the window stays
    // open with the edits still in it.
    if (result == inventory::SaveResult::Missing)
        return ui::showMessage(QStringLiteral("该盘点单已不存在，请刷新列表。"));
    // Reached only after the transaction succeeded, so the log never names a change that was not
    // stored. close comes last because it empties the table.
    context_.AddLog(QStringLiteral("修改盘点单，单号：") + h.number);
    ui::showMessage(QStringLiteral("盘点单修改完毕!"));
    context_.figuresChanged();
    close();
}

// Prints what the window holds now, including edits not yet saved. The texts go by position: the
// loss quantity and amount come before the gain quantity and amount, as taken from the boxes.
void TPandian_Look::printSheet(bool preview) {
    inventory::printStocktake(context_, *MemTableEh1,
                              {RzEdit1->text(), RzDateTimeEdit1->text(), FlatComboBox1->currentText(),
                               FlatComboBox2->currentText(), FlatComboBox5->currentText(), FlatComboBox3->currentText(),
                               FlatComboBox4->currentText(), RzNumericEdit2->text(), RzNumericEdit1->text(),
                               DBNumberEditEh1->text(), DBNumberEditEh2->text(), Label2->text()},
                              ComboBox1->currentText(), preview, this);
}
