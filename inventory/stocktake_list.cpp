/*
 * Lists saved stocktaking sheets by date range and text filters, with commands to open, add,
 * delete, print, export and report on them. Each show runs FormShow, which fills the boxes and
 * clicks the button for this month; that goes through setDates to SpeedButton1Click, which opens
 * ADOQuery1 from the filters and hands it to the grid. ToolButton14Click reruns that query, and
 * both delete commands end with it. Commands on one sheet find it through currentRecord and read
 * its values from the grid, not from the database.
 */
#include "inventory/stocktake_list.h"
#include "documents/period.h"
#include "inventory/stocktake_logic.h"
#include "inventory/stocktake_look.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/lookup_lists.h"
#include "shell/pub_date_search.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

using ui::named;

namespace {

// FormShow restores and FormClose saves the grid's layout under this key; with another text,
// layouts saved earlier would no longer be found.
const QString kStocktakeListLayout = QStringLiteral("Pandian1");
const QString kDone = QStringLiteral("操作完成，请稍候3-5秒再刷新。");

// The grid's columns: field, footer sum, shown.
struct ListColumn {
    const char* field;
    bool sum;
    bool shown;
};
// This table also decides what FlatButton3Click passes to the sheet's window: hidden fields such
// as 时间 travel in that header too, and an entry removed here disappears from it.
constexpr ListColumn kStocktakeListColumns[] = {
    {"盘点日期", false, true}, {"单号", false, true},     {"盘点仓库", false, true}, {"盘点类别", false, true},
    {"盘点人员", false, true}, {"盘点方法", false, true}, {"盘点概况", false, true}, {"损失总量", true, false},
    {"损失总额", true, false}, {"盘盈总量", true, false}, {"盘盈总额", true, false}, {"操作员", false, true},
    {"时间", false, false},    {"有效", false, true}};

using ui::toolButton;

}  // namespace

// The order of the steps matters. buildFilters and buildCommands create the panel and the buttons
// that the layouts below place, and connectHandlers comes last because it connects to the grid as
// well as to those buttons.
TPandianManger::TPandianManger(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("PandianManger"));
    setWindowTitle(QStringLiteral("盘点明细"));
    buildFilters();
    buildCommands();
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    QStringList fields;
    for (const ListColumn& c : kStocktakeListColumns) fields << QString::fromUtf8(c.field);
    DBGrideh1->setColumns(fields);
    for (const ListColumn& c : kStocktakeListColumns) {
        const QString field = QString::fromUtf8(c.field);
        // Only the starting state: FormShow restores the saved layout afterwards.
        DBGrideh1->setColumnVisible(field, c.shown);
        if (c.sum) DBGrideh1->setFooter(field, ui::Footer::Sum);
    }
    DBGrideh1->setFooterText(QStringLiteral("盘点日期"), QStringLiteral("合计："));
    DBGrideh1->setColumnFormat(QStringLiteral("有效"), QStringLiteral("是;是;否"));
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* status = new QHBoxLayout;
    StatusPanels[0] = named(new QLabel(this), "StatusPanel0");
    StatusPanels[1] = named(new QLabel(this), "StatusPanel1");
    status->addWidget(StatusPanels[0]);
    // The second panel takes the spare width; N1Click writes its progress there.
    status->addWidget(StatusPanels[1], 1);
    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton14, ToolButton3, ToolButton5, ToolButton7, ToolButton4,
                           ToolButton11, ToolButton6, ToolButton12, ToolButton13, ToolButton17, ToolButton18,
                           ToolButton19})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {FlatButton3, FlatButton1, FlatButton10}) commands->addWidget(b);
    commands->addStretch();
    auto* side = new QVBoxLayout;
    side->addLayout(commands);
    side->addWidget(DBGrideh1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Panel3);
    body->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    resize(980, 600);
    connectHandlers();
    // Registered by name, so other code can reach this window through ui::FormRegistry, as
    // FlatButton3Click here reaches TPandian_Look.
    ui::FormRegistry::add(QStringLiteral("TPandianManger"), this);
}

// Works through the buttons' click(), so the check of right 56 in ToolButton3Click holds for the
// navigation command too. True means the command belongs to this window, even if the handler then
// refused it; false leaves it to the caller.
bool TPandianManger::runCommand(shell::NavCommand command) {
    switch (command) {
    case shell::NavCommand::NewDocument: ToolButton3->click(); return true;
    case shell::NavCommand::Summary: FlatButton1->click(); return true;
    default: return false;
    }
}

