/*
 * Gives the settlement window its customer side: four account tabs with their menus, corrections
 * of single payments, and the printed statement. The customer shown in the labels and the two date
 * boxes are the shared input, read afresh at each load or print. showAccountRecords brings the
 * tabs forward, loadAccount fills the current one through accountStatement, and
 * closeAccountRecords empties them. The first tab's menu leads to CorrectClick and DeleteClick,
 * which both pass through selectedPayment before they touch the ledger.
 */
#include "partners/customer_settlement_form.h"
#include "partners/sales_document_entry.h"
#include "partners/account_records.h"
#include "partners/partner_boxes.h"
#include "partners/statement_print.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include <QVBoxLayout>

namespace {

using partners::AccountView;

// The values are positional and must stay in the order of SettlementTexts' fields. The object is
// static because the constructor passes it on by reference and texts() is still read when a
// statement is printed.
const partners::SettlementTexts& customerTexts() {
    static const partners::SettlementTexts t{
        &partners::customerLedger(),
        QDate(2010, 1, 1),
        QString(),
        QStringLiteral("注意：客户资料不存在，可能被删除了，请到往来单位里面新增这个客户。"),
        QStringLiteral("客户当前没有欠款，如果需要预存可以在【会员管理】里面充值。"),
        QStringLiteral("客户当前往来余额为0，不能批量结帐，要把销售单改为已清款，可直接在【销售明细】按右键使用【所选已清款】选项"),
        QStringLiteral("，选中的单据将会被改为已清款，确认无误吗?"),
        QStringLiteral("提示：点击这里可以选择一个客户。\n还可以在这里只输入客户姓氏\n或手机号后按回车键自动查询。"),
        QStringLiteral("客户余额明细账备注"),
        QStringLiteral("销售对账单格式"),
        &shell::DataIni::CustStatementFile,
        false,
        true,
        23,
        QStringLiteral("您没有权限!"),
        QStringLiteral("修改优惠金额,销售单号:"),
    };
    return t;
}

// Indexed by tab number: the order must match captions, columns and grids in buildAccountViews, or
// a tab would load another tab's statement.
const AccountView kViews[] = {AccountView::Running, AccountView::Payments, AccountView::Sales, AccountView::Returns};

}  // namespace

TKehuJZ_Form::TKehuJZ_Form(shell::AppContext& context, QWidget* parent)
    : partners::SettlementForm(context, customerTexts(), parent) {
    setObjectName(QStringLiteral("KehuJZ_Form"));
    setWindowTitle(QStringLiteral("客户批量结帐"));
    StatusLabel->setText(QStringLiteral("注意：本次支付列的值等于所选单据欠款余额时才会改为清款，可用鼠标双击本次支付来自动实现。"
                                        "　在列表按右键有更多功能。"));
    buildAccountViews();
    ui::FormRegistry::add(QStringLiteral("TKehuJZ_Form"), this);
}

