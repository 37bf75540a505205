/*
 * Shows the fixed assets in a grid and runs the actions on them. One query, ADOQuery1, feeds the
 * grid: a list button or the search gives it new SQL, and showRows then puts the result, the count
 * and the first selection on screen. The actions take the current row's ID from the grid, change
 * the database through the functions in namespace finance, and finish with ToolButton14Click,
 * which runs the same SQL again. Adding, viewing and the repair record are handed to shared forms
 * from the registry, which are told the table, the fields and the record before they are shown.
 */
#include "finance/fixed_assets_form.h"
#include "finance/fixed_assets.h"
#include "finance/record_forms.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/grid_helpers.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using finance::AssetList;
using ui::named;

namespace {

// Saving and restoring share this key; under a new value, layouts already saved would no longer be
// found.
const QString kFixedAssetsLayout = QStringLiteral("Guding1");
const QString kDone = QStringLiteral("操作完毕，请刷新数据。");

constexpr const char* kColumns[] = {"资产编号", "资产名称", "资产规格", "资产单位", "资产数量",
                                    "资产原价", "资产现价", "购置日期", "保修信息", "厂家名称",
                                    "厂家电话", "资产备注", "已报废"};

QToolButton* toolButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QString::fromUtf8(caption));
    return b;
}

using ui::button;

}  // namespace

TGudingForm::TGudingForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("GudingForm"));
    setWindowTitle(QStringLiteral("固定资产管理"));
    // The control pointers have no value until buildLayout has run, and connectHandlers uses them,
    // so the order is fixed.
    buildLayout();
    connectHandlers();
    ui::FormRegistry::add(QStringLiteral("TGudingForm"), this);
}

void TGudingForm::buildLayout() {
    FlatButton7 = button(this, "FlatButton7", "查看资产详细");
    FlatButton11 = button(this, "FlatButton11", "仅显示未报废");
    FlatButton4 = button(this, "FlatButton4", "仅显示已报废");
    FlatButton6 = button(this, "FlatButton6", "最近固定资产");
    Panel3 = named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto* filters = new QGridLayout(Panel3);
    filters->addWidget(new QLabel(QStringLiteral("查 询 条 件"), Panel3), 0, 0, 1, 2);
    // Box i is created through targets[i], so both arrays must keep the same order. It is also the
    // order of the members of AssetSearch, which SpeedButton1Click fills by position.
    const std::pair<const char*, const char*> boxes[] = {
        {"RzComboBox1", "资产编号："}, {"RzComboBox2", "资产名称："}, {"RzComboBox3", "资产规格："},
        {"RzComboBox4", "厂家名称："}, {"RzComboBox5", "厂家电话："}, {"RzComboBox6", "资产备注："}};
    QComboBox** targets[] = {&RzComboBox1, &RzComboBox2, &RzComboBox3, &RzComboBox4, &RzComboBox5, &RzComboBox6};
    for (int i = 0; i < 6; ++i) {
        *targets[i] = ui::editableCombo(Panel3, boxes[i].first);
        filters->addWidget(new QLabel(QString::fromUtf8(boxes[i].second), Panel3), i + 1, 0);
        filters->addWidget(*targets[i], i + 1, 1);
    }
    SpeedButton1 = button(Panel3, "SpeedButton1", "开始查询");
    filters->addWidget(SpeedButton1, 7, 0, 1, 2);
    // The caption is row 0, the six boxes rows 1 to 6 and the button row 7; the empty row 8 takes
    // the spare height and keeps them together at the top.
    filters->setRowStretch(8, 1);
    Panel3->setFixedWidth(220);

    ToolButton1 = toolButton(this, "ToolButton1", "首条");
    ToolButton2 = toolButton(this, "ToolButton2", "末条");
    ToolButton14 = toolButton(this, "ToolButton14", "刷新");
    ToolButton3 = toolButton(this, "ToolButton3", "新增");
    ToolButton5 = toolButton(this, "ToolButton5", "删除");
    ToolButton7 = toolButton(this, "ToolButton7", "打印");
    ToolButton8 = toolButton(this, "ToolButton8", "预览");
    ToolButton16 = toolButton(this, "ToolButton16", "导出");

    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    // Several rows can be marked, but the handlers below act on the current one alone.
    DBGrideh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList fields;
    for (const char* c : kColumns) fields << QString::fromUtf8(c);
    DBGrideh1->setColumns(fields);
    DBGrideh1->setColumnVisible(QStringLiteral("资产备注"), false);
    DBGrideh1->setFooterText(QStringLiteral("资产编号"), QStringLiteral("合计："));
    for (const char* c : {"资产数量", "资产原价", "资产现价"}) DBGrideh1->setFooter(QString::fromUtf8(c), ui::Footer::Sum);
    // The three parts stand for positive, negative and zero: a scrapped asset holds -1 and reads
    // 是, one in use holds 0 and reads 否.
    DBGrideh1->setColumnFormat(QStringLiteral("已报废"), QStringLiteral("是;是;否"));

    FlatButton1 = button(this, "FlatButton1", "所有数据");
    FlatButton5 = button(this, "FlatButton5", "查看维修记录");
    FlatButton3 = button(this, "FlatButton3", "设为已报废资产");
    FlatButton2 = button(this, "FlatButton2", "改为未报废资产");
    StatusPanels[0] = named(new QLabel(this), "StatusPanel0");
    StatusPanels[1] = named(new QLabel(QStringLiteral("默认仅显示最近数据，如果要看全部数据请点击[所有数据]"), this),
                            "StatusPanel1");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("固定资产"), this), 1);
    for (QPushButton* b : {FlatButton7, FlatButton11, FlatButton4, FlatButton6}) top->addWidget(b);
    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton14, ToolButton3, ToolButton5, ToolButton7, ToolButton8,
                           ToolButton16})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto* side = new QVBoxLayout;
    side->addLayout(toolbar);
    side->addWidget(DBGrideh1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Panel3);
    body->addLayout(side, 1);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {FlatButton1, FlatButton5, FlatButton3, FlatButton2}) bottom->addWidget(b);
    bottom->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanels[0]);
    status->addWidget(StatusPanels[1], 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    layout->addLayout(status);
    resize(910, 680);
}