void TPandianManger::buildFilters() {
    Panel3 = named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    RzDateTimeEdit1 = ui::dateBox(Panel3, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(Panel3, "RzDateTimeEdit2");
    RzComboBox1 = ui::editableCombo(Panel3, "RzComboBox1");
    RzComboBox2 = ui::editableCombo(Panel3, "RzComboBox2");
    RzComboBox3 = ui::editableCombo(Panel3, "RzComboBox3");
    RzComboBox4 = ui::editableCombo(Panel3, "RzComboBox4");
    RzComboBox5 = ui::editableCombo(Panel3, "RzComboBox5");
    SpeedButton1 = named(new QPushButton(QStringLiteral("开始查询"), Panel3), "SpeedButton1");
    auto* grid = new QGridLayout(Panel3);
    int row = 0;
    // The label uses the current row and placing the box moves on to the next, so each call fills
    // exactly one row.
    const auto add = [&](const char* label, QWidget* box) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), Panel3), row, 0);
        grid->addWidget(box, row++, 1);
    };
    add("开始时间：", RzDateTimeEdit1);
    add("结束时间：", RzDateTimeEdit2);
    add("盘点仓库：", RzComboBox1);
    add("盘点类别：", RzComboBox2);
    add("盘点人员：", RzComboBox3);
    add("盘点方法：", RzComboBox4);
    add("盘点概况：", RzComboBox5);
    // After the seven calls above, row is 7: the button spans both columns there, and the
    // increment leaves 8 for the stretch below. That empty stretching row keeps the boxes together
    // at the top of the panel.
    grid->addWidget(SpeedButton1, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    Panel3->setFixedWidth(230);
}

void TPandianManger::buildCommands() {
    ToolButton1 = toolButton(this, "ToolButton1", "首条");
    ToolButton2 = toolButton(this, "ToolButton2", "末条");
    ToolButton14 = toolButton(this, "ToolButton14", "刷新");
    ToolButton3 = toolButton(this, "ToolButton3", "新增");
    ToolButton5 = toolButton(this, "ToolButton5", "删除");
    ToolButton7 = toolButton(this, "ToolButton7", "打印");
    ToolButton4 = toolButton(this, "ToolButton4", "预览");
    ToolButton11 = toolButton(this, "ToolButton11", "导出");
    ToolButton6 = toolButton(this, "ToolButton6", "查 询");
    ToolButton12 = toolButton(this, "ToolButton12", "今天");
    ToolButton13 = toolButton(this, "ToolButton13", "本月");
    ToolButton17 = toolButton(this, "ToolButton17", "上月");
    ToolButton18 = toolButton(this, "ToolButton18", "今年");
    ToolButton19 = toolButton(this, "ToolButton19", "全部");
    FlatButton3 = named(new QPushButton(QStringLiteral("查看所选盘点单"), this), "FlatButton3");
    FlatButton1 = named(new QPushButton(QStringLiteral("盘点明细汇总表"), this), "FlatButton1");
    FlatButton10 = named(new QPushButton(QStringLiteral("盘点明细记录查询"), this), "FlatButton10");
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N2 = PopupMenu1->addAction(QStringLiteral("所选删除"));
    N2->setObjectName(QStringLiteral("N2"));
    N1 = PopupMenu1->addAction(QStringLiteral("列表单据全部删除"));
    N1->setObjectName(QStringLiteral("N1"));
    N3 = PopupMenu1->addAction(QStringLiteral("导出EXCEL"));
    N3->setObjectName(QStringLiteral("N3"));
}

