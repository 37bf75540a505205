/*
 * Runs the settlement window from choosing a partner to storing the payment. Showing the window or
 * picking a partner loads the unpaid documents into MemTable1, reads the balance and spreads the
 * amount owed over the rows. Later edits of the rows flow back: a short timer sums the shares into
 * the payment total. The commit posts any open edit, takes its own snapshot of the rows, questions
 * whatever does not add up and hands the snapshot to commitSettlement. While it runs, committing_
 * holds back the re-sum and the drawing of a new payment number, so the total and the number stay
 * as confirmed.
 */
#include "partners/settlement_form.h"
#include "partners/account_records.h"
#include "partners/partner_balance.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include "shell/grid_helpers.h"
#include "shell/keyword_search.h"
#include "shell/lookup_lists.h"
#include "shell/report_templates.h"
#include "shell/reserved_number.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <utility>

namespace partners {

namespace {

const QString kMarker = QStringLiteral("付款金额");
const QString kDateColumn = QStringLiteral("付款日期");

// Sets a flag for as long as it lives.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    // Lowers the flag on each way out of the scope, early returns included. It sets false rather
    // than the earlier value, so two guards on the same flag must not be nested.
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

}  // namespace

SettlementForm::SettlementForm(shell::AppContext& context, const SettlementTexts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), texts_(texts) {
    // Has to come first: the reserved number, the amount box and the connections below are all
    // given widgets or actions that are only pointers until the layout exists.
    buildLayout();
    // A payment keeps the number it was shown with when its date changes;
    // coming back to the window draws again.
    number_ = new shell::ReservedNumber(context_, RzEdit1, RzDateTimeEdit3,
                                        {texts_.ledger->ledgerTable, kMarker, kDateColumn},
                                        shell::ReservedNumber::DateLeft::KeepsNumber);
    paymentBox_ = new ui::AmountBox(
        RzNumericEdit2, QStringLiteral("付款金额"),
        [prefix = texts_.moneyPrefix](double amount) { return prefix + money::formatCurrency(amount); },
        ui::AmountBox::Blank::IsZero);
    resumTimer_ = new QTimer(this);
    resumTimer_->setObjectName(QStringLiteral("Timer1"));
    resumTimer_->setSingleShot(true);
    // Starting a running timer begins its wait again, so the many changes one allocation makes to
    // the rows end in a single sum, 50 ms after the last of them.
    resumTimer_->setInterval(50);
    balloonTimer_ = new QTimer(this);
    balloonTimer_->setSingleShot(true);
    balloonTimer_->setInterval(300);
    connectHandlers();
}

bool SettlementForm::startBatchSettlement(const QString& caption, const QString& title) {
    setWindowTitle(caption);
    // The empty name is what counts here: FormShow loads documents only when Label12 holds a name,
    // so a window opened this way starts with no partner loaded.
    showPartner(title, QStringLiteral("0"), QString());
    return true;
}

// The title above the window, the partner's code and name (the name is also
// the search keyword). The window loads the partner when shown.
void SettlementForm::showPartner(const QString& title, const QString& code, const QString& name) {
    Panel1->setText(title);
    Label15->setText(code);
    Label12->setText(name);
}

void SettlementForm::connectHandlers() {
    connect(resumTimer_, &QTimer::timeout, this, &SettlementForm::Timer1Timer);
    // The name is tested when the timer fires, not when it starts, so a partner filled in during
    // the 300 ms keeps the hint away.
    connect(balloonTimer_, &QTimer::timeout, this, [this] {
        if (Label12->text().trimmed().isEmpty() && !context_.NoHoverHelp)
            shell::showBalloon(Label12, texts_.balloon);
    });
    connect(FlatButton1, &QPushButton::clicked, this, &SettlementForm::FlatButton1Click);
    connect(AllocateButton, &QPushButton::clicked, this, &SettlementForm::allocateClick);
    connect(CommitButton, &QPushButton::clicked, this, &SettlementForm::commitClick);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(FlatButton2, &QPushButton::clicked, this, &SettlementForm::FlatButton2Click);
    connect(Label12Button, &QPushButton::clicked, this, &SettlementForm::searchPartner);
    connect(Label12, &QLineEdit::returnPressed, this, &SettlementForm::searchPartner);
    connect(RzNumericEdit2, &QLineEdit::returnPressed, this, &SettlementForm::totalReturnPressed);
    // toggleRow works on the table's current row, so the table has to be moved to the clicked row
    // first.
    connect(DBGridEh5, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        MemTable1->moveTo(index.row());
        rowDoubleClicked();
    });
    connect(DBGridEh5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ListMenu->popup(DBGridEh5->viewport()->mapToGlobal(at)); });
    // Keeps the table's current row on the one selected in the grid; a row that is already current
    // is not moved to again. A view gets a new selection model with each setModel, so a model set
    // after this point would leave the connection on the old one.
    connect(DBGridEh5->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != MemTable1->recNo()) MemTable1->moveTo(current.row());
            });
    // An amount typed in the list is summed into the payment total.
    connect(MemTable1, &QAbstractItemModel::dataChanged, this, [this] { scheduleResum(); });
    connect(SearchGrid, &QAbstractItemView::doubleClicked, this, &SettlementForm::choosePartner);
    connect(ViewDocumentAction, &QAction::triggered, this, [this] { openSelectedDocument(); });
    connect(PayAllAction, &QAction::triggered, this, &SettlementForm::PayAllClick);
    connect(DiscountAction, &QAction::triggered, this, &SettlementForm::DiscountClick);
    connect(ExportListAction, &QAction::triggered, this, &SettlementForm::ExportListClick);
    RzNumericEdit2->installEventFilter(this);
    Label12->installEventFilter(this);
}