void TGudingForm::connectHandlers() {
    const std::pair<QPushButton*, AssetList> lists[] = {{FlatButton1, AssetList::All},
                                                        {FlatButton11, AssetList::InUse},
                                                        {FlatButton4, AssetList::Scrapped},
                                                        {FlatButton6, AssetList::Latest}};
    // `list = list` makes a copy for the lambda, since C++17 does not let a structured binding be
    // captured by its plain name. The copy also outlives the local array.
    for (const auto& [b, list] : lists)
        connect(b, &QPushButton::clicked, this, [this, list = list] { showList(list); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TGudingForm::SpeedButton1Click);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { DBGrideh1->selectRow(0); });
    connect(ToolButton2, &QToolButton::clicked, this,
            [this] { DBGrideh1->selectRow(DBGrideh1->model()->rowCount() - 1); });
    connect(ToolButton14, &QToolButton::clicked, this, &TGudingForm::ToolButton14Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TGudingForm::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TGudingForm::ToolButton5Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TGudingForm::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TGudingForm::ToolButton8Click);
    connect(ToolButton16, &QToolButton::clicked, this,
            [this] { shell::ExportDBGrid(DBGrideh1, QStringLiteral("资产规格：")); });
    connect(FlatButton7, &QPushButton::clicked, this, &TGudingForm::FlatButton7Click);
    // The press that starts a double-click has already made its row current, so the handler needs
    // no index and finds the asset through currentRecord().
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &TGudingForm::FlatButton7Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TGudingForm::FlatButton5Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TGudingForm::FlatButton3Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TGudingForm::FlatButton2Click);
}

void TGudingForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Skipping it keeps the list and the selection; only a show made by the program loads the list
    // afresh.
    if (!event->spontaneous()) FormShow();
}

void TGudingForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// Runs at each opening, so the window starts again with the newest assets whatever list or search
// was shown before it was closed.
void TGudingForm::FormShow() {
    showList(AssetList::Newest);
    context_.AddLog(QStringLiteral("查看固定资产明细"));
    DBGrideh1->restoreLayout(kFixedAssetsLayout);
}

// The window object lives on after closing, so the query is closed here by hand; FormShow opens it
// again.
void TGudingForm::FormClose() {
    ADOQuery1.close();
    DBGrideh1->saveLayout(kFixedAssetsLayout);
}

