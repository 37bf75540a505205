/*
 * Shows each cash or bank account with its totals for a period and starts the actions on the
 * selected one. showBalances does the counting: it fills balances_ and gives the grid the same
 * accounts in the same order, so selected() can turn a grid record into an account by its index.
 * Adding, renaming and deleting change the database and then call FlatButton1Click, which counts
 * the same period again and reloads the account lookup. The ledger, the opening amount, the
 * correction and the transfer are passed to other windows from the registry, filled in before they
 * are brought up.
 */
#include "finance/money_accounts_form.h"
#include "finance/account_changes.h"
#include "finance/money_change_form.h"
#include "finance/money_ledger.h"
#include "finance/money_transfer_form.h"
#include "finance/money_set_form.h"
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/data_ini_save.h"
#include "shell/show_sql_table.h"
#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

namespace {

// Changing, adding and deleting accounts and setting their amounts.
constexpr int kAccountRight = 78;
const QString kNoAccountRight = QStringLiteral("您没有权限!");
const QString kNoAccount = QStringLiteral("没有资金银行帐号，需先增加一个资金银行帐号。!");

// Serves as grid columns, as summed footers and as field names of the rows. showBalances lists its
// values in this order, so a field added or moved here needs the same change there.
const QStringList kAmountFields = {
    QStringLiteral("期初金额"), QStringLiteral("进货金额"), QStringLiteral("进货运费"),
    QStringLiteral("销售金额"), QStringLiteral("销售运费"), QStringLiteral("其他收入"),
    QStringLiteral("其他支出"), QStringLiteral("资金余额")};

using ui::button;

}  // namespace

TMoneyATMForm::TMoneyATMForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("MoneyATMForm"));
    setWindowTitle(QStringLiteral("资金银行"));
    RzPanel1 = named(new QLabel(QStringLiteral(" 资金银行"), this), "RzPanel1");
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FlatButton8 = button(this, "FlatButton8", "统计");
    FlatButton3 = button(this, "FlatButton3", "查看所选帐号钱流明细账");
    FlatButton6 = button(this, "FlatButton6", "修改资金余额");
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    QStringList columns = {QStringLiteral("序号"), QStringLiteral("帐号名称")};
    columns << kAmountFields;
    DBGrideh1->setColumns(columns);
    DBGrideh1->setFooterText(QStringLiteral("序号"), QStringLiteral("合计："));
    for (const QString& field : kAmountFields) DBGrideh1->setFooter(field, ui::Footer::Sum);
    SpeedButton1 = button(this, "SpeedButton1", "增加帐号");
    FlatButton4 = button(this, "FlatButton4", "修改名称");
    FlatButton5 = button(this, "FlatButton5", "删除所选");
    FlatButton1 = button(this, "FlatButton1", "刷  新");
    FlatButton2 = button(this, "FlatButton2", "期初金额调整");
    FlatButton7 = button(this, "FlatButton7", "资金调拨");
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = named(PopupMenu1->addAction(QStringLiteral("查询所选帐号的钱流明细账")), "N1");
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates, so it is mapped through
    // the viewport; going through the grid itself would shift the menu by the header and frame.
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });

    connect(FlatButton8, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton8Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton3Click);
    // The menu entry and the button share one handler.
    connect(N1, &QAction::triggered, this, &TMoneyATMForm::FlatButton3Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton6Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TMoneyATMForm::SpeedButton1Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton4Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton5Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton2Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TMoneyATMForm::FlatButton7Click);

    auto* top = new QHBoxLayout;
    top->addWidget(RzPanel1);
    top->addWidget(new QLabel(QStringLiteral("开始"), this));
    top->addWidget(RzDateTimeEdit1);
    top->addWidget(new QLabel(QStringLiteral("结束"), this));
    top->addWidget(RzDateTimeEdit2);
    for (QPushButton* b : {FlatButton8, FlatButton3, FlatButton6}) top->addWidget(b);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, FlatButton4, FlatButton5, FlatButton1, FlatButton2, FlatButton7})
        bottom->addWidget(b);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrideh1);
    layout->addLayout(bottom);
    resize(792, 349);
    // refreshIfOpen looks the window up under this same name.
    ui::FormRegistry::add(QStringLiteral("TMoneyATMForm"), this);
}

void TMoneyATMForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window also sends a show event, but a spontaneous one; skipping it
    // keeps the period the user has chosen.
    if (!event->spontaneous()) FormShow();
}

// Each opening starts again from 2001-01-01 to today, whatever period was set before, and counts
// at once.
void TMoneyATMForm::FormShow() {
    RzDateTimeEdit1->setDate(QDate(2001, 1, 1));
    RzDateTimeEdit2->setDate(QDate::currentDate());
    FlatButton8Click();
    context_.AddLog(QStringLiteral("查看现金银行表"));
}

// Takes the dates from the boxes, whereas FlatButton1Click repeats the period last counted. Dates
// changed without pressing 统计 therefore do not affect a refresh.
void TMoneyATMForm::FlatButton8Click() { showBalances(RzDateTimeEdit1->date(), RzDateTimeEdit2->date()); }