bool SettlementForm::granted(int position) const { return context_.hasRight(position); }

void SettlementForm::addLog(const QString& text) const {
    context_.AddLog(text);
}

void SettlementForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow then would reset the dates and the payment total in the middle
    // of the work.
    if (!event->spontaneous()) FormShow();
}

void SettlementForm::closeEvent(QCloseEvent* event) {
    FormClose();
    shell::closeBalloon();
    event->accept();
}

// Coming back from one of the window's own questions is no new activation:
// the number reserved stays the one the commit claims.
void SettlementForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // Noted on losing the focus, because by the time the window is active again the dialog
        // that took it may already be gone.
        leftForDialog_ = committing_ || QApplication::activeModalWidget() != nullptr;
        return;
    }
    // The exchange stands first so that the note is used up even while committing_ is set;
    // otherwise it would suppress a later, real activation too.
    if (std::exchange(leftForDialog_, false) || committing_) return;
    FormActivate();
}

bool SettlementForm::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == RzNumericEdit2) {
        if (type == QEvent::FocusIn) Label9->show();
        if (type == QEvent::FocusOut) Label9->hide();
        if (type == QEvent::MouseButtonDblClick) totalDoubleClicked();
    } else if (watched == DBGridEh5) {
        // Focus alone marks the list as touched, even if no amount is changed. With listMarker
        // set, the commit then keeps the single row's share instead of allocating it again.
        if (type == QEvent::FocusIn) listTouched_ = true;
        // An amount still being edited is stored as soon as the list loses the focus.
        if (type == QEvent::FocusOut && MemTable1->state() != ui::MemTable::State::Browse) MemTable1->post();
    } else if (watched == Label12 && type == QEvent::FocusIn) {
        shell::closeBalloon();
    } else if (watched == SearchGrid && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choosePartner();
            return true;
        }
    }
    // The cases above that do not return end here, so the widget still receives its event; only
    // Enter in the search grid is swallowed.
    return QWidget::eventFilter(watched, event);
}

