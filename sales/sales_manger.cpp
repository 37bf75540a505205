/*
 * Builds the window that lists saved sales documents, fills its list from the filter controls and
 * shows period and all-time totals. The constructor creates the widgets once; each showing then
 * sets the connection strings, columns and combo items, and finishes by pressing the month button,
 * which runs the first query. A query run goes from filter() through openSalesList into ADOQuery1,
 * from there into DBGrideh1, and last into the totals panel, which reads some of its figures back
 * from the grid's footer. The row commands rely on currentRecord and currentValue to find the
 * document they act on.
 */
#include "sales/sales_manger.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "sales/customer_search.h"
#include "sales/sales_manger_logic.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/oplog.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

using ui::named;

namespace {

// Key for both saveLayout in FormClose and restoreLayout in FormShow; with different texts in the
// two places a saved layout would not be found again.
const QString kLayoutSection = QStringLiteral("Salesdan1");
// Has to equal both the field text in kColumns and the column alias in openSalesList, because
// FormShow finds the profit column by comparing with it.
const QString kProfit = QStringLiteral("参考利润");

// The grid's designed columns: field, title, footer, shown.
struct ListColumn {
    // Name of a result column of openSalesList, so it must match a selected column or alias there.
    // The title may differ: 客户名称 is headed 购货单位.
    const char* field;
    const char* title;
    // Gives the column a sum in the footer. RzBitBtn1Click reads the footers of 优惠金额 and 本次总额, so
    // those two have to keep it.
    bool sum;
    // Visibility before the saved layout is applied. A hidden column is still passed to
    // setColumns; FlatButton10Click reads 客户编号 from the grid although it is hidden here.
    bool shown;
};
// The order of the entries is the order in which FormShow passes the fields to setColumns.
constexpr ListColumn kColumns[] = {
    {"日期", "日期", false, true},         {"仓库", "仓库", false, true},
    {"单号", "单号", false, true},         {"客户名称", "购货单位", false, true},
    {"客户编号", "单位编号", false, false}, {"优惠金额", "优惠金额", true, true},
    {"本次总额", "本次总额", true, true},   {"已付金额", "已付金额", true, true},
    {"欠款余额", "欠款余额", true, true},   {"付款单号", "付款单号", false, false},
    {"运费", "运费", true, false},         {"件数", "件数", true, true},
    {"附加说明", "附加说明", false, true},  {"摘要", "摘要", false, false},
    {"业务员", "业务员", false, true},      {"有效", "有效", false, true},
    {"操作员", "操作员", false, false},     {"时间", "时间", false, false},
    {"参考利润", "参考利润", true, true},   {"已清款", "已清款", false, true},
    {"发运方式", "发运方式", false, false}, {"联系方式", "联系方式", false, false},
    {"已对账", "已对账", false, false},
};

// The parent owns the button, so the raw pointer kept in the window is never deleted by hand.
QToolButton* toolButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QString::fromUtf8(caption));
    return b;
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption) {
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

// The format affects only what is displayed. filter() takes the value through date(), so changing
// the format does not change the query.
QDateEdit* dateBox(QWidget* parent, const char* name) {
    auto* box = named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

// Clears first, so that repeated showings do not pile up duplicate items. Adding the first item to
// an empty combo makes that item current and writes its text into the edit field, so callers set
// the wanted text afterwards.
void copyItems(const QComboBox* from, QComboBox* to) {
    to->clear();
    for (int i = 0; i < from->count(); ++i) to->addItem(from->itemText(i));
}

}  // namespace

// The four build methods come first because the layouts below place the panels and the grid they
// create. Qt::Window keeps this a window of its own even when it has a parent.
TSales_Manger::TSales_Manger(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Sales_Manger"));
    setWindowTitle(QStringLiteral("销售明细"));
    buildFilters();
    buildGrid();
    buildTotals();
    buildSearchPanel();

    auto* toolbar = new QHBoxLayout;
    ToolButton1 = toolButton(this, "ToolButton1", "首条");
    ToolButton2 = toolButton(this, "ToolButton2", "末条");
    ToolButton14 = toolButton(this, "ToolButton14", "刷新");
    ToolButton3 = toolButton(this, "ToolButton3", "新增");
    ToolButton5 = toolButton(this, "ToolButton5", "删除");
    ToolButton7 = toolButton(this, "ToolButton7", "打印");
    ToolButton6 = toolButton(this, "ToolButton6", "查 询");
    ToolButton12 = toolButton(this, "ToolButton12", "今天");
    ToolButton13 = toolButton(this, "ToolButton13", "本月");
    ToolButton17 = toolButton(this, "ToolButton17", "上月");
    ToolButton18 = toolButton(this, "ToolButton18", "今年");
    ToolButton19 = toolButton(this, "ToolButton19", "全部");
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton14, ToolButton3, ToolButton5, ToolButton7, ToolButton6,
                           ToolButton12, ToolButton13, ToolButton17, ToolButton18, ToolButton19})
        toolbar->addWidget(b);
    toolbar->addStretch();

    FlatButton1 = pushButton(this, "FlatButton1", "查看所选销售单");
    FlatButton2 = pushButton(this, "FlatButton2", "所选改为有效");
    FlatButton10 = pushButton(this, "FlatButton10", "所选客户批量结帐");
    FlatButton5 = pushButton(this, "FlatButton5", "全部客户往来余额");
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {FlatButton1, FlatButton2, FlatButton10, FlatButton5}) commands->addWidget(b);
    commands->addStretch();

    auto* status = new QHBoxLayout;
    StatusPanels[0] = named(new QLabel(QStringLiteral("注意：默认显示本月的销售单，点击【全部】按钮显示所有数据。"), this),
                            "StatusPanel0");
    // RzBitBtn1Click replaces this hint with a warning when the number of documents is large.
    StatusPanels[1] = named(new QLabel(QStringLiteral("提示：在记录行按右键有更多功能。"), this), "StatusPanel1");
    status->addWidget(StatusPanels[0]);
    status->addWidget(StatusPanels[1], 1);

    auto* right = new QVBoxLayout;
    right->addLayout(commands);
    right->addWidget(SearchKehu);
    right->addWidget(DBGrideh1, 1);
    right->addWidget(RzPanel3);
    auto* body = new QHBoxLayout;
    body->addWidget(Panel3);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    resize(1000, 640);
    // Must follow the creation of all widgets: it dereferences the buttons, both grids, the menu
    // actions and the combos' line edits.
    connectHandlers();
    // Registered last, so a lookup by this name gets a window that is completely built.
    ui::FormRegistry::add(QStringLiteral("TSales_Manger"), this);
}