// The last step after each change of ADOQuery1, failed ones included. It moves the selection to
// the first row, so a caller that wants to keep the old place must note it beforehand.
void TGudingForm::showRows() {
    DBGrideh1->setQuery(ADOQuery1);
    StatusPanels[0]->setText(QStringLiteral("记录总数：") + QString::number(DBGrideh1->recordCount()));
    if (DBGrideh1->recordCount() > 0) DBGrideh1->selectRow(0);
}

void TGudingForm::showList(AssetList list) {
    try {
        finance::openAssetList(ADOQuery1, context_.ConnStr, list);
    } catch (const db::DbError& e) {
        // Closed so that showRows, which runs after a failure too, does not present a half-opened
        // query as the list that was asked for.
        ADOQuery1.close();
        ui::showFailure(e.forPerson(QStringLiteral("读取固定资产失败。")), e.message());
    }
    showRows();
}

void TGudingForm::SpeedButton1Click() {
    // Filled by position: code, name, model, manufacturer, phone, note. Swapping two boxes would
    // still compile but search the wrong columns.
    const finance::AssetSearch search{RzComboBox1->currentText(), RzComboBox2->currentText(),
                                      RzComboBox3->currentText(), RzComboBox4->currentText(),
                                      RzComboBox5->currentText(), RzComboBox6->currentText()};
    try {
        finance::openAssetSearch(ADOQuery1, context_.ConnStr, search);
    } catch (const db::DbError& e) {
        ADOQuery1.close();
        ui::showFailure(e.forPerson(QStringLiteral("查询固定资产失败。")), e.message());
    }
    showRows();
    // The keyboard goes to the grid only when something was found; otherwise the focus stays where
    // it was, ready for another try.
    if (DBGrideh1->recordCount() > 0) DBGrideh1->setFocus();
}

void TGudingForm::ToolButton14Click() {
    // Without SQL there is nothing to run again, so the opening list is loaded instead.
    if (ADOQuery1.sql().isEmpty()) return showList(AssetList::Newest);
    // Noted before showRows selects the first row. After the last of five assets is deleted, row
    // is 4 but only rows 0 to 3 remain, so the check at the end fails and the first row stays
    // selected.
    const int row = DBGrideh1->currentIndex().isValid() ? DBGrideh1->currentIndex().row() : 0;
    try {
        // Closing and reopening keeps the SQL, so the chosen list stays in force and its condition
        // is tested anew against the changed data.
        ADOQuery1.close();
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("刷新固定资产失败。")), e.message());
    }
    showRows();
    if (row < DBGrideh1->model()->rowCount()) DBGrideh1->selectRow(row);
}

// Returns -1 for an empty list only; when there are rows but none is current, the first one
// counts. The handlers can therefore use a negative result as their test for having nothing to act
// on.
int TGudingForm::currentRecord() const {
    if (DBGrideh1->recordCount() == 0) return -1;
    return std::max(0, DBGrideh1->currentRecord());
}

// Reads from the loaded row, not just from the visible columns: the lists select every column, so
// ID and 维修记录 are available although the grid does not show them. An empty list gives a null
// QVariant.
QVariant TGudingForm::current(const char* field) const {
    const int record = currentRecord();
    return record < 0 ? QVariant() : DBGrideh1->value(record, QString::fromUtf8(field));
}

bool TGudingForm::moveCurrent(int step) {
    const int rows = DBGrideh1->model()->rowCount();
    const int row = DBGrideh1->currentIndex().isValid() ? DBGrideh1->currentIndex().row() : 0;
    // With five rows, a step of 1 from row 4 would reach 5 and a step of -1 from row 0 would reach
    // -1; both are refused and the selection stays put.
    if (rows == 0 || row + step < 0 || row + step >= rows) return false;
    DBGrideh1->selectRow(row + step);
    return true;
}

