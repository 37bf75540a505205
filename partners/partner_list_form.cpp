/*
 * Runs the partner list window: the filter boxes become a statement, one shared query reads it,
 * and the grid of the chosen tab shows the rows. Tab changes, the search button and the supplier
 * view meet in RzBitBtn1Click, which hands a statement through runList to showRows; a refresh
 * enters at runList with the remembered statement. Long lists arrive in part, so the total and the
 * footer sums then come from statements of their own, and work on the whole list calls
 * readWholeList first. Reports, settlements and deletion start from the current row or a fixed
 * statement, some after a check of the user's rights.
 */
#include "partners/partner_list_form.h"
#include "partners/partner_add_form.h"
#include "partners/partner_record_form.h"
#include "partners/points_ledger_form.h"
#include "partners/customer_settlement_form.h"
#include "partners/partner_entries.h"
#include "partners/partner_balance.h"
#include "partners/partner_boxes.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/lookup_lists.h"
#include "shell/pub_date_search.h"
#include "shell/report_dialog.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>

namespace {

// The order is that of the pages. The grid arrays, kLayouts and the type texts in
// RzPageControl1Changing are indexed in the same order, so a new or moved tab has to be changed in
// all of them.
enum Tab { AllCustomers, Members, Wholesale, Suppliers };

// Keys under which the grids' layouts are saved and restored, one for each tab. Renaming one cuts
// its grid off from the layout saved under the old key.
const char* const kLayouts[] = {"Kehu1", "Kehu2", "Kehu3", "Kehu4"};

}  // namespace

TKeHuForm::TKeHuForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("KeHuForm"));
    setWindowTitle(QStringLiteral("往来单位"));
    buildLayout();
    // The tabs start on the suppliers, so the first showing switches to all
    // customers and lists them.
    RzPageControl1->setCurrentIndex(Suppliers);

    // Connected only after the starting tab is set: setting it with the signal connected would run
    // a supplier query while the window is still being built.
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TKeHuForm::RzPageControl1Changing);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TKeHuForm::RzBitBtn1Click);
    // The table copies the button pointers, so buildLayout must have created the buttons before
    // this point.
    const std::pair<QPushButton*, void (TKeHuForm::*)()> handlers[] = {
        {FlatButton10, &TKeHuForm::FlatButton10Click}, {FlatButton14, &TKeHuForm::FlatButton14Click},
        {FlatButton5, &TKeHuForm::FlatButton5Click},   {FlatButton6, &TKeHuForm::FlatButton6Click},
        {FlatButton3, &TKeHuForm::FlatButton3Click},   {FlatButton9, &TKeHuForm::FlatButton9Click},
        {FlatButton11, &TKeHuForm::FlatButton11Click}, {FlatButton13, &TKeHuForm::FlatButton13Click},
        {FlatButton7, &TKeHuForm::FlatButton7Click},   {FlatButton2, &TKeHuForm::FlatButton2Click},
        {FlatButton4, &TKeHuForm::FlatButton4Click},   {FlatButton1, &TKeHuForm::FlatButton1Click},
        {ToolButton14, &TKeHuForm::ToolButton14Click}, {ToolButton3, &TKeHuForm::ToolButton3Click},
        {ToolButton5, &TKeHuForm::ToolButton5Click},   {ToolButton7, &TKeHuForm::ToolButton7Click},
        {ToolButton8, &TKeHuForm::ToolButton8Click},   {ToolButton16, &TKeHuForm::ToolButton16Click},
        {ToolButton6, &TKeHuForm::ToolButton6Click},
    };
    for (const auto& [b, handler] : handlers) connect(b, &QPushButton::clicked, this, handler);
    // The first row belongs to the part read at once, so this jump does not wait for the rest of
    // the list, unlike the jump to the last row.
    connect(ToolButton1, &QPushButton::clicked, this, [this] {
        if (listHasRows()) currentGrid()->selectRow(0);
    });
    // Without reading the rest first, this would stop at the last row loaded so far instead of the
    // last row of the list.
    connect(ToolButton2, &QPushButton::clicked, this, [this] {
        readWholeList();
        if (listHasRows()) currentGrid()->selectRow(currentGrid()->recordCount() - 1);
    });
    for (ui::DataGrid* grid : {DBGrideh1, DBGridEh2, DBGridEh3, DBGridEh4}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, &TKeHuForm::FlatButton10Click);
        // The grids would otherwise handle Return and Delete themselves; eventFilter takes both
        // keys first.
        grid->installEventFilter(this);
    }
    for (QComboBox* box : {RzComboBox2, RzComboBox7, RzComboBox6, RzComboBox5, RzComboBox1, RzComboBox8,
                           RzComboBox9, RzComboBox10, RzComboBox4, RzComboBox3})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &TKeHuForm::RzBitBtn1Click);
    // activated is sent when the user picks an entry, not when code calls setEditText, so clearing
    // or presetting these boxes elsewhere starts no query.
    for (QComboBox* box : {RzComboBox6, RzComboBox5, RzComboBox8, RzComboBox4, RzComboBox3})
        connect(box, &QComboBox::activated, this, &TKeHuForm::RzBitBtn1Click);
    ui::FormRegistry::add(QStringLiteral("TKeHuForm"), this);
}