void TSales_Manger::buildFilters() {
    Panel3 = named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    RzDateTimeEdit1 = dateBox(Panel3, "RzDateTimeEdit1");
    RzDateTimeEdit2 = dateBox(Panel3, "RzDateTimeEdit2");
    RzComboBox1 = ui::editableCombo(Panel3, "RzComboBox1");
    RzComboBox2 = ui::editableCombo(Panel3, "RzComboBox2");
    RzButtonEdit2 = named(new QLineEdit(Panel3), "RzButtonEdit2");
    CustomerButton = pushButton(Panel3, "CustomerButton", "...");
    CustomerButton->setFixedWidth(28);
    RzComboBox3 = ui::editableCombo(Panel3, "RzComboBox3");
    RzComboBox4 = ui::editableCombo(Panel3, "RzComboBox4");
    RzComboBox5 = ui::editableCombo(Panel3, "RzComboBox5");
    RzComboBox6 = named(new QComboBox(Panel3), "RzComboBox6");
    // openSalesList compares these texts: 已清款 and 未清款 each add a condition, 全部 adds none.
    // Rewording one here without changing it there would silently drop the condition.
    RzComboBox6->addItems({QStringLiteral("已清款"), QStringLiteral("未清款"), QStringLiteral("全部")});
    RzComboBox6->setCurrentText(QStringLiteral("全部"));
    YouxiaoCheck = named(new QCheckBox(QStringLiteral("有效"), Panel3), "YouxiaoCheck");
    // Checked lists documents with 有效=-1, unchecked those with 有效=0; there is no setting that
    // lists both together.
    YouxiaoCheck->setChecked(true);
    SpeedButton1 = pushButton(Panel3, "SpeedButton1", "开始查询");

    auto* grid = new QGridLayout(Panel3);
    grid->addWidget(new QLabel(QStringLiteral("查 询 条 件"), Panel3), 0, 0, 1, 3);
    int row = 1;
    // Places one labelled row and moves on. Without an extra widget the box spans columns 1 and 2;
    // with one, the box takes column 1 and the extra column 2. Starting at row 1, the nine calls
    // below leave row at 10, so the check box lands in row 10 and the query button in row 11.
    const auto add = [&](const char* label, QWidget* box, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), Panel3), row, 0);
        grid->addWidget(box, row, 1, 1, extra ? 1 : 2);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };
    add("开始时间：", RzDateTimeEdit1);
    add("结束时间：", RzDateTimeEdit2);
    add("发货仓库：", RzComboBox1);
    add("业 务 员：", RzComboBox2);
    add("购货单位：", RzButtonEdit2, CustomerButton);
    add("附加说明：", RzComboBox3);
    add("摘    要：", RzComboBox4);
    add("单    号：", RzComboBox5);
    add("清款状态：", RzComboBox6);
    grid->addWidget(YouxiaoCheck, row++, 1);
    grid->addWidget(SpeedButton1, row++, 0, 1, 3);
    // Row is now 12, an empty row that takes the spare height and keeps the filters together at
    // the top.
    grid->setRowStretch(row, 1);
    Panel3->setFixedWidth(230);
}