void SettlementForm::FormShow() {
    RzNumericEdit2->setEnabled(true);
    const QDate today = os::now().date();
    // The dates are set before the load further down, since FlatButton1Click reads its range from
    // these two boxes.
    cxDateEdit1->setDate(texts_.rangeStart);
    cxDateEdit2->setDate(today);
    RzDateTimeEdit3->setDate(today);
    ComboBox1->clear();
    ComboBox1->addItems(shell::templateFiles(texts_.templateFolder));
    // findText gives -1 when the remembered template is not among the files, which leaves the box
    // with no selection.
    ComboBox1->setCurrentIndex(ComboBox1->findText(context_.*texts_.templateFile));
    setPaymentTotal(0);
    addLog(windowTitle());
    ui::setItems(FlatComboBox6, context_.lookups.accounts, context_.lookups.accounts.value(0));
    try {
        // Refilling the list would lose the remark already in the box, so it is kept aside and put
        // back.
        const QString remark = FlatDBEdit1->currentText();
        FlatDBEdit1->clear();
        FlatDBEdit1->addItems(shell::dropdownValues(context_.ConnStr, texts_.remarkList));
        FlatDBEdit1->setEditText(remark);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("备注列表未能读取。")), e.message());
    }
    Views->setCurrentIndex(0);
    FlatButton2->setText(QStringLiteral("查看付款记录"));
    if (!Label12->text().isEmpty()) FlatButton1Click();
    number_->reserve();
    balloonTimer_->start();
}

void SettlementForm::openForPartner(const SettlementPartner& partner) {
    if (!partner.title.isEmpty()) setWindowTitle(partner.title);
    // The labels are filled before the window is brought up because FormShow reads the name and
    // code from them to load the documents.
    showPartner(QStringLiteral(" ") + partner.name, partner.code, partner.name);
    ui::bringUp(this);
}

void SettlementForm::FormActivate() {
    number_->reserve();
    shell::closeBalloon();
}

void SettlementForm::FormClose() {
    listTouched_ = false;
    resumTimer_->stop();
    closeAccountRecords();
    MemTable1->emptyTable();
    search_.close();
    number_->release();
    // An emptied name makes the next showing start without a load unless a partner is set again
    // first.
    Label12->clear();
    if (texts_.listMarker) FlatDBEdit1->setEditText(QString());
}

void SettlementForm::searchPartner() {
    SearchKehu->show();
    const QString keyword = Label12->text().trimmed();
    search_.setConnectionString(context_.ConnStr);
    // Without a keyword the list is limited by partner type. With one, every type is searched, so
    // a supplier window can also find customers and the other way round.
    if (keyword.isEmpty()) {
        search_.setSql(texts_.supplierSearch
                           ? QStringLiteral("SELECT * FROM 客户表 where 客户类型='供应商' order by 客户编号, ID")
                           : QStringLiteral("SELECT * FROM 客户表 where 客户类型<>'供应商' order by 客户编号, ID"));
    } else {
        // Both lists name the same seven columns in a different order; joined with "or" they find
        // the same rows.
        static const char* const supplierColumns[] = {"客户名称", "客户编号", "联系人", "助记码",
                                                      "联系方式", "客户地址", "客户备注"};
        static const char* const customerColumns[] = {"客户名称", "客户编号", "联系人", "联系方式",
                                                      "助记码", "客户地址", "客户备注"};
        QStringList conditions;
        for (const char* column : texts_.supplierSearch ? supplierColumns : customerColumns)
            conditions << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("k"));
        search_.setSql(QStringLiteral("SELECT * FROM 客户表 where (") + conditions.join(QStringLiteral(" or ")) +
                       QStringLiteral(") order by 客户编号, ID"));
        search_.bind(QStringLiteral("k"), shell::likeLiteral(keyword));
    }
    try {
        search_.open();
    } catch (const db::DbError& e) {
        // Clears the rows of the previous search, so none of them can be chosen as if it answered
        // this one.
        SearchGrid->setRows({}, {});
        return ui::showFailure(e.forPerson(QStringLiteral("查询往来单位失败。")), e.message());
    }
    SearchGrid->setQuery(search_);
    // With the focus in the grid, Enter reaches eventFilter and chooses the current row.
    if (SearchGrid->recordCount() > 0) SearchGrid->setFocus();
}

