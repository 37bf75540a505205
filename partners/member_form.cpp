/*
 * Runs the member window: searching and deleting customers, issuing cards, and booking top-ups and
 * point changes. Enter in a code box, or a double click in the list, runs a lookup that fills the
 * boxes of that panel and stores the found code in the code box's tool tip. The booking handlers
 * take the code from that tool tip and the name from the filled box, after lookupIsCurrent has
 * made sure the two belong together. They then validate, ask, write, and run the lookup again to
 * show the new figures. Database errors are caught in each handler and shown as messages.
 */
#include "partners/member_form.h"
#include "partners/partner_add_logic.h"
#include "partners/partner_list_form.h"
#include "partners/member_logic.h"
#include "partners/partner_balance.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/report/report.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/report_templates.h"
#include "shell/report_dialog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>

namespace {

QString todayText() { return os::now().date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// buildLayout must run before the connections, because it creates the controls the handler table
// copies pointers from; before that call the pointers are not set.
TMemberForm::TMemberForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("MemberForm"));
    setWindowTitle(QStringLiteral("会员管理"));
    buildLayout();
    const std::pair<QPushButton*, void (TMemberForm::*)()> handlers[] = {
        {SpeedButton1, &TMemberForm::SpeedButton1Click}, {SpeedButton2, &TMemberForm::SpeedButton2Click},
        {SpeedButton3, &TMemberForm::SpeedButton3Click}, {SpeedButton4, &TMemberForm::SpeedButton4Click},
        {FlatButton1, &TMemberForm::FlatButton1Click},   {FlatButton4, &TMemberForm::FlatButton4Click},
        {Button4, &TMemberForm::Button4Click},           {FlatButton12, &TMemberForm::FlatButton12Click},
        {FlatButton18, &TMemberForm::FlatButton18Click}, {FlatButton2, &TMemberForm::FlatButton2Click},
        {FlatButton3, &TMemberForm::FlatButton3Click},   {RzBitBtn1, &TMemberForm::RzBitBtn1Click},
        {RzBitBtn2, &TMemberForm::RzBitBtn2Click},       {RzBitBtn3, &TMemberForm::RzBitBtn3Click},
        {RzBitBtn4, &TMemberForm::RzBitBtn4Click},
    };
    for (const auto& [b, handler] : handlers) connect(b, &QPushButton::clicked, this, handler);
    // Enter in the search box does the same as the query button.
    connect(Edit1, &QLineEdit::returnPressed, this, &TMemberForm::FlatButton1Click);
    connect(CardCode, &QLineEdit::returnPressed, this, &TMemberForm::CardCodeEnter);
    connect(CardName, &QLineEdit::returnPressed, this, &TMemberForm::CardNameEnter);
    // loadyue and readmember return a bool for lookupIsCurrent; connected to a signal, that result
    // is simply dropped.
    connect(TopCode, &QLineEdit::returnPressed, this, &TMemberForm::loadyue);
    connect(PtsCode, &QLineEdit::returnPressed, this, &TMemberForm::readmember);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TMemberForm::DBGridEh2DblClick);
    // Registered by name so that other windows can find and raise this one through the registry.
    ui::FormRegistry::add(QStringLiteral("TMemberForm"), this);
}

void TMemberForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps such a restore from resetting the birthday, writing another
    // log line and jumping back to the list page.
    if (!event->spontaneous()) FormShow();
}

// Runs each time the program shows the window, not once per lifetime. It brings the list page
// forward but starts no search; rows appear when the operator queries.
void TMemberForm::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    CardBirthday->setDate(os::now().date());
    context_.AddLog(QStringLiteral("查看会员卡管理"));
    SpeedButton1Click();
}

// True means refused, and the message has already been shown, so callers just return. This is the
// reverse of hasRight.
bool TMemberForm::refusedRight(int position, const QString& refusal) {
    if (context_.hasRight(position)) return false;
    ui::showMessage(refusal);
    return true;
}