void TSales_Manger::buildGrid() {
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    // Makes the grid emit customContextMenuRequested, which connectHandlers uses to open
    // PopupMenu1.
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only titles and footers are set here. Which fields the grid gets depends on the user's
    // rights, so FormShow decides that at each showing.
    for (const ListColumn& c : kColumns) {
        const QString field = QString::fromUtf8(c.field);
        DBGrideh1->setColumnTitle(field, QString::fromUtf8(c.title));
        if (c.sum) DBGrideh1->setFooter(field, ui::Footer::Sum);
    }
    DBGrideh1->setFooterText(QStringLiteral("单号"), QStringLiteral("合计："));
    // The flags are stored as -1 and 0, as the conditions in openSalesList show. In the usual
    // order of positive, negative and zero sections, -1 reads 是 and 0 reads 否.
    for (const char* flag : {"有效", "已清款", "已对账"})
        DBGrideh1->setColumnFormat(QString::fromUtf8(flag), QStringLiteral("是;是;否"));

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N5 = PopupMenu1->addAction(QStringLiteral("查看销售单不显示均价进价"));
    N5->setObjectName(QStringLiteral("N5"));
    N5->setCheckable(true);
    PopupMenu1->addSeparator();
    ExportItem = PopupMenu1->addAction(QStringLiteral("导出EXCEL"));
    ExportItem->setObjectName(QStringLiteral("ExportItem"));
    PreviewItem = PopupMenu1->addAction(QStringLiteral("打印预览"));
    PreviewItem->setObjectName(QStringLiteral("PreviewItem"));
}

void TSales_Manger::buildTotals() {
    RzPanel3 = named(new QFrame(this), "RzPanel3");
    RzPanel3->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(RzPanel3);
    // Creates one figure label at the given grid cell: row 0 holds the period, row 1 all time. The
    // texts stay empty until RzBitBtn1Click fills them.
    const auto figure = [&](const char* name, int row, int column) {
        auto* label = named(new QLabel(RzPanel3), name);
        label->setToolTip(QStringLiteral("点击查看明细"));
        grid->addWidget(label, row, column);
        return label;
    };
    PeriodCount = figure("PeriodCount", 0, 0);
    PeriodReceived = figure("PeriodReceived", 0, 1);
    PeriodSales = figure("PeriodSales", 0, 2);
    PeriodReturns = figure("PeriodReturns", 0, 3);
    PeriodDiscount = figure("PeriodDiscount", 0, 4);
    AllCount = figure("AllCount", 1, 0);
    AllReceived = figure("AllReceived", 1, 1);
    AllSales = figure("AllSales", 1, 2);
    AllReturns = figure("AllReturns", 1, 3);
    AllDiscount = figure("AllDiscount", 1, 4);
    AllOpening = figure("AllOpening", 1, 5);
    AllOpening->setToolTip(QStringLiteral("提示：负数表示欠款，正数表示预存。"));
    RzBitBtn1 = pushButton(RzPanel3, "RzBitBtn1", "刷新这里的数据");
    // The period row has only five figures, in columns 0 to 4, so column 5 is free for the button.
    grid->addWidget(RzBitBtn1, 0, 5);
}