// Switches between the customer and supplier views without touching the tab. Suppliers are queried
// anew each time, while customers are queried only when the list is closed, so an open list stays
// as it is. The result is true even if the query itself is refused for lack of right 2.
bool TKeHuForm::showPartnerView(bool suppliers) {
    setSupplierMode(suppliers);
    for (QComboBox* box : {RzComboBox2, RzComboBox7, RzComboBox6, RzComboBox1, RzComboBox8, RzComboBox9, RzComboBox10})
        box->setEditText(QString());
    // The list closes with the window: reopened for customers after the
    // suppliers were listed, it would hold their rows greyed, and the
    // buttons on its rows would do nothing until a new query.
    if (!suppliers && !ADOQuery1.isOpen()) RzBitBtn1Click();
    if (!suppliers) return true;
    RzComboBox6->setEditText(QStringLiteral("供应商"));
    RzBitBtn1->click();
    return true;
}

void TKeHuForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Running FormShow for them would reset the tab and the price type box in the middle
    // of the user's work.
    if (!event->spontaneous()) FormShow();
}

void TKeHuForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

bool TKeHuForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<ui::DataGrid*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FlatButton2Click();
            // Returning true ends the handling here, so the grid does not also act on the key.
            return true;
        }
        if (key == Qt::Key_Delete) {
            ToolButton5Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Prepares the window for each showing, and is also called directly by openRecordOf, so it has to
// bear being run again on a window already in use.
void TKeHuForm::FormShow() {
    ui::DataGrid* grids[] = {DBGrideh1, DBGridEh2, DBGridEh3, DBGridEh4};
    for (int i = 0; i < 4; ++i) grids[i]->restoreLayout(QString::fromLatin1(kLayouts[i]));
    // Changing the tab fires RzPageControl1Changing, which runs the query. If the first tab is
    // already current no signal comes and nothing is queried here.
    if (RzPageControl1->currentIndex() != AllCustomers) RzPageControl1->setCurrentIndex(AllCustomers);
    // Comes after the tab change because that may have opened the query. With no open query the
    // grids stay disabled until RzBitBtn1Click enables them.
    for (ui::DataGrid* g : grids) g->setEnabled(ADOQuery1.isOpen());
    if (!context_.hasRight(2)) Panel4->hide();

    // Emptied first, as FormShow runs repeatedly and would otherwise add the three captions again
    // each time.
    RzComboBox8->clear();
    RzComboBox8->addItems({context_.DanjiaCaption, context_.PifajiaCaption, context_.HuiyuanjiaCaption});
    // Filling an empty combo box makes its first entry current. Left in place, that caption would
    // silently filter the next query by price type.
    RzComboBox8->setEditText(QString());
    // The three lists share one try: when one cannot be read, those after it keep their old
    // entries, and the window stays usable because the boxes also take typed text.
    try {
        partners::fillKeepingText(RzComboBox6, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户类型")));
        partners::fillKeepingText(RzComboBox5, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户区域")));
        partners::fillKeepingText(RzComboBox4, context_.lookups.staff);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
    context_.AddLog(QStringLiteral("查看客户资料明细"));
}

void TKeHuForm::FormClose() {
    // Closing the query is also what tells showPartnerView to list the customers again and a
    // waiting showSums to do nothing.
    ADOQuery1.close();
    const ui::DataGrid* grids[] = {DBGrideh1, DBGridEh2, DBGridEh3, DBGridEh4};
    for (int i = 0; i < 4; ++i)
        if (!grids[i]->saveLayout(QString::fromLatin1(kLayouts[i])))
            os::debugLog(QStringLiteral("partner grid layout %1 not saved").arg(QString::fromLatin1(kLayouts[i])));
}

// The panel that goes is hidden before the other shows: for a moment with
// both the window grew to hold both, and kept that size.
void TKeHuForm::setSupplierMode(bool suppliers) {
    QWidget* shown = suppliers ? RzPanel4 : RzPanel3;
    QWidget* hidden = suppliers ? RzPanel3 : RzPanel4;
    hidden->hide();
    shown->show();
}

// Builds the statement from the boxes and runs it. A refusal, whether for a missing right or from
// partnerListStatement, leaves the previous rows and lastStatement_ untouched.
void TKeHuForm::RzBitBtn1Click() {
    const QString type = RzComboBox6->currentText().trimmed();
    if (!context_.hasRight(2) && type == QStringLiteral("供应商"))
        return ui::showMessage(QStringLiteral("没有2号权限,不能查询供应商类型。"));
    for (ui::DataGrid* g : {DBGrideh1, DBGridEh2, DBGridEh3, DBGridEh4}) g->setEnabled(true);
    // This only ever switches towards the supplier panel. The way back to the customer buttons is
    // a tab change, showPartnerView or openRecordOf.
    if (partners::isSupplierType(type)) setSupplierMode(true);
    // The filters are filled by position, so the boxes must stand in the order in which
    // PartnerFilters declares its fields.
    const partners::PartnerFilters filters{
        RzComboBox2->currentText(), RzComboBox7->currentText(), RzComboBox6->currentText(),
        RzComboBox5->currentText(), RzComboBox1->currentText(), RzComboBox8->currentText(),
        RzComboBox9->currentText(), RzComboBox10->currentText(), RzComboBox4->currentText(),
        RzComboBox3->currentText()};
    // The result holds either a text that tells the user why nothing is run, or the statements for
    // the rows, their count and their sums.
    const auto statement = partners::partnerListStatement(filters, YouxiaoCheck->isChecked());
    if (const auto* refusal = std::get_if<QString>(&statement)) return ui::showMessage(*refusal);
    runList(std::get<partners::PartnerListStatements>(statement));
}

void TKeHuForm::runList(const partners::PartnerListStatements& statement) {
    // Kept for the refresh and for the later count and sums, which must describe these rows and
    // not whatever the boxes say by then. A refresh passes lastStatement_ itself, so this can be a
    // harmless self-assignment.
    lastStatement_ = statement;
    // Makes a footer timer of an earlier run give up: its number no longer matches.
    ++runs_;
    ui::BusyCursor busy;
    // No grid may go on reading the statement that is about to change.
    for (ui::DataGrid* g : {DBGrideh1, DBGridEh2, DBGridEh3, DBGridEh4}) g->setRows({}, {});
    ADOQuery1.close();
    ADOQuery1.setConnectionString(context_.ConnStr);
    try {
        // A shown list reads a first screen and the rest while it is looked
        // at; driven without showing, it reads every row.
        partners::openBound(ADOQuery1, statement.rows,
                            isVisible() ? ui::DataGrid::kFirstScreenRows : std::numeric_limits<int>::max());
    } catch (const db::DbError& e) {
        // showRows still runs after a failure. The closed query is then not handed to the grid,
        // and the total is written anew instead of keeping the figure of the previous list.
        ADOQuery1.close();
        ui::showFailure(e.forPerson(QStringLiteral("往来单位查询失败。")), e.message());
    }
    showRows();
}

// Gives the query to the grid of the current tab alone; runList has emptied the other three.
void TKeHuForm::showRows() {
    ui::DataGrid* grid = currentGrid();
    if (ADOQuery1.isOpen()) grid->showQuery(ADOQuery1);
    if (grid->recordCount() > 0) grid->selectRow(0);
    int count = grid->recordCount();
    // While rows are still unread the grid knows just those loaded. With 50 of 500 partners
    // loaded, recordCount gives 50 and the count statement, bound to the same parameters, gives
    // 500. If that statement fails, the 50 stands.
    if (ADOQuery1.hasMore()) {
        try {
            count = int(db::Query::scalar(context_.ConnStr, lastStatement_.countSql, lastStatement_.rows.params)
                            .asInteger());
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("partner list: count not read: ") + e.message());
        }
    }
    StatusPanel0->setText(QStringLiteral("记录总数：%1").arg(count));
    if (grid != DBGrideh1) return;
    // The footer sums every row: a list still reading takes them from a
    // statement of their own, once its first screen is up.
    for (const char* c : partners::kSummedColumns) {
        if (ADOQuery1.hasMore())
            grid->setFooterText(QString::fromUtf8(c), QString());
        else
            grid->setFooter(QString::fromUtf8(c), ui::Footer::Sum);
    }
    // A delay of zero lets the event loop go round first, so the rows can appear before the sums
    // are read. The run number is copied: if run 4 set the timer and a refresh has made runs_ 5,
    // the sums of run 4 are dropped. Passing this as context cancels the timer when the form is
    // destroyed.
    if (ADOQuery1.hasMore()) QTimer::singleShot(0, this, [this, run = runs_] {
        if (run == runs_) showSums();
    });
}

void TKeHuForm::showSums() {
    // FormClose closes the query without raising runs_, so the run number alone would not stop a
    // timer that fires after the window was closed.
    if (!ADOQuery1.isOpen()) return;
    try {
        // A separate query leaves ADOQuery1 free to go on reading its rows. On failure, footers
        // not yet filled keep the blank text from showRows.
        db::Query sums(context_.ConnStr);
        partners::openBound(sums, {lastStatement_.sumsSql, lastStatement_.rows.params});
        for (const char* c : partners::kSummedColumns)
            DBGrideh1->setFooterText(QString::fromUtf8(c), sums.field(QString::fromUtf8(c)).asString());
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("partner list: sums not read: ") + e.message());
    }
}

void TKeHuForm::readWholeList() {
    if (ADOQuery1.isOpen()) currentGrid()->fetchAll();
}

// The signal arrives when the new tab is already current, so the run started here ends in that
// tab's grid through currentGrid.
void TKeHuForm::RzPageControl1Changing(int tab) {
    if (tab == Suppliers && !context_.hasRight(2)) return ui::showMessage(QStringLiteral("您没有2权限!"));
    setSupplierMode(tab == Suppliers);
    // The area, salesman and discount boxes are not in this list: their texts carry over and
    // narrow the new tab's rows too.
    for (QComboBox* box : {RzComboBox2, RzComboBox7, RzComboBox1, RzComboBox8, RzComboBox9, RzComboBox10})
        box->setEditText(QString());
    const char* const types[] = {"", "会员", "批发", "供应商"};
    RzComboBox6->setEditText(QString::fromUtf8(types[tab]));
    RzBitBtn1Click();
}

ui::DataGrid* TKeHuForm::currentGrid() const {
    // The unchecked cast relies on each page of the tab control being a DataGrid itself, not a
    // widget that contains one.
    return static_cast<ui::DataGrid*>(RzPageControl1->currentWidget());
}

bool TKeHuForm::listHasRows() const { return ADOQuery1.isOpen() && currentGrid()->recordCount() > 0; }

int TKeHuForm::currentRecord() const { return listHasRows() ? currentGrid()->currentRecord() : -1; }

// Gives an empty string when no row is current, so a caller that needs a real partner checks for a
// row first.
QString TKeHuForm::currentField(const char* field) const {
    const int record = currentRecord();
    return record < 0 ? QString() : currentGrid()->value(record, QString::fromUtf8(field)).toString();
}

void TKeHuForm::FlatButton10Click() {
    if (currentRecord() < 0) return;
    auto* record = ui::FormRegistry::get<TKehu_EDIT>(QStringLiteral("TKehu_EDIT"));
    if (record) record->openFrom(this);
}

void TKeHuForm::openRecordOf(const QString& code, const QString& name) {
    // Must come before the boxes are filled: if it changes the tab, RzPageControl1Changing clears
    // the code and name boxes again.
    FormShow();
    YouxiaoCheck->setChecked(false);
    RzPanel4->hide();
    RzPanel3->show();
    RzComboBox2->setEditText(code);
    RzComboBox7->setEditText(name);
    for (QComboBox* box : {RzComboBox6, RzComboBox1, RzComboBox8, RzComboBox9, RzComboBox10})
        box->setEditText(QString());
    RzBitBtn1Click();
    // Relies on the run having finished and selected its first row. When nothing matched there is
    // no current record and no window opens.
    FlatButton10Click();
    RzComboBox2->setEditText(QString());
    RzComboBox7->setEditText(QString());
}

void TKeHuForm::openNeighbour(int step) {
    if (currentRecord() < 0) return;
    // The clamp below needs the full row count; otherwise the last loaded row would pass for the
    // end of the list.
    readWholeList();
    ui::DataGrid* grid = currentGrid();
    // Counts in rows as displayed, not in records. With three rows, a step down from row 2 gives
    // 3, is cut to 2 and opens the last row again; a step up from row 0 gives -1 and ends here.
    const int row = grid->currentIndex().row() + step;
    if (row < 0) return;
    grid->selectRow(qMin(row, grid->model()->rowCount() - 1));
    FlatButton10Click();
}

void TKeHuForm::showSummary(const QString& title, const QString& sql) { shell::showReport(title, {sql, {}}); }

// True means refused, with the message already shown, so callers simply return.
bool TKeHuForm::refusedRight2() {
    if (context_.hasRight(2)) return false;
    ui::showMessage(QStringLiteral("您没有2权限!"));
    return true;
}

void TKeHuForm::showCustomerBalances() {
    showSummary(QStringLiteral("往来客户余额"), partners::allCustomerBalancesSql());
}

void TKeHuForm::showSupplierBalances() {
    if (refusedRight2()) return;
    showSummary(QStringLiteral("往来供应商余额"), partners::allSupplierBalancesSql(context_.ConnStr));
}

void TKeHuForm::FlatButton6Click() { showCustomerBalances(); }

void TKeHuForm::FlatButton2Click() { showSupplierBalances(); }

void TKeHuForm::FlatButton13Click() { showSummary(QStringLiteral("往来客户余额"), partners::debtorCustomersSql()); }

void TKeHuForm::FlatButton7Click() {
    showSummary(QStringLiteral("客户欠款单数排名"), partners::unpaidDocumentRankingSql());
}

void TKeHuForm::FlatButton11Click() { showSummary(QStringLiteral("往来客户积分"), partners::allCustomerPointsSql()); }

namespace {

// Prepares the shared date search window and shows it. The head ends in "and" and the tail begins
// with "group by", so the statement is complete only once a condition stands between them. All
// five settings are written on each call, leaving nothing over from the other analysis.
void dateRangeAnalysis(const QString& title, const char* head, const char* tail, const char* filter) {
    auto* search = ui::FormRegistry::get<TPubDateSearch>(QStringLiteral("TPubDateSearch"));
    if (!search) return;
    search->setTitle(title);
    search->setSqlHead(QString::fromUtf8(head));
    search->DateField = QStringLiteral("短日期");
    search->FilterField = QString::fromUtf8(filter);
    search->SQLTail = QString::fromUtf8(tail);
    ui::bringUp(search);
}

}  // namespace

void TKeHuForm::FlatButton3Click() {
    // Grouping by code and name gives a customer recorded under two names two rows. Two lines of 3
    // pieces at 10 and 2 pieces at 5 add up to an amount of 40 and 5 pieces.
    dateRangeAnalysis(QStringLiteral("客户往来分析"),
                      "select 客户编号,客户名 as 客户名称,sum(实价*数量) as 本次总额,sum(数量) as 件数 from 销售记录明细表 "
                      "where 有效=-1 and  ",
                      " group by 客户编号,客户名 ", "发货仓库");
}

void TKeHuForm::FlatButton1Click() {
    if (refusedRight2()) return;
    // The purchase table names its partner and warehouse columns differently, hence the aliases
    // and the other filter field.
    dateRangeAnalysis(QStringLiteral("供应商往来分析"),
                      "select 商号 as 单位编号,商名 as 单位名称,sum(实价*数量) as 本次总额,sum(数量) as 件数 from 采购明细记录表 "
                      "where 有效=-1 and  ",
                      " group by 商号,商名 ", "仓库");
}

void TKeHuForm::FlatButton5Click() {
    if (!listHasRows()) return;
    // Tested before right 28, because a supplier's settlement asks for right 2 instead.
    if (partners::isSupplierType(currentField("客户类型"))) return FlatButton4Click();
    if (!context_.hasRight(28)) return ui::showMessage(QStringLiteral("您没有28权限!"));
    if (auto* settlement = ui::FormRegistry::get<TKehuJZ_Form>(QStringLiteral("TKehuJZ_Form")))
        settlement->openForPartner(
            {QStringLiteral("往来客户批量结帐"), currentField("客户编号"), currentField("客户名称")});
}

void TKeHuForm::FlatButton4Click() {
    if (!listHasRows()) return;
    if (refusedRight2()) return;
    if (!partners::isSupplierType(currentField("客户类型")))
        return ui::showMessage(QStringLiteral("所选往来单位的不是供应商！"));
    partners::openSupplierSettlement(
        {QStringLiteral("供应商余额明细账"), currentField("客户编号"), currentField("客户名称")});
}

void TKeHuForm::FlatButton14Click() {
    partners::openCustomerSalesReport(currentField("客户编号"));
}

void TKeHuForm::FlatButton9Click() {
    if (!listHasRows()) return;
    if (auto* points = ui::FormRegistry::get<TKehuJF_Form>(QStringLiteral("TKehuJF_Form")))
        points->openForCustomer(currentField("客户编号"), currentField("客户名称"));
}

void TKeHuForm::ToolButton3Click() {
    if (!context_.hasRight(29)) return ui::showMessage(QStringLiteral("您没有权限!"));
    if (auto* add = ui::FormRegistry::get<TKehu_ADD>(QStringLiteral("TKehu_ADD")))
        add->openForType(QStringLiteral("客户"));
}

// Serves both the button and the Delete key. The right is checked first, then up to two questions
// are asked, the second only if documents or ledger entries still carry the code.
void TKeHuForm::ToolButton5Click() {
    if (!context_.hasRight(30)) return ui::showMessage(QStringLiteral("您没有30权限!"));
    if (currentRecord() < 0) return ui::showMessage(QStringLiteral("没有选中要删除的客户。"));
    // Code and name are copied before the dialogs and the reading of the list, so the partner
    // deleted is the one named in the question.
    const QString code = currentField("客户编号");
    const QString name = currentField("客户名称");
    if (ui::ask(QStringLiteral("真的要删除这个客户吗?客户编号:") + code) != ui::Answer::Yes) return;
    // Finishes the list's own reading, so that its statement is not left open while the deletion
    // runs.
    readWholeList();
    const QString connStr = context_.ConnStr;
    try {
        // Documents and ledgers name a partner only by copies of its code:
        // after the deletion they would belong to nobody.
        const int records = partners::partnerRecordCount(connStr, code);
        if (records > 0 &&
            ui::ask(QStringLiteral("该客户还有%1条单据或往来帐记录，删除后这些记录不再对应任何客户，仍要删除吗?")
                        .arg(records),
                    ui::Buttons::YesNo, QStringLiteral("提示"), ui::Icon::Warning) != ui::Answer::Yes)
            return;
        // Logged before the deletion, so the entry stays even if the deletion then fails or finds
        // no such partner.
        context_.AddLog(QStringLiteral("删除客户资料，客户名称：") + name);
        if (partners::deletePartner(connStr, code) == 0)
            return ui::showMessage(QStringLiteral("该客户已不存在，请刷新。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("删除失败，客户资料未删除。")), e.message());
    }
    ui::showMessage(QStringLiteral("删除完毕，请刷新。"));
    ToolButton14Click();
}

void TKeHuForm::ToolButton7Click() {
    readWholeList();
    currentGrid()->printOnDefaultPrinter(shell::listPrintOptions(QStringLiteral("客 户 详 细 资 料")));
}

void TKeHuForm::ToolButton8Click() {
    readWholeList();
    currentGrid()->printPreview(shell::listPrintOptions(QStringLiteral("客 户 详 细 资 料")));
}

void TKeHuForm::ToolButton14Click() {
    // Repeats the last statement run, not the present content of the boxes. Before the first run
    // its text is empty and there is nothing to repeat.
    if (!lastStatement_.rows.sql.isEmpty()) runList(lastStatement_);
}

void TKeHuForm::ToolButton16Click() {
    // The first tab's grid is exported whichever tab shows the rows, with
    // its footer summed over them.
    readWholeList();
    // On another tab the first grid was emptied by runList, so it is attached to the same query
    // before the export; on the first tab it already holds the rows.
    if (currentGrid() != DBGrideh1 && ADOQuery1.isOpen()) {
        DBGrideh1->setQuery(ADOQuery1);
        for (const char* c : partners::kSummedColumns) DBGrideh1->setFooter(QString::fromUtf8(c), ui::Footer::Sum);
    }
    shell::ExportDBGrid(DBGrideh1, QStringLiteral("单位编号："));
}

// Hiding the boxes does not empty them; texts left in them still count when a query runs.
void TKeHuForm::ToolButton6Click() { Panel6->setVisible(!Panel6->isVisible()); }