void TMemberForm::SpeedButton1Click() {
    Pages->setCurrentWidget(ListPanel);
    Edit1->setFocus();
}

void TMemberForm::SpeedButton2Click() {
    if (refusedRight(32, QStringLiteral("您没有权限!"))) return;
    Pages->setCurrentWidget(CardPanel);
    CardCode->setFocus();
}

void TMemberForm::SpeedButton3Click() {
    // Refilled on each click, which also sets the selection back to the first account. With an
    // empty list value(0) gives an empty string, and RzBitBtn1Click then refuses the blank payment
    // method.
    ui::setItems(TopAccount, context_.lookups.accounts, context_.lookups.accounts.value(0));
    Pages->setCurrentWidget(TopUpPanel);
    TopCode->setFocus();
}

void TMemberForm::SpeedButton4Click() { Pages->setCurrentWidget(PointsPanel); }

void TMemberForm::FlatButton1Click() {
    const partners::BoundSql search = partners::memberSearch(Edit1->text());
    ADOQuery1.setConnectionString(context_.ConnStr);
    ADOQuery1.setSql(search.sql);
    // The search text travels as bound values next to the SQL, not as part of it.
    for (auto p = search.params.cbegin(); p != search.params.cend(); ++p) ADOQuery1.bind(p.key(), p.value());
    try {
        ADOQuery1.open();
        DBGridEh2->setQuery(ADOQuery1);
    } catch (const db::DbError& e) {
        // After a failure the grid is emptied too, so rows of an earlier search cannot pass for
        // the result of this one. The handler then carries on, and the count below reads 0.
        ADOQuery1.close();
        DBGridEh2->setRows({}, {});
        ui::showFailure(e.forPerson(QStringLiteral("会员查询失败。")), e.message());
    }
    // Selecting the first row gives the delete, open and double-click handlers a current record
    // straight after a search.
    if (DBGridEh2->recordCount() > 0) DBGridEh2->selectRow(0);
    StatusPanel0->setText(QStringLiteral("客户总数：%1").arg(DBGridEh2->recordCount()));
}

void TMemberForm::FlatButton4Click() {
    if (refusedRight(34, QStringLiteral("您没有权限!"))) return;
    const int record = DBGridEh2->currentRecord();
    if (record < 0) return ui::showMessage(QStringLiteral("没有选中要删除的记录。"));
    if (ui::ask(QStringLiteral("真的要删除所选记录吗？")) != ui::Answer::Yes) return;
    try {
        db::Query q(context_.ConnStr);
        // The row is addressed by its ID rather than by customer code, so other rows carrying the
        // same code would stay.
        q.setSql(QStringLiteral("delete from 客户表 where ID=:id"));
        q.bind(QStringLiteral("id"), DBGridEh2->value(record, QStringLiteral("ID")));
        q.exec();
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("删除失败，记录未删除。")), e.message());
    }
    // Searching again with the same text takes the deleted row out of the grid and brings the
    // count up to date.
    FlatButton1Click();
}

void TMemberForm::Button4Click() { shell::ExportDBGrid(DBGridEh2, QStringLiteral("会员表")); }

void TMemberForm::FlatButton12Click() {
    if (refusedRight(29, QStringLiteral("您没有29号权限!"))) return;
    ui::bringUp(QStringLiteral("TKehu_EXCEL_Form"));
}

void TMemberForm::FlatButton18Click() {
    const int record = DBGridEh2->currentRecord();
    if (record < 0) return ui::showMessage(QStringLiteral("请先查询并选中一个客户。"));
    // The record is opened by the partner list window; when that window is not registered, nothing
    // happens.
    if (auto* list = ui::FormRegistry::get<TKeHuForm>(QStringLiteral("TKeHuForm")))
        list->openRecordOf(DBGridEh2->value(record, QStringLiteral("客户编号")).toString(),
                           DBGridEh2->value(record, QStringLiteral("客户名称")).toString());
}