void TSales_Manger::buildSearchPanel() {
    SearchKehu = named(new QFrame(this), "SearchKehu");
    SearchKehu->setFrameShape(QFrame::StyledPanel);
    // Hidden explicitly, since a child would otherwise appear together with its window.
    // RzButtonEdit2ButtonClick shows it and closeSearch hides it again.
    SearchKehu->setVisible(false);
    AddCustomerButton = pushButton(SearchKehu, "AddCustomerButton", "新增客户");
    SearchRefreshButton = pushButton(SearchKehu, "SearchRefreshButton", "刷 新");
    SearchAllButton = pushButton(SearchKehu, "SearchAllButton", "全 部");
    SearchCloseButton = pushButton(SearchKehu, "SearchCloseButton", "关 闭");
    DBGridEh2 = named(new ui::DataGrid(SearchKehu), "DBGridEh2");
    sales::setCustomerColumns(DBGridEh2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddCustomerButton, SearchRefreshButton, SearchAllButton, SearchCloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(SearchKehu);
    layout->addLayout(buttons);
    layout->addWidget(DBGridEh2);
    SearchKehu->setMinimumHeight(220);
}

void TSales_Manger::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Running FormShow for those would throw away the user's filters and write another
    // log entry.
    if (!event->spontaneous()) FormShow();
}

void TSales_Manger::closeEvent(QCloseEvent* event) {
    // Runs on close only. A plain hide() sends no close event, so it neither closes the queries
    // nor saves the layout.
    FormClose();
    QWidget::closeEvent(event);
}

// Reads the rights at each call instead of keeping a copy, so a change of user counts from the
// next check. The columns and the totals panel, however, are decided only in FormShow.
bool TSales_Manger::right(int position) const {
    return shell::hasRight(Form1()->CurUserRights, position);
}

void TSales_Manger::FormShow() {
    TForm1* f = Form1();
    ADOQuery1.setConnectionString(f->ConnStr);
    ADOQuery2.setConnectionString(f->ConnStr);
    // Hiding the panel also stops its queries, because RzBitBtn1Click returns early while it is
    // hidden.
    RzPanel3->setVisible(right(23));
    N5->setChecked(false);
    // Whoever may not see profits gets rows without them: a restored
    // layout can show the column, never a figure in it.
    const bool profit = right(35);
    QStringList fields;
    for (const ListColumn& c : kColumns)
        if (profit || QString::fromUtf8(c.field) != kProfit) fields << QString::fromUtf8(c.field);
    DBGrideh1->setColumns(fields);
    // Defaults go in before restoreLayout, so that a saved layout has the last word on visibility.
    for (const ListColumn& c : kColumns) DBGrideh1->setColumnVisible(QString::fromUtf8(c.field), c.shown);
    DBGrideh1->restoreLayout(kLayoutSection);
    shell::AddLog(f->ConnStr, f->CurUserName, QStringLiteral("查看销售明细"));
    copyItems(f->FlatComboBox2, RzComboBox1);
    // Setting text from code does not emit activated, so none of this filling starts a query
    // before the month button does.
    RzComboBox1->setEditText(f->DefaultWarehouse);
    for (auto [from, to] : {std::pair{f->FlatComboBox5, RzComboBox2}, std::pair{f->FlatComboBox4, RzComboBox3},
                            std::pair{f->FlatComboBox7, RzComboBox4}}) {
        // Kept because copyItems leaves the first item's text in the edit field, which would then
        // act as a filter nobody chose.
        const QString text = to->currentText();
        copyItems(from, to);
        to->setEditText(text);
    }
    // Has to come last: it runs the list query at once, and that query needs the warehouse set
    // above and the grid's columns in place. Through setDates it also empties the text filters
    // other than the warehouse.
    ToolButton13->click();
}

void TSales_Manger::FormClose() {
    closeSearch();
    ADOQuery1.close();
    DBGrideh1->saveLayout(kLayoutSection);
}

// Takes the texts as they stand in the controls; openSalesList trims them and ignores blank ones.
sales::SalesListFilter TSales_Manger::filter() const {
    sales::SalesListFilter f;
    f.from = RzDateTimeEdit1->date();
    f.to = RzDateTimeEdit2->date();
    f.warehouse = RzComboBox1->currentText();
    f.salesman = RzComboBox2->currentText();
    f.customer = RzButtonEdit2->text();
    f.note = RzComboBox3->currentText();
    f.summary = RzComboBox4->currentText();
    f.number = RzComboBox5->currentText();
    f.cleared = RzComboBox6->currentText();
    f.posted = YouxiaoCheck->isChecked();
    return f;
}