void TPandianManger::connectHandlers() {
    connect(SpeedButton1, &QPushButton::clicked, this, &TPandianManger::SpeedButton1Click);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { DBGrideh1->selectRow(0); });
    connect(ToolButton2, &QToolButton::clicked, this,
            [this] { DBGrideh1->selectRow(DBGrideh1->model()->rowCount() - 1); });
    connect(ToolButton14, &QToolButton::clicked, this, &TPandianManger::ToolButton14Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TPandianManger::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TPandianManger::ToolButton5Click);
    // The menu entry, the toolbar button and the Delete key all end in ToolButton5Click, so its
    // right check and question cover all three.
    connect(N2, &QAction::triggered, this, &TPandianManger::ToolButton5Click);
    connect(N1, &QAction::triggered, this, &TPandianManger::N1Click);
    const auto exportList = [this] { shell::ExportDBGrid(DBGrideh1, QStringLiteral("盘点仓库：")); };
    connect(ToolButton11, &QToolButton::clicked, this, exportList);
    connect(N3, &QAction::triggered, this, exportList);
    connect(ToolButton7, &QToolButton::clicked, this,
            [this] { DBGrideh1->printOnDefaultPrinter(shell::listPrintOptions(QStringLiteral("盘 点 记 录"))); });
    connect(ToolButton4, &QToolButton::clicked, this,
            [this] { DBGrideh1->printPreview(shell::listPrintOptions(QStringLiteral("盘 点 记 录"))); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { Panel3->setVisible(!Panel3->isVisible()); });
    using documents::Period;
    const std::pair<QToolButton*, Period> periods[] = {{ToolButton12, Period::Today},
                                                       {ToolButton13, Period::ThisMonth},
                                                       {ToolButton17, Period::LastMonth},
                                                       {ToolButton18, Period::ThisYear},
                                                       {ToolButton19, Period::All}};
    // The period is copied into each lambda, since the array is gone by the time a button is
    // clicked.
    for (const auto& [button, period] : periods)
        connect(button, &QToolButton::clicked, this, [this, period] {
            // The date is read at each click, so a window left open past midnight still works from
            // the current day.
            const auto [from, to] = documents::periodRange(period, os::now().date());
            setDates(from, to);
        });
    connect(FlatButton3, &QPushButton::clicked, this, &TPandianManger::FlatButton3Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TPandianManger::FlatButton1Click);
    connect(FlatButton10, &QPushButton::clicked, this, &TPandianManger::FlatButton10Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &TPandianManger::FlatButton3Click);
    // Item views report this position in viewport coordinates, so it is mapped through viewport();
    // mapping through the grid itself would shift the menu by the size of the headers.
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });
    DBGrideh1->installEventFilter(this);
}

// Gives the list its keys: Return or the keypad's Enter opens the sheet, Delete deletes it after
// the usual question. Returning true keeps these keys from the grid's own handling, and other
// events go on as normal.
bool TPandianManger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrideh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FlatButton3Click();
            return true;
        }
        if (key == Qt::Key_Delete) {
            ToolButton5Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPandianManger::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for instance when a minimized window is
    // restored. They are skipped, so that the filters and the list stay as they were; only a show
    // from the program starts afresh.
    if (!event->spontaneous()) FormShow();
}

void TPandianManger::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TPandianManger::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    ui::setItems(RzComboBox1, context_.lookups.warehouses);
    ui::setItems(RzComboBox3, context_.lookups.staff);
    const QString kind = RzComboBox2->currentText();
    RzComboBox2->clear();
    try {
        RzComboBox2->addItems(shell::dropdownValues(context_.ConnStr, QStringLiteral("盘点类别")));
    } catch (const db::DbError& e) {
        // The kinds are only suggestions in a box that also takes typed text, so a failed read
        // goes to the log and the window opens all the same.
        os::debugLog(QStringLiteral("stocktake kinds not read: ") + e.message());
    }
    RzComboBox2->setEditText(kind);
    DBGrideh1->restoreLayout(kStocktakeListLayout);
    // Goes through setDates, so each show starts with a new search over this month and empty text
    // filters.
    ToolButton13->click();
    context_.AddLog(QStringLiteral("查看盘点明细"));
}

// Counterpart of FormShow: closes the query and stores the layout that the next show restores.
void TPandianManger::FormClose() {
    ADOQuery1.close();
    DBGrideh1->saveLayout(kStocktakeListLayout);
}

// Empties the five text boxes before searching, so a period button starts a search of its own and
// does not narrow the one before.
void TPandianManger::setDates(QDate from, QDate to) {
    RzDateTimeEdit1->setDate(from);
    RzDateTimeEdit2->setDate(to);
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3, RzComboBox4, RzComboBox5}) box->setEditText(QString());
    SpeedButton1Click();
}