void TGudingForm::ToolButton3Click() {
    if (!context_.hasRight(80)) return ui::showMessage(QStringLiteral("您没有权限!"));
    auto* add = ui::FormRegistry::get<TAdd_Data_Form>(QStringLiteral("TAdd_Data_Form"));
    if (!add) return;
    ToolButton3->setEnabled(false);
    // The form is shared and may still be open on other data, so it is closed before its fields
    // and table are changed. The button stays disabled until showInFront returns, which keeps a
    // second click from starting the setup again.
    add->close();
    add->setWindowTitle(QStringLiteral("新建固定资产"));
    add->FieldList = finance::assetAddFields();
    add->TableName = finance::kAssetTable;
    add->AutoBianhao = 1;
    ui::showInFront(add);
    ToolButton3->setEnabled(true);
}

void TGudingForm::ToolButton5Click() {
    if (!context_.hasRight(82)) return ui::showMessage(QStringLiteral("您没有权限!"));
    if (currentRecord() < 0) return;
    if (ui::ask(QStringLiteral("真的要删除这条记录吗?")) != ui::Answer::Yes) return;
    try {
        finance::deleteAsset(context_.ConnStr, current("ID").toLongLong());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除失败，固定资产没有删除。")), e.message());
        return;
    }
    // Logged before the refresh, while the grid still holds the deleted row; afterwards current()
    // would read the code of another asset.
    context_.AddLog(QStringLiteral("删除固定资产，资产编号：") + db::Field(current("资产编号")).asString());
    ToolButton14Click();
}

void TGudingForm::FlatButton7Click() {
    if (currentRecord() < 0) return;
    auto* look = ui::FormRegistry::get<TLOOK_DataForm>(QStringLiteral("TLOOK_DataForm"));
    if (!look) return;
    FlatButton7->setEnabled(false);
    look->close();
    look->setWindowTitle(QStringLiteral("固定资产信息"));
    look->FieldList = finance::assetViewFields();
    look->TableName = finance::kAssetTable;
    // The detail form steps and reads through these two functions, so it follows the order of the
    // list shown here, and moving in it moves the selection in this grid too.
    look->SourceData = {[this](int step) { return moveCurrent(step); },
                        [this](const QString& field) { return current(field.toUtf8().constData()); }};
    look->RecordID = current("ID").toLongLong();
    ui::showInFront(look);
    FlatButton7->setEnabled(true);
}

void TGudingForm::FlatButton5Click() {
    if (currentRecord() < 0) return;
    auto* memo = ui::FormRegistry::get<TLookMemoForm>(QStringLiteral("TLookMemoForm"));
    if (!memo) return;
    memo->setWindowTitle(QStringLiteral("维修记录"));
    memo->TableName = finance::kAssetTable;
    memo->FieldName = QStringLiteral("维修记录");
    memo->RecordID = current("ID").toLongLong();
    // The text comes from the row already loaded, so no query is needed here.
    memo->FlatDBMemo1->setPlainText(db::Field(current("维修记录")).asString());
    ui::bringUp(memo);
}

// Scrapping and unscrapping act on the current asset alone: codes are not
// unique (pasted rows all default to "001").
void TGudingForm::FlatButton3Click() {
    if (currentRecord() < 0) return;
    // The name is only for the question; the update goes by ID.
    const QString name = db::Field(current("资产名称")).asString();
    if (ui::ask(QStringLiteral("确定要把") + name + QStringLiteral("改为已报废资产吗?")) != ui::Answer::Yes) return;
    try {
        finance::scrapAsset(context_.ConnStr, current("ID").toLongLong(), os::now().date());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("操作失败，资产没有改动。")), e.message());
        return;
    }
    ui::showMessage(kDone);
    // The list's own condition runs again here: under 仅显示未报废 the asset just scrapped drops out,
    // while under 所有数据 it stays and its flag changes.
    ToolButton14Click();
}

// Does the reverse of FlatButton3Click, but without a question first.
void TGudingForm::FlatButton2Click() {
    if (currentRecord() < 0) return;
    try {
        finance::unscrapAsset(context_.ConnStr, current("ID").toLongLong());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("操作失败，资产没有改动。")), e.message());
        return;
    }
    ui::showMessage(kDone);
    ToolButton14Click();
}

// Uses the options the last preview left behind, so printing after a preview has the same
// settings.
void TGudingForm::ToolButton7Click() { DBGrideh1->printOnDefaultPrinter(printOptions_); }

void TGudingForm::ToolButton8Click() {
    printOptions_ = shell::listPrintOptions(QStringLiteral("固 定 资 产 资 料"));
    DBGrideh1->printPreview(printOptions_);
}