// Order matters: the query is opened, then given to the grid, then the totals are computed, since
// they read the grid's footer and record count. On a database error it returns before the last two
// steps, leaving the totals as they were.
void TSales_Manger::SpeedButton1Click() {
    TForm1* f = Form1();
    try {
        // The second option decides whether the profit column is selected at all, so the right is
        // checked again at each run and not only when the window is shown.
        sales::openSalesList(ADOQuery1, f->ConnStr, filter(), {f->PaidFromPayments, right(35)});
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("查询销售单失败。")), e.message());
        return;
    }
    DBGrideh1->setQuery(ADOQuery1);
    RzBitBtn1Click();
}

// Reopens the statement ADOQuery1 already holds, so filter changes made since the last query run
// are not picked up. Unlike SpeedButton1Click it leaves the totals panel alone. Without a
// statement yet, it falls back to the full query.
void TSales_Manger::ToolButton14Click() {
    if (ADOQuery1.sql().isEmpty()) return SpeedButton1Click();
    try {
        ADOQuery1.close();
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("刷新销售单列表失败。")), e.message());
        return;
    }
    DBGrideh1->setQuery(ADOQuery1);
}

void TSales_Manger::RzBitBtn1Click() {
    // isVisibleTo asks whether the panel itself was hidden, regardless of whether the window is on
    // screen yet. This spares the totals queries for users without right 23.
    if (!RzPanel3->isVisibleTo(this)) return;
    sales::SalesListTotals t;
    try {
        // Only the dates are passed on, so received and returned amounts ignore the other filters.
        // Count, sales and discount of the period come from the grid and follow all of them.
        t = sales::salesListTotals(Form1()->ConnStr, RzDateTimeEdit1->date(), RzDateTimeEdit2->date());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("统计销售数据失败。")), e.message());
        return;
    }
    const auto show = [](QLabel* label, const char* caption, const QString& value) {
        label->setText(QString::fromUtf8(caption) + value);
    };
    const QString discount = DBGrideh1->footerValue(QStringLiteral("优惠金额"));
    show(PeriodCount, "本期销售单数：", QString::number(DBGrideh1->recordCount()));
    show(PeriodReceived, "本期收款总额：", sales::totalsText(t.periodReceived));
    show(PeriodSales, "本期销售总额：", DBGrideh1->footerValue(QStringLiteral("本次总额")));
    show(PeriodReturns, "本期退货总额：", sales::totalsText(t.periodReturns));
    show(PeriodDiscount, "本期优惠总额：", discount);
    PeriodDiscount->setToolTip(discount);
    show(AllCount, "全部销售单数：", QString::number(t.allCount));
    show(AllReceived, "全部收款总额：", sales::totalsText(t.allReceived));
    show(AllSales, "全部销售总额：", sales::totalsText(t.allSales));
    show(AllReturns, "全部退货总额：", sales::totalsText(t.allReturns));
    show(AllDiscount, "全部优惠总额：", sales::totalsText(t.allDiscount));
    show(AllOpening, "全部期初余额：", sales::totalsText(t.allOpening));
    // Compares the all-time count of documents with 有效=-1, so a narrow date range does not
    // suppress the warning.
    if (t.allCount > sales::kLargeDocumentCount)
        StatusPanels[1]->setText(QStringLiteral("数据量过多，建议升级到网络版数据库或进行年结。"));
}

// Starts a fresh search for a period: salesman, customer, note, summary and number are emptied,
// while warehouse, cleared state and the 有效 box stay as set. With a warehouse chosen, the today
// button therefore lists today's documents of that warehouse only.
void TSales_Manger::setDates(QDate from, QDate to) {
    RzDateTimeEdit1->setDate(from);
    RzDateTimeEdit2->setDate(to);
    RzComboBox2->setEditText(QString());
    RzButtonEdit2->clear();
    RzComboBox3->setEditText(QString());
    RzComboBox4->setEditText(QString());
    RzComboBox5->setEditText(QString());
    SpeedButton1Click();
}

int TSales_Manger::currentRecord() const {
    if (DBGrideh1->recordCount() == 0) return -1;
    // With rows present but none current, the first row is used: a grid answer of -1 becomes 0. So
    // -1 reaches the callers only when the list is empty.
    return std::max(0, DBGrideh1->currentRecord());
}

// Callers check currentRecord() for a negative result first; with an empty list, -1 would be
// passed on to the grid as the record.
QString TSales_Manger::currentValue(const char* field) const {
    return db::Field(DBGrideh1->value(currentRecord(), QString::fromUtf8(field))).asString();
}