void TMemberForm::DBGridEh2DblClick() {
    const int record = DBGridEh2->currentRecord();
    if (record < 0) return;
    TopCode->setText(DBGridEh2->value(record, QStringLiteral("客户编号")).toString());
    // Setting the text from code does not emit returnPressed, so the lookup has to be called
    // directly. The page changes whether or not it succeeds.
    loadyue();
    Pages->setCurrentWidget(TopUpPanel);
}

// Gives an early warning only: nothing is blocked or cleared here. FlatButton2Click makes the same
// test again before it saves.
void TMemberForm::CardCodeEnter() {
    try {
        if (partners::partnerCodeExists(context_.ConnStr, CardCode->text()))
            ui::showMessage(QStringLiteral("该客户编号已存在!"));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("客户编号未能检查。")), e.message());
    }
}

void TMemberForm::CardNameEnter() {
    try {
        if (partners::partnerNameExists(context_.ConnStr, CardName->text().trimmed()))
            ui::showMessage(QStringLiteral("该客户名称已存在!"));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("客户名称未能检查。")), e.message());
    }
}

void TMemberForm::FlatButton2Click() {
    const partners::MemberCard card{CardCode->text(),  CardName->text(),     CardContact->text(),
                                    CardPhone->text(), CardNote->text(),     CardOther->text(),
                                    CardDiscount->text(), CardBirthday->date(), CardOpening->text()};
    // The checks that need no database come first; the refusal text is present only when the card
    // is not acceptable.
    if (const auto refused = partners::memberCardRefusal(card)) return ui::showMessage(*refused);
    try {
        // Code and name are tested again because the operator may never have pressed Enter in
        // those boxes. The insert is reached only when neither exists yet.
        if (partners::partnerCodeExists(context_.ConnStr, card.code))
            return ui::showMessage(QStringLiteral("该客户编号已存在!"));
        if (partners::partnerNameExists(context_.ConnStr, card.name.trimmed()))
            return ui::showMessage(QStringLiteral("该客户名称已存在!"));
        partners::issueMemberCard(context_.ConnStr, card, context_.CurUserName);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("发卡失败，会员卡未保存。")), e.message());
    }
    ui::showMessage(QStringLiteral("操作成功!"));
    // Reached only after a successful save, since the failure path returns earlier and leaves the
    // typed card in place for another attempt.
    for (QLineEdit* e : {CardCode, CardContact, CardPhone, CardOther}) e->clear();
    CardOpening->setText(QStringLiteral("0"));
    CardCode->setFocus();
}

void TMemberForm::FlatButton3Click() {
    for (QLineEdit* e : {CardCode, CardName, CardContact, CardPhone, CardNote}) e->clear();
    CardOpening->setText(QStringLiteral("0"));
}

// Looks the typed code up, copies the partner's data into the read-only boxes, then asks for
// balance and points separately. False means that no partner was found or the database failed; the
// message has been shown by then.
bool TMemberForm::loadyue() {
    try {
        const auto member = partners::findPartnerByCode(context_.ConnStr, TopCode->text());
        // An unknown code leaves the boxes and the tool tip as they were. The typed code still
        // differs from the tool tip, so a booking cannot go through with the previous member's
        // name.
        if (!member) {
            ui::showMessage(QStringLiteral("没有该客户编号！"));
            return false;
        }
        TopName->setText(member->name);
        TopContact->setText(member->contact);
        TopPhone->setText(member->phone);
        TopDiscount->setText(member->discount);
        TopPriceType->setText(member->priceType);
        TopNote->setText(member->note);
        // Holds the code as the record has it, not as it was typed. lookupIsCurrent compares with
        // it and RzBitBtn1Click books under it.
        TopCode->setToolTip(member->code);
        const partners::Figure balance = partners::customerBalance(context_.ConnStr, member->code);
        // A missing balance counts as 0 for the voucher's sum, while balanceText decides how the
        // missing figure is displayed.
        topBalance_ = balance ? balance->asNumber() : 0;
        TopBalance->setText(partners::balanceText(balance));
        TopPoints->setText(
            partners::pointsText(partners::customerPoints(context_.ConnStr, member->code), context_.PointsRate));
        return true;
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("客户资料未能读取。")), e.message());
        return false;
    }
}