void TKehuJZ_Form::buildAccountViews() {
    RzPageControl1 = ui::named(new QTabWidget(this), "RzPageControl1");
    const char* const captions[] = {"客户往来汇总", "客户付款汇总", "销售单据汇总", "退货单据汇总"};
    // 编号 is not among the shown columns, yet the statements deliver it and selectedPayment reads
    // it from the row.
    const QStringList columns[] = {
        {"日期", "单号", "客户名称", "客户编号", "付款金额", "类型", "备注", "付款方式", "操作员"},
        {"日期", "客户名称", "单号", "付款金额", "备注", "付款方式", "操作员", "销售单号"},
        {"日期", "客户名称", "单号", "付款金额", "备注", "付款方式", "操作员"},
        {"日期", "客户名称", "单号", "付款金额", "备注", "付款方式", "操作员"},
    };
    ui::DataGrid** grids[] = {&DBGridEh1, &DBGridEh2, &DBGridEh3, &DBGridEh4};
    for (int tab = 0; tab < 4; ++tab) {
        auto* grid = new ui::DataGrid(RzPageControl1);
        grid->setObjectName(QStringLiteral("DBGridEh%1").arg(tab + 1));
        grid->setColumns(columns[tab]);
        grid->setFooterText(QStringLiteral("日期"), QStringLiteral("合计："));
        grid->setFooter(QStringLiteral("付款金额"), ui::Footer::Sum);
        // The payments tab keeps the plain title, as the others hold document totals too. Only the
        // title changes: the footer and value() still go by the field name 付款金额.
        if (tab != 1) grid->setColumnTitle(QStringLiteral("付款金额"), QStringLiteral("本次总额"));
        // With this policy a right click only emits a signal. The first and third grids are
        // connected below; the other two show no menu.
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        RzPageControl1->addTab(grid, QString::fromUtf8(captions[tab]));
        *grids[tab] = grid;
    }
    AccountMenu = new QMenu(this);
    CorrectAction = AccountMenu->addAction(QStringLiteral("修改所选付款记录"));
    DeleteAction = AccountMenu->addAction(QStringLiteral("所选付款记录删除"));
    ExportAccountAction = AccountMenu->addAction(QStringLiteral("列表导出EXCEL"));
    AccountMenu->addAction(QStringLiteral("取消"));
    // A scroll area reports the click in viewport coordinates, so the viewport maps it to the
    // screen; mapping by the grid would shift the menu by the headers.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { AccountMenu->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ListMenu->popup(DBGridEh3->viewport()->mapToGlobal(at)); });
    connect(CorrectAction, &QAction::triggered, this, &TKehuJZ_Form::CorrectClick);
    connect(DeleteAction, &QAction::triggered, this, &TKehuJZ_Form::DeleteClick);
    connect(ExportAccountAction, &QAction::triggered, this,
            [this] { shell::ExportDBGrid(DBGridEh1, windowTitle()); });
    // Connected only after the tabs are added: adding the first one already emits currentChanged,
    // which would call the slot during construction.
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TKehuJZ_Form::RzPageControl1Change);

    FlatButton2->setToolTip(QStringLiteral("只是做个标记"));
    PreviewMenu = new QMenu(this);
    PreviewAction = PreviewMenu->addAction(QStringLiteral("直接打印预览"));
    OneRowAction = PreviewMenu->addAction(QStringLiteral("对账单切换模式(1单1行)"));
    OneRowAction->setCheckable(true);
    PreviewExportAction = PreviewMenu->addAction(QStringLiteral("列表导出EXCEL"));
    PreviewMenu->addAction(QStringLiteral("取消"));
    FlatButton5->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FlatButton5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PreviewMenu->popup(FlatButton5->mapToGlobal(at)); });
    connect(PreviewAction, &QAction::triggered, this, &TKehuJZ_Form::PreviewClick);
    connect(OneRowAction, &QAction::triggered, this, &TKehuJZ_Form::OneRowClick);
    connect(PreviewExportAction, &QAction::triggered, this, &TKehuJZ_Form::ExportListClick);
    Views->addWidget(RzPageControl1);
}

// The grids are themselves the tab pages; an index outside the tabs gives null.
ui::DataGrid* TKehuJZ_Form::accountGrid(int tab) const {
    return qobject_cast<ui::DataGrid*>(RzPageControl1->widget(tab));
}

void TKehuJZ_Form::loadAccount() {
    // currentIndex is -1 when there are no pages; max keeps that from reading before the start of
    // kViews.
    const int tab = std::max(0, RzPageControl1->currentIndex());
    ui::DataGrid* grid = accountGrid(tab);
    const auto s = partners::accountStatement(partners::customerLedger(), kViews[tab], Label15->text(),
                                              cxDateEdit1->date(), cxDateEdit2->date());
    partners::fillGrid(context_.ConnStr, grid, s, QStringLiteral("往来记录未能读取。"));
}

// The index is unused because loadAccount asks for the current tab itself. While the account
// records are hidden, a tab change costs no query.
void TKehuJZ_Form::RzPageControl1Change(int) {
    if (accountRecordsShown()) loadAccount();
}

void TKehuJZ_Form::showAccountRecords() {
    Views->setCurrentWidget(RzPageControl1);
    FlatButton2->setText(QStringLiteral("未清款销售单"));
    // Views is switched first because the tab slot loads only while the records are shown.
    // setCurrentIndex emits nothing when tab 0 is already current, hence the direct load in the
    // other branch.
    if (RzPageControl1->currentIndex() != 0)
        RzPageControl1->setCurrentIndex(0);  // loads it
    else
        loadAccount();
    // The opening row plus the documents and payments within the dates are compared with
    // balance(): opening 100, a sale of -95 and a payment of 45 give 50. Each amount goes through
    // toUnits before it is added, so both sides are in the same units.
    partners::Units sum = 0;
    for (int r = 0; r < DBGridEh1->recordCount(); ++r)
        sum += partners::toUnits(DBGridEh1->value(r, QStringLiteral("付款金额")).toDouble());
    if (balance() != sum)
        ui::showMessage(QStringLiteral("往来余额的明细和付款记录明细不一样，请尝试在往来单位里面找到这个客户资料，然后按保存修改。"));
}

// Empties every tab, not just the visible one, so that rows from a tab viewed earlier do not
// remain.
void TKehuJZ_Form::closeAccountRecords() {
    for (int tab = 0; tab < RzPageControl1->count(); ++tab) accountGrid(tab)->setRows({}, {});
}