void TMoneyATMForm::FlatButton1Click() {
    // shownFrom_ is invalid until the first count, so a refresh before that skips the balances and
    // only reloads the lookup.
    if (shownFrom_.isValid()) showBalances(shownFrom_, shownTo_);
    // FlatButton7Click passes the accounts held in the context to the transfer form, so they have
    // to follow every account added, renamed or deleted.
    context_.reload(shell::Lookup::Accounts);
}

void TMoneyATMForm::showBalances(QDate from, QDate to) {
    try {
        balances_ = finance::accountBalances(context_.ConnStr, from, to);
    } catch (const db::DbError& e) {
        // Emptied so that the old figures do not stand under the new period; the grid is then
        // filled from the empty list as well and still matches balances_.
        balances_.clear();
        ui::showFailure(e.forPerson(QStringLiteral("资金余额统计失败。")), e.message());
    }
    // Kept after a failure too, so a refresh tries the same period again.
    shownFrom_ = from;
    shownTo_ = to;
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(balances_.size());
    int number = 0;
    // One value per field name, in the order 序号, 帐号名称 and then kAmountFields. The number starts at
    // 1 and is just the place in this list, not a key of the account.
    for (const finance::AccountBalance& b : balances_)
        rows.push_back({++number, b.name, b.opening, b.supplierPayments, b.purchaseFreight,
                        b.customerPayments, b.salesFreight, b.otherIncome, b.otherExpense, b.balance});
    QStringList fields = {QStringLiteral("序号"), QStringLiteral("帐号名称")};
    fields << kAmountFields;
    DBGrideh1->setRows(fields, std::move(rows));
    fitColumns();
}

// The window is never narrower than its columns, so 资金余额 shows beside
// 帐号名称 without scrolling; room for a vertical scroll bar is kept.
void TMoneyATMForm::fitColumns() {
    // Columns 700 pixels wide in total, a frame of 1 and a scroll bar of 16 give a minimum of 700
    // + 2 + 16 = 718.
    DBGrideh1->setMinimumWidth(DBGrideh1->horizontalHeader()->length() + 2 * DBGrideh1->frameWidth() +
                               DBGrideh1->verticalScrollBar()->sizeHint().width());
}

// The pointer leads into balances_ and is good only until the next showBalances replaces it. Null
// means that no row is current; the range check also covers an emptied list.
const finance::AccountBalance* TMoneyATMForm::selected() const {
    const int record = DBGrideh1->currentRecord();
    if (record < 0 || record >= int(balances_.size())) return nullptr;
    return &balances_[std::size_t(record)];
}

void TMoneyATMForm::SpeedButton1Click() {
    if (!context_.hasRight(kAccountRight)) return ui::showMessage(kNoAccountRight);
    const std::optional<QString> typed =
        ui::Dialogs::current().inputText(QStringLiteral("提示"), QStringLiteral("输入新的帐号名字"), QString());
    // Cancelling gives no value and a blank entry gives an empty one; both end here without a
    // message.
    if (!typed || typed->trimmed().isEmpty()) return;
    std::optional<QString> refusal;
    try {
        // There are two ways to fail: a returned text is a reason to show the user as it is, while
        // a database error arrives as an exception. No text means the account was added.
        refusal = finance::addAccount(context_.ConnStr, *typed);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("增加帐号失败。")), e.message());
    }
    if (refusal) return ui::showMessage(*refusal);
    context_.AddLog(QStringLiteral("增加帐号：") + *typed);
    ui::showMessage(QStringLiteral("操作完毕!"));
    FlatButton1Click();
}

void TMoneyATMForm::FlatButton4Click() {
    if (!context_.hasRight(kAccountRight)) return ui::showMessage(kNoAccountRight);
    const finance::AccountBalance* account = selected();
    if (!account) return ui::showMessage(kNoAccount);
    // Copied now, because the dialog and the progress display come before its last use, and
    // `account` would dangle if balances_ were replaced meanwhile.
    const QString old = account->name;
    const std::optional<QString> typed = ui::Dialogs::current().inputText(
        QStringLiteral("提示"), QStringLiteral("输入修改后的帐号名字，原来的名称：") + old + QString(18, u' '),
        QString());
    if (!typed || typed->trimmed().isEmpty()) return;
    std::optional<QString> refusal;
    // The progress display lives inside this block, so it is gone before a failure or a refusal is
    // shown.
    try {
        // Years of payments and documents carry the name.
        ui::BusyProgress busy(QStringLiteral("正在修改帐号名称：") + old,
                              int(finance::accountColumns().size()), context_.ConnStr);
        // The callback moves the progress on as the rename proceeds; its total is the number of
        // entries in accountColumns().
        refusal = finance::renameAccount(context_.ConnStr, old, *typed, [&busy] { busy.step(); });
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("修改帐号名称失败，未做任何修改。")), e.message());
    }
    if (refusal) return ui::showMessage(*refusal);
    // The till keeps taking its payments into the same account.
    if (context_.KessupAccount.compare(old, Qt::CaseInsensitive) == 0) {
        // Reached only after the rename has succeeded; a refusal or an error has already returned
        // and left the setting on the old name. The comparison ignores case, so a setting that
        // differs only in capitals follows too.
        context_.KessupAccount = *typed;
        shell::SaveSysset_Ini(context_);
    }
    context_.AddLog(QStringLiteral("修改帐号名称：") + old + QStringLiteral("->") + *typed);
    ui::showMessage(QStringLiteral("操作完毕。"));
    FlatButton1Click();
}