void TPandianManger::SpeedButton1Click() {
    // Filled by position, so the order has to match the members of StocktakeListFilter: the two
    // dates, then warehouse, kind, staff, method and summary. Five of the values are plain texts,
    // so the compiler would not notice two of them swapped.
    const inventory::StocktakeListFilter filter{RzDateTimeEdit1->date(),     RzDateTimeEdit2->date(),
                                                RzComboBox1->currentText(),  RzComboBox2->currentText(),
                                                RzComboBox3->currentText(),  RzComboBox4->currentText(),
                                                RzComboBox5->currentText()};
    try {
        inventory::openStocktakeList(ADOQuery1, context_.ConnStr, filter);
    } catch (const db::DbError& e) {
        // The closed query is handed to the grid as well, so that it lets go of the earlier
        // search's rows, which do not belong to the filters now entered.
        ADOQuery1.close();
        DBGrideh1->setQuery(ADOQuery1);
        ui::showFailure(e.forPerson(QStringLiteral("查询盘点单失败。")), e.message());
        return;
    }
    // Has to come before the count, which is read from the grid and not from the query.
    DBGrideh1->setQuery(ADOQuery1);
    StatusPanels[0]->setText(QStringLiteral("记录总数：") + QString::number(DBGrideh1->recordCount()));
    // Selecting the first row and moving the focus to the grid lets Return and Delete work
    // straight after a search, as eventFilter only watches the grid. An empty result leaves the
    // focus where it was.
    if (DBGrideh1->recordCount() > 0) {
        DBGrideh1->selectRow(0);
        DBGrideh1->setFocus();
    }
}

void TPandianManger::ToolButton14Click() {
    // Before the first search there is no statement to rerun, so a refresh becomes a search. After
    // that the filter boxes are not read here: a text typed since the last search takes effect
    // only with SpeedButton1.
    if (ADOQuery1.sql().isEmpty()) return SpeedButton1Click();
    try {
        ADOQuery1.close();
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("刷新盘点单列表失败。")), e.message());
        return;
    }
    DBGrideh1->setQuery(ADOQuery1);
    StatusPanels[0]->setText(QStringLiteral("记录总数：") + QString::number(DBGrideh1->recordCount()));
}

// Returns -1 only for an empty list, which is what callers test for. With rows but no current one,
// a grid answer of -1 becomes 0, so opening or deleting then acts on the first record.
int TPandianManger::currentRecord() const {
    if (DBGrideh1->recordCount() == 0) return -1;
    return std::max(0, DBGrideh1->currentRecord());
}

// Meant for a list that has rows: on an empty one it would ask the grid for record -1.
// ToolButton5Click checks currentRecord first for that reason.
QString TPandianManger::currentValue(const char* field) const {
    return db::Field(DBGrideh1->value(currentRecord(), QString::fromUtf8(field))).asString();
}

void TPandianManger::ToolButton3Click() {
    if (!context_.hasRight(56)) return ui::showMessage(QStringLiteral("您没有权限!"));
    ui::bringUp(QStringLiteral("TPandian_add"));
}

void TPandianManger::FlatButton3Click() {
    const int record = currentRecord();
    if (record < 0) return;
    auto* look = ui::FormRegistry::get<TPandian_Look>(QStringLiteral("TPandian_Look"));
    if (!look) return;
    // The header is copied from the grid, so the window opens with the values of the last search
    // or refresh, without another read.
    QVariantMap header;
    for (const ListColumn& c : kStocktakeListColumns) {
        const QString field = QString::fromUtf8(c.field);
        header.insert(field, DBGrideh1->value(record, field));
    }
    look->openSheet(header);
}

// Opens the sheet `step` rows away. With 10 rows and row 9 current, a step of 1 gives 10 and
// nothing happens; at row 0 a step of -1 gives -1 with the same result. When no row is current,
// counting starts from row 0.
void TPandianManger::showNeighbour(int step) {
    const int rows = DBGrideh1->model()->rowCount();
    const int row = DBGrideh1->currentIndex().isValid() ? DBGrideh1->currentIndex().row() : 0;
    const int next = row + step;
    if (rows == 0 || next < 0 || next >= rows) return;
    // The row must be selected first, because FlatButton3Click takes the sheet from the grid's
    // current record.
    DBGrideh1->selectRow(next);
    FlatButton3Click();
}