// Checks the right, then that the current row of the running account is a payment. Opening and
// document rows have a blank 编号 and are refused, as are a missing selection and 0; a payment with
// 编号 57 gives id 57. The two outputs are written only on success.
bool TKehuJZ_Form::selectedPayment(qint64& id, QString& number) {
    if (!granted(23)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return false;
    }
    const int record = DBGridEh1->currentRecord();
    const QString key = record < 0 ? QString() : db::Field(DBGridEh1->value(record, QStringLiteral("编号"))).asString().trimmed();
    if (key.isEmpty() || key == u"0") {
        ui::showMessage(QStringLiteral("这个付款记录不能删除"));
        return false;
    }
    id = key.toLongLong();
    number = db::Field(DBGridEh1->value(record, QStringLiteral("单号"))).asString();
    return true;
}

void TKehuJZ_Form::CorrectClick() {
    qint64 id = 0;
    QString number;
    if (!selectedPayment(id, number)) return;
    const auto typed = ui::Dialogs::current().inputText(QStringLiteral("请输入新的付款金额"),
                                                        QStringLiteral("请输入新的付款金额") + QString(9, u' '), {});
    if (!typed || typed->trimmed().isEmpty()) return;
    const auto amount = text::parseNumber(*typed);
    if (!amount) return ui::showMessage(QStringLiteral("请输入数字。"));
    try {
        // False means the row is no longer there; a database failure arrives as DbError instead.
        // Neither case reaches the log.
        if (!partners::changeLedgerPayment(context_.ConnStr, partners::customerLedger(), id, *amount))
            return ui::showMessage(QStringLiteral("此付款记录已不存在。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("修改付款失败，没有保存。")), e.message());
    }
    addLog(QStringLiteral("修改付款记录,编号:") + QString::number(id));
    ui::showMessage(QStringLiteral("操作完毕!"));
    loadAccount();
}

void TKehuJZ_Form::DeleteClick() {
    qint64 id = 0;
    QString number;
    if (!selectedPayment(id, number)) return;
    if (ui::ask(QStringLiteral("确定删除这个付款记录吗？注意：已清款的勾不会改回，单号：") + number,
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        if (!partners::deleteLedgerPayment(context_.ConnStr, partners::customerLedger(), id))
            return ui::showMessage(QStringLiteral("此付款记录已不存在。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("删除付款失败。")), e.message());
    }
    addLog(QStringLiteral("删除付款记录,编号:") + number);
    ui::showMessage(QStringLiteral("操作完毕"));
    // Reached only after a completed deletion; a refusal, cancel, vanished row or failure returns
    // earlier and leaves the window open.
    close();
}

void TKehuJZ_Form::openSelectedDocument() {
    if (!granted(10)) return ui::showMessage(QStringLiteral("您没有权限!"));
    QString number;
    if (!currentDocument(number)) return;
    // The saved document itself, by its exact number: a list filtered by a
    // part of the number could open another document.
    partners::openSalesDocument(number, QStringList{number});
}

QString TKehuJZ_Form::prepareStatementReport(report::Report& report, ui::GridModel& rows) {
    const QString name = Label12->text();
    const QString title = QStringLiteral("单位名称：") + name + QStringLiteral("+的对账清单");
    partners::BoundSql lines;
    if (OneRowAction->isChecked()) {
        lines = partners::unpaidStatement(partners::customerLedger(), Label15->text(), cxDateEdit1->date(),
                                          cxDateEdit2->date());
    } else {
        // Takes the name, not the code as above, because statementLines matches customers by 客户名称.
        lines = partners::statementLines(partners::customerLedger(), name, cxDateEdit1->date(), cxDateEdit2->date());
    }
    QHash<QString, QVariant> values{
        {QStringLiteral("汇总信息"), title},
        {QStringLiteral("公司名称"), context_.CompanyName},
        {QStringLiteral("公司地址"), context_.CompanyAddress},
        {QStringLiteral("公司电话"), context_.CompanyPhone},
        {QStringLiteral("公司备注"), QStringLiteral("无")},
        {QStringLiteral("客户编号"), Label15->text()},
        {QStringLiteral("客户名称"), name},
        {QStringLiteral("联系人"), QString()},
        {QStringLiteral("充值金额"), RzNumericEdit2->text()},
        {QStringLiteral("操作员"), context_.CurUserName},
        {QStringLiteral("日期"), os::now().date().toString(QStringLiteral("yyyy-MM-dd"))},
        // The balance the window shows, on the day the statement is made.
        {QStringLiteral("最新余额"), balanceText()},
        {QStringLiteral("当前余额"), balanceText()},
    };
    // The lambda holds its own copy of the values, so it stays usable after this function returns;
    // a name not in the table yields an empty value.
    return partners::prepareStatement(report, rows, context_.ConnStr, lines, texts().templateFolder,
                                      ComboBox1->currentText(),
                                      [values](const QString& n) { return values.value(n); });
}


// Qt has already toggled the check mark when this runs; prepareStatementReport reads it at the
// next preview.
void TKehuJZ_Form::OneRowClick() { ui::showMessage(QStringLiteral("切换成功，请再进行【打印预览】")); }