void TMoneyATMForm::FlatButton5Click() {
    if (!context_.hasRight(kAccountRight)) return ui::showMessage(kNoAccountRight);
    const finance::AccountBalance* account = selected();
    if (!account) return ui::showMessage(kNoAccount);
    // A copy is essential here: the log line at the end needs the name after FlatButton1Click has
    // replaced balances_, when `account` no longer points to anything valid.
    const QString name = account->name;
    try {
        // An account still in use takes two confirmations, an unused one only the second. With 3
        // records the user first reads that they will no longer count towards any balance; a No to
        // either question leaves everything as it is.
        if (const qint64 count = finance::accountMovementCount(context_.ConnStr, name); count > 0 &&
            ui::ask(QStringLiteral("还有%1笔资金记录使用这个帐号，删除后它们不再计入任何帐号的余额。继续吗?")
                        .arg(count)) != ui::Answer::Yes)
            return;
        if (ui::ask(QStringLiteral("真的要删除所选帐号吗?帐号名称：") + name) != ui::Answer::Yes) return;
        finance::deleteAccount(context_.ConnStr, name);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("删除帐号失败。")), e.message());
    }
    ui::showMessage(QStringLiteral("操作完毕，请刷新。"));
    FlatButton1Click();
    context_.AddLog(QStringLiteral("删除帐号：") + name);
}

void TMoneyATMForm::FlatButton3Click() {
    const finance::AccountBalance* account = selected();
    if (!account) return ui::showMessage(kNoAccount);
    context_.AddLog(QStringLiteral("查看所选帐号钱流明细账"));
    auto* window = ui::FormRegistry::get<TShowSQLTable>(QStringLiteral("TShowSQLTable"));
    if (!window) return;
    window->RzPanel1->setText(QStringLiteral("所选帐号钱流明细账"));
    // SQL, unsummed columns and parameters belong together and are all replaced, because the
    // window is shared and may still hold another table's settings.
    window->setSqlText(finance::moneyLedgerSql());
    window->UnsummedColumns = finance::moneyLedgerUnsummed();
    window->SQLParams =
        finance::moneyLedgerParams(account->name, RzDateTimeEdit1->date(), RzDateTimeEdit2->date());
    ui::bringUp(window);
}

void TMoneyATMForm::FlatButton2Click() {
    if (!context_.hasRight(kAccountRight)) return ui::showMessage(kNoAccountRight);
    const finance::AccountBalance* account = selected();
    if (!account) return ui::showMessage(kNoAccount);
    auto* form = ui::FormRegistry::get<TMoneySetForm>(QStringLiteral("TMoneySetForm"));
    if (!form) return;
    // Takes the opening amount from the row as counted, so no query is needed here.
    form->setAccount(account->name, account->opening);
    ui::bringUp(form);
}

// The correction and the transfer start from the balance the account holds
// now, not that of the period shown: their vouchers change it now.
void TMoneyATMForm::FlatButton6Click() {
    if (!context_.hasRight(kAccountRight)) return ui::showMessage(kNoAccountRight);
    const finance::AccountBalance* account = selected();
    if (!account) return ui::showMessage(kNoAccount);
    auto* form = ui::FormRegistry::get<TMoney_Change_Form>(QStringLiteral("TMoney_Change_Form"));
    if (!form) return;
    try {
        // The balance is read before handOver is entered, so when the reading fails the form
        // receives nothing and is not brought up.
        form->handOver(account->name, finance::accountBalance(context_.ConnStr, account->name));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("资金余额读取失败。")), e.message());
    }
    ui::bringUp(form);
}

void TMoneyATMForm::FlatButton7Click() {
    const finance::AccountBalance* account = selected();
    if (!account) return ui::showMessage(kNoAccount);
    auto* form = ui::FormRegistry::get<TMoneyDiaobo>(QStringLiteral("TMoneyDiaobo"));
    if (!form) return;
    try {
        // Besides the account and its balance, the form gets the list of accounts from the
        // context, which FlatButton1Click keeps current.
        form->handOver(account->name, finance::accountBalance(context_.ConnStr, account->name),
                       context_.lookups.accounts);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("资金余额读取失败。")), e.message());
    }
    ui::bringUp(form);
}

// Lets other windows bring the balances up to date after they have changed them. qobject_cast
// passes a null on as null, so nothing happens when the registry has no such window. Going through
// FlatButton1Click keeps the period on screen.
void TMoneyATMForm::refreshIfOpen() {
    if (auto* window = qobject_cast<TMoneyATMForm*>(ui::FormRegistry::peek(QStringLiteral("TMoneyATMForm"))))
        window->FlatButton1Click();
}