// The points panel's counterpart of loadyue, with the same contract: the tool tip takes the found
// code, and false means a message was already shown.
bool TMemberForm::readmember() {
    try {
        const auto member = partners::findPartnerByCode(context_.ConnStr, PtsCode->text());
        if (!member) {
            ui::showMessage(QStringLiteral("没有该客户编号！"));
            return false;
        }
        PtsName->setText(member->name);
        PtsContact->setText(member->contact);
        PtsPhone->setText(member->phone);
        PtsCode->setToolTip(member->code);
        PtsPoints->setText(
            partners::pointsText(partners::customerPointsByName(context_.ConnStr, member->name), context_.PointsRate));
        return true;
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("客户资料未能读取。")), e.message());
        return false;
    }
}

// The lookup is passed as a member pointer so that both panels share one test. With code A looked
// up and B typed over it, the texts differ and the lookup runs for B. An empty box would equal an
// empty tool tip and count as current, so callers refuse a blank code first.
bool TMemberForm::lookupIsCurrent(QLineEdit* codeBox, bool (TMemberForm::*lookup)()) {
    // The code may have been typed over without Enter: the name in the boxes
    // then belongs to another member, and the row would carry both.
    if (codeBox->text().trimmed() == codeBox->toolTip()) return true;
    return (this->*lookup)();
}

void TMemberForm::RzBitBtn1Click() {
    if (refusedRight(30, QStringLiteral("您没有30号权限!"))) return;
    if (TopCode->text().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("客户编号不能为空"));
    // Must come before the name and tool tip are read below, because the lookup may replace both.
    if (!lookupIsCurrent(TopCode, &TMemberForm::loadyue)) return;
    if (TopName->text().trimmed().isEmpty())
        return ui::showMessage(QStringLiteral("会员名称不能为空,注意输入客户编号后要按回车键的。"));
    if (TopAccount->currentText().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("付款方式不能为空"));
    // The trimmed text is kept beside the parsed number: the question and the voucher show the
    // amount as typed, while the ledger gets the number.
    const QString amountText = TopAmount->currentText().trimmed();
    // Only the number format is tested, not the sign, so "-100" goes on as a reduction of the
    // balance.
    const auto amount = text::parseNumber(amountText);
    if (!amount)
        return ui::showMessage(
            text::numberRefusal(QStringLiteral("充值金额"), amountText, QStringLiteral("充值金额必须为数字")));
    if (ui::ask(QStringLiteral("本次充值金额为：") + amountText + QStringLiteral("，确认无误吗?")) != ui::Answer::Yes)
        return;
    // Filled by position. The code comes from the tool tip, and the empty braces leave the note
    // blank.
    partners::MemberEntry entry{TopCode->toolTip(),   TopName->text(),           *amount, TopAccount->currentText(), {},
                                context_.CurUserName, context_.DefaultWarehouse, os::now().date()};
    try {
        partners::insertTopUp(context_.ConnStr, entry);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("充值失败，本次充值未保存。")), e.message());
    }
    // Printing has to precede loadyue. topBalance_ still holds the balance from before this
    // top-up, so 50 plus 100 prints 150; after the reload it would already be 150 and print 250.
    if (TopPrint->isChecked()) printVoucher(amountText, *amount);
    ui::showMessage(QStringLiteral("充值操作完毕！"));
    loadyue();
}