void TPandianManger::ToolButton5Click() {
    if (!context_.hasRight(58)) return ui::showMessage(QStringLiteral("您没有58号权限!"));
    if (currentRecord() < 0) return ui::showMessage(QStringLiteral("没有可删除的盘点单。"));
    if (ui::ask(QStringLiteral("确认删除这张盘点单吗?"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    const QString number = currentValue("单号");
    try {
        inventory::deleteStocktake(context_.ConnStr, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除盘点单失败，盘点单没有删除。")), e.message());
        return;
    }
    // The date still comes from the deleted sheet's row, since the grid has not been refreshed
    // yet. This line must stay ahead of ToolButton14Click, after which the current record is a
    // different sheet or none.
    context_.AddLog(QStringLiteral("删除盘点单记录，单号：") + number + QStringLiteral(" 盘点日期：") + currentValue("盘点日期"));
    ui::showMessage(kDone);
    ToolButton14Click();
}

// Each sheet goes in a transaction of its own, header and lines together:
// a failure stops the run with every sheet before it deleted whole and the
// rest untouched.
void TPandianManger::N1Click() {
    if (!context_.hasRight(58)) return ui::showMessage(QStringLiteral("您没有权限!"));
    const int count = DBGrideh1->recordCount();
    if (count == 0) return ui::showMessage(QStringLiteral("列表中没有盘点单，没有可删除的。"));
    if (ui::ask(QStringLiteral("确认删除列表的全部盘点单吗?"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    QStringList numbers;
    // All numbers are collected before the first delete, and only from the rows listed, so sheets
    // outside the current filters are not touched.
    for (int r = 0; r < count; ++r) numbers << db::Field(DBGrideh1->value(r, QStringLiteral("单号"))).asString();
    // deleteStocktake works by number, so a number on two rows needs only one call. Rows A, B, A
    // give two deletes, and the progress ends at 2/2.
    numbers.removeDuplicates();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int done = 0;
    for (const QString& number : numbers) {
        try {
            inventory::deleteStocktake(context_.ConnStr, number);
        } catch (const db::DbError& e) {
            // QApplication stacks override cursors, so this early exit needs its own restore; it
            // comes before the message, which would otherwise appear under the wait cursor.
            QApplication::restoreOverrideCursor();
            ui::showFailure(e.forPerson(QStringLiteral("删除盘点单%1失败，之后的盘点单没有删除。").arg(number)),
                            e.message());
            // The sheets before the failed one are already gone, so the list is reread here too.
            // If the third of five fails, two are deleted and logged, the panel reads 2/5, and
            // three remain.
            ToolButton14Click();
            return;
        }
        // Logged sheet by sheet, straight after each delete, so the log names exactly the sheets
        // removed even when a later one stops the run.
        context_.AddLog(QStringLiteral("删除盘点单,单号:") + number);
        StatusPanels[1]->setText(QStringLiteral("操作进度：%1/%2").arg(++done).arg(numbers.size()));
        // setText only schedules a repaint for the event loop, which does not run during this
        // loop; repaint() draws the progress at once.
        StatusPanels[1]->repaint();
    }
    QApplication::restoreOverrideCursor();
    ui::showMessage(kDone);
    ToolButton14Click();
}

// Hands a statement in two pieces to the shared search window. `head` ends with an open where and
// `tail` begins with the group by or order by, so the conditions on the date and on the `filter`
// field have to go between them.
void TPandianManger::runReport(const char* title, const char* head, const char* tail, const char* filter) {
    auto* search = ui::FormRegistry::get<TPubDateSearch>(QStringLiteral("TPubDateSearch"));
    if (!search) return;
    search->setReport({.title = QString::fromUtf8(title),
                       .head = QString::fromUtf8(head),
                       .dateField = QStringLiteral(" 时间"),
                       .tail = QString::fromUtf8(tail),
                       .filterField = QString::fromUtf8(filter)});
    ui::bringUp(search);
}

void TPandianManger::FlatButton1Click() {
    // Adds up the sheets' lines per warehouse and product. A plain column added to the select must
    // also be added to the group by in the tail.
    runReport("盘点明细汇总表",
              "select 仓库,商品类别,商品编号,品名,规格,单位,sum(帐面数) as 帐面总数,sum(盘点数) as 盘点总数,"
              "sum(数量差) as  数量差总数 from 盘点明细记录表  where ",
              " group by 仓库,商品类别,商品编号,品名,规格,单位 ", "仓库");
}

void TPandianManger::FlatButton10Click() {
    // Reads the sheets' headers, one row per record without sums, in the order of 编号. The
    // warehouse column of this table is 盘点仓库, not the 仓库 of the line table in FlatButton1Click, so
    // the filter field differs.
    runReport("盘点明细记录查询",
              "select 盘点仓库,单号,盘点范围,盘点日期,盘点范围,盘点人员,盘点概况,损失总量,损失总额,盘盈总量,盘盈总额,"
              "操作员 from 盘点记录表  where ",
              " order by 编号 ", "盘点仓库");
}