void SettlementForm::choosePartner() {
    const int record = SearchGrid->currentRecord();
    if (record < 0) return;
    Label12->setText(SearchGrid->value(record, QStringLiteral("客户名称")).toString());
    Label15->setText(SearchGrid->value(record, QStringLiteral("客户编号")).toString());
    FlatButton1Click();
    SearchKehu->hide();
}

// Reads the balance, proposes the amount owed as the payment and allocates it. Debt is a negative
// balance: -350 makes owed() 350, which becomes the payment total. A partner not found shows "00"
// and proposes 0. A failed read returns earlier and leaves the total alone; both cases set
// partnerMissing_, which makes the commit refuse.
void SettlementForm::loadBalance() {
    const QString code = Label15->text();
    const bool supplier = texts_.supplierSearch;
    Figure balance;
    // Dropped before the read, so that a failure cannot leave the previous partner's balance
    // behind for owed().
    balance_.reset();
    try {
        balance = supplier ? supplierBalance(context_.ConnStr, code) : customerBalance(context_.ConnStr, code);
    } catch (const db::DbError& e) {
        Label7->clear();
        partnerMissing_ = true;
        return ui::showFailure(e.forPerson(QStringLiteral("往来余额未能读取。")), e.message());
    }
    partnerMissing_ = !balance;
    if (!balance) {
        Label7->setText(QStringLiteral("00"));
        ui::showMessage(texts_.missingPartner);
    } else {
        balance_ = toUnits(balance->asNumber());
        Label7->setText(balance->asString());
    }
    setPaymentTotal(owed());
    allocateClick();
}

// Replaces the whole working copy, so ticks and amounts entered by hand are lost. Other steps call
// it to refresh after the database has changed.
void SettlementForm::FlatButton1Click() {
    PayFooter->setText(QStringLiteral("本次支付：0"));
    listTouched_ = false;
    resumTimer_->stop();
    try {
        loadUnpaid(context_.ConnStr, *texts_.ledger, Label15->text(), cxDateEdit1->date(), cxDateEdit2->date(),
                   *MemTable1);
    } catch (const db::DbError& e) {
        // Rows of an earlier partner must not stay listed beside the code now shown, or they could
        // be committed under it.
        MemTable1->emptyTable();
        return ui::showFailure(e.forPerson(QStringLiteral("未清款单据未能读取。")), e.message());
    }
    if (!Label12->text().isEmpty()) loadBalance();
    // Reaches the single document also when loadBalance was skipped for an empty name or returned
    // early on a failed read.
    if (MemTable1->recordCount() == 1) allocateClick();
}

void SettlementForm::allocateClick() {
    if (!paymentBox_->accept() || MemTable1->isEmpty()) return;
    // The open edit is stored first, so that the allocation works on the table with no row half
    // edited.
    if (MemTable1->state() != ui::MemTable::State::Browse) MemTable1->post();
    allocate(*MemTable1, texts_.ledger->payField, paymentTotal(), owed());
    scheduleResum();
}

void SettlementForm::totalReturnPressed() {
    allocateClick();
    commitClick();
}

void SettlementForm::totalDoubleClicked() {
    setPaymentTotal(owed());
    allocateClick();
}

void SettlementForm::rowDoubleClicked() {
    if (MemTable1->isEmpty()) return;
    toggleRow(*MemTable1, texts_.ledger->payField);
    scheduleResum();
}

void SettlementForm::PayAllClick() {
    if (MemTable1->isEmpty()) return;
    payAll(*MemTable1, texts_.ledger->payField);
    scheduleResum();
}

void SettlementForm::scheduleResum() {
    // During a commit the rows can change through its own allocation; a sum scheduled by that
    // would overwrite the total being confirmed.
    if (!committing_) resumTimer_->start();
}