void TMemberForm::printVoucher(const QString& amountText, double amount) {
    // A blank setting falls back to the standard voucher name.
    const QString file = context_.MemberTopupFile.trimmed().isEmpty() ? QStringLiteral("会员充值凭证.fr3")
                                                                       : context_.MemberTopupFile;
    const QString folder = QStringLiteral("其他格式");
    report::Report voucher;
    // Only a template the folder holds: the name comes from a settings file.
    if (!shell::templateFiles(folder).contains(file) ||
        !voucher.loadFromFile(os::programPath(QStringLiteral("data/") + folder + u'/' + file)))
        return ui::showMessage(QStringLiteral("充值凭证格式文件不存在：") + file + QStringLiteral("，凭证未打印。"));
    // Keys are the field names a template may use. The amount appears as typed, and the newest
    // balance is worked out here rather than read back from the database.
    const QHash<QString, QVariant> values{
        {QStringLiteral("公司名称"), context_.CompanyName},
        {QStringLiteral("公司电话"), context_.CompanyPhone},
        {QStringLiteral("客户编号"), TopCode->text()},
        {QStringLiteral("客户名称"), TopName->text()},
        {QStringLiteral("联系人"), TopContact->text()},
        {QStringLiteral("充值金额"), amountText},
        {QStringLiteral("当前余额"), TopBalance->text()},
        {QStringLiteral("最新余额"), topBalance_ + amount},
        {QStringLiteral("操作员"), context_.CurUserName},
        {QStringLiteral("日期"), todayText()},
    };
    // The callback holds its own copy of the table, so it does not depend on this local variable.
    // A name that is not in the table yields an empty value.
    voucher.setValueCallback([values](const QString& name) { return values.value(name); });
    voucher.print(true);
}

void TMemberForm::RzBitBtn2Click() {
    // The history is selected by the name in the box, so it follows the last lookup rather than a
    // code typed since.
    const partners::BoundSql history = partners::topUpHistory(TopName->text());
    shell::ReportStatement statement{history.sql, {}};
    for (auto p = history.params.cbegin(); p != history.params.cend(); ++p) statement.params.insert(p.key(), p.value());
    shell::showReport(QStringLiteral("会员充值记录"), statement);
}

void TMemberForm::RzBitBtn3Click() {
    if (refusedRight(30, QStringLiteral("您没有30号权限!"))) return;
    if (PtsCode->text().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("客户编号不能为空"));
    if (!lookupIsCurrent(PtsCode, &TMemberForm::readmember)) return;
    if (PtsName->text().trimmed().isEmpty())
        return ui::showMessage(QStringLiteral("会员名称不能为空,注意输入客户编号后要按回车键的。"));
    // A reason is compulsory here, as it goes into the entry and into the text passed along with
    // it.
    if (PtsNote->text().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("备注说明不能为空"));
    const QString pointsText = PtsAmount->currentText().trimmed();
    const auto points = text::parseNumber(pointsText);
    if (!points)
        return ui::showMessage(
            text::numberRefusal(QStringLiteral("加减积分"), pointsText, QStringLiteral("加减积分必须为数字")));
    if (ui::ask(QStringLiteral("本次积分调整：") + pointsText + QStringLiteral("，确认无误吗?")) != ui::Answer::Yes)
        return;
    // Same field order as for a top-up, but with the payment account left empty and the note
    // filled.
    partners::MemberEntry entry{PtsCode->toolTip(),   PtsName->text(),           *points,         {}, PtsNote->text(),
                                context_.CurUserName, context_.DefaultWarehouse, os::now().date()};
    try {
        partners::insertPointsChange(context_.ConnStr, entry,
                                     QStringLiteral("积分调整，客户编号:") + entry.code +
                                         QStringLiteral("备注说明:") + entry.note);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("积分调整失败，未保存。")), e.message());
    }
    ui::showMessage(QStringLiteral("积分调整完毕!"));
    // Reads the member again so that the panel shows the points after the change.
    readmember();
}

void TMemberForm::RzBitBtn4Click() {
    for (QLineEdit* e : {PtsCode, PtsName, PtsContact, PtsPhone}) e->clear();
    // The tool tip must be emptied with the boxes. Otherwise typing the same code again would
    // match it, lookupIsCurrent would skip the lookup, and the entry would be refused for its
    // empty name.
    PtsCode->setToolTip(QString());
    PtsPoints->setText(QStringLiteral("0"));
    PtsAmount->setEditText(QStringLiteral("0"));
}