void SettlementForm::Timer1Timer() {
    // The commit works on the payment total as it found it.
    if (committing_ || MemTable1->isEmpty()) return;
    Units sum = 0;
    // An empty share stops the sum and leaves the payment total as it was; a blank is not counted
    // as 0.
    if (!paySum(settlementRows(*MemTable1, texts_.ledger->payField), sum))
        return ui::showMessage(QStringLiteral("本次支付不能为空，请改为0"));
    PayFooter->setText(QStringLiteral("本次支付：") + money::formatCurrency(fromUnits(sum)));
    setPaymentTotal(sum);
}

void SettlementForm::commitClick() {
    // A waiting re-sum would replace the typed total with the sum of the shares. If 1000 was typed
    // and the shares come to 800, the commit must still see 1000 to announce the 200 left over.
    resumTimer_->stop();
    const Raised guard(committing_);
    commit();
}

// Returns false when a check or an answer stopped the settlement. True only means that writeCommit
// ran, not that the payment was stored.
bool SettlementForm::commit() {
    if (MemTable1->state() != ui::MemTable::State::Browse) MemTable1->post();
    const QString& payField = texts_.ledger->payField;
    std::vector<SettlementRow> rows = settlementRows(*MemTable1, payField);
    Units shares = 0;
    if (!paySum(rows, shares)) {
        ui::showMessage(QStringLiteral("本次支付不能为空，请改为0"));
        return false;
    }
    PayFooter->setText(QStringLiteral("本次支付：") + money::formatCurrency(fromUnits(shares)));
    // A payment to a partner that is gone would be owed to nobody.
    if (partnerMissing_ || Label15->text().trimmed().isEmpty()) {
        ui::showMessage(texts_.missingPartner);
        return false;
    }
    // A balance that was not read compares unequal to 0 here; that case has already been refused
    // above through partnerMissing_.
    if (balance_ == Units(0)) {
        ui::showMessage(rows.empty() ? texts_.nothingOwed : texts_.zeroBalance);
        return false;
    }
    if (!paymentBox_->accept()) return false;
    const Units amount = paymentTotal();
    if (amount != shares && !rows.empty()) {
        // A single document follows the typed total: with 500 outstanding and 300 typed, its share
        // becomes 300, a part payment. If the list was touched in a window with listMarker, the
        // share entered there stands and the total is compared with it instead.
        if (rows.size() == 1 && !(texts_.listMarker && listTouched_)) {
            allocate(*MemTable1, payField, amount, owed());
            // rows is a snapshot, so it has to be read again after the allocation changed the
            // table.
            rows = settlementRows(*MemTable1, payField);
            paySum(rows, shares);
            PayFooter->setText(QStringLiteral("本次支付：") + money::formatCurrency(fromUnits(shares)));
        }
        // Less paid than the shares would pay documents with money not received.
        if (amount < shares) {
            // With shares of 300 and 200 and a total of 450, the total is raised to 500 and the
            // commit stops, so the person confirms the new amount with another press. A total of
            // 600 only brings a notice and goes on, with 100 beyond the shares.
            setPaymentTotal(shares);
            ui::showMessage(QStringLiteral("付款总额小于本次支付的合计，已改为") +
                            money::formatCurrency(fromUnits(shares)) + QStringLiteral("，请核对后再按确定。"));
            return false;
        }
        if (amount > shares) ui::showMessage(QStringLiteral("提示：付款总额过多，将会预存到客户往来余额里面。"));
    }
    // A ticked document is marked cleared whatever its share is. One with 500 outstanding and a
    // share of 480 would lose the remaining 20, hence the question.
    const QStringList unevenly = clearedWithoutFullPay(rows);
    if (!unevenly.isEmpty() &&
        ui::ask(QStringLiteral("注意：单号 ") + unevenly.join(QStringLiteral("、")) +
                QStringLiteral(" 的本次支付不等于欠款余额，确定后仍会改为已清款，确认无误吗?")) != ui::Answer::Yes)
        return false;
    if (ui::ask(QStringLiteral("本次付款金额为：") + RzNumericEdit2->text() + texts_.questionTail) != ui::Answer::Yes)
        return false;
    writeCommit(rows, amount);
    return true;
}

void SettlementForm::writeCommit(const std::vector<SettlementRow>& rows, Units amount) {
    // The values follow the field order of SettlementEntry. Seven strings stand in a row, so
    // swapping two of them would still compile and store them in the wrong columns.
    SettlementEntry entry{RzEdit1->text(),
                          Label12->text(),
                          Label15->text(),
                          FlatComboBox6->currentText(),
                          FlatDBEdit1->currentText(),
                          context_.CurUserName,
                          context_.DefaultWarehouse,
                          RzDateTimeEdit3->date(),
                          amount};
    CommitOutcome outcome;
    try {
        outcome = commitSettlement(context_.ConnStr, *texts_.ledger, rows, entry);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("结帐失败，没有保存任何记录。")), e.message());
    }
    if (outcome.kind == CommitOutcome::NumberTaken) {
        // The window stays open with its rows, and the person has to confirm again; nothing is
        // retried by itself.
        number_->redrawTaken();
        return;
    }
    if (outcome.kind == CommitOutcome::DocumentGone)
        return ui::showMessage(QStringLiteral("单据") + outcome.document +
                               QStringLiteral("已不存在，结帐没有保存，请重新查询未清款。"));
    if (outcome.kind == CommitOutcome::PaidChanged) {
        ui::showMessage(QStringLiteral("单据") + outcome.document +
                        QStringLiteral("的已付金额已被其他操作改变，结帐没有保存。未清款单据将重新读取，请核对后再结帐。"));
        // The rows still hold the old paid amounts, so committing them again would be refused the
        // same way. Reloading fetches the current ones and allocates afresh.
        FlatButton1Click();
        return;
    }
    // Logged only here, after the transaction went through, so the log names no settlement that
    // was turned down.
    for (const QString& log : outcome.logs) addLog(log);
    ui::showMessage(QStringLiteral("结帐操作完毕！"));
    setPaymentTotal(0);
    close();
}

bool SettlementForm::currentDocument(QString& number) {
    if (MemTable1->isEmpty()) return false;
    if (MemTable1->state() != ui::MemTable::State::Browse) MemTable1->post();
    number = MemTable1->text(QStringLiteral("单号"));
    return true;
}

void SettlementForm::DiscountClick() {
    if (!granted(texts_.discountRight)) return ui::showMessage(texts_.discountRefusal);
    QString number;
    if (!currentDocument(number)) return;
    const auto typed = ui::Dialogs::current().inputText(QStringLiteral("请输入新的优惠金额"),
                                                        QStringLiteral("请输入新的优惠金额") + QString(9, u' '), {});
    // Cancelling and leaving the box blank both end without a change; a discount is removed by
    // typing 0.
    if (!typed || typed->trimmed().isEmpty()) return;
    const auto discount = text::parseNumber(*typed);
    if (!discount) return ui::showMessage(QStringLiteral("请输入数字。"));
    try {
        if (!changeDocumentDiscount(context_.ConnStr, *texts_.ledger, number, *discount))
            return ui::showMessage(QStringLiteral("单据") + number + QStringLiteral("已不存在。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("修改优惠金额失败，没有保存。")), e.message());
    }
    addLog(texts_.discountLog + number);
    ui::showMessage(QStringLiteral("修改[优惠金额]保存成功，按确定自动刷新。"));
    // The discount is part of each document's total, so the list is read again. This also discards
    // shares entered by hand and allocates the amount owed anew.
    FlatButton1Click();
}

void SettlementForm::PreviewClick() {
    report::Report report;
    ui::GridModel rows;
    if (const QString refused = prepareStatementReport(report, rows); !refused.isEmpty())
        return ui::showMessage(refused);
    report.showPreview(this);
}

void SettlementForm::ExportListClick() { shell::ExportDBGrid(DBGridEh5, windowTitle()); }

void SettlementForm::FlatButton2Click() {
    // Page 0 of Views is the document list and any other page counts as the records, so the same
    // button leads there and back.
    if (!accountRecordsShown()) return showAccountRecords();
    Views->setCurrentIndex(0);
    FlatButton2->setText(QStringLiteral("查看付款记录"));
}

}  // namespace partners
