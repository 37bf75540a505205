/*
 * Shows one partner in a dialog and saves changes to its record or password. openFrom copies the
 * list's current row into the boxes, reads balance and points, and brings the window up; the show
 * event then runs FormShow, which fills the drop-down lists around the texts already there. With
 * the window already open no show event comes, so openFrom renews the history lists itself. Saving
 * reads the boxes back through typedRecord and finds the partner by OpenedCode.
 */
#include "partners/partner_record_form.h"
#include "partners/partner_add_logic.h"
#include "partners/partner_list_form.h"
#include "partners/partner_balance.h"
#include "partners/partner_boxes.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/login_logic.h"
#include "shell/lookup_lists.h"
#include <QCloseEvent>
#include <QShowEvent>

using partners::fillKeepingText;

TKehu_EDIT::TKehu_EDIT(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Dialog), context_(context) {
    setObjectName(QStringLiteral("Kehu_EDIT"));
    setWindowTitle(QStringLiteral("查看客户资料"));
    // Comes before the rest because it creates the controls: the widget pointers have no initial
    // value in the class, and the handler table below copies them.
    buildLayout();
    const std::pair<QPushButton*, void (TKehu_EDIT::*)()> handlers[] = {
        {FlatButton6, &TKehu_EDIT::FlatButton6Click},   {FlatButton4, &TKehu_EDIT::FlatButton4Click},
        {FlatButton8, &TKehu_EDIT::FlatButton8Click},   {FlatButton9, &TKehu_EDIT::FlatButton9Click},
        {FlatButton11, &TKehu_EDIT::FlatButton11Click}, {FlatButton2, &TKehu_EDIT::FlatButton2Click},
        {FlatButton5, &TKehu_EDIT::FlatButton5Click},   {FlatButton36, &TKehu_EDIT::FlatButton36Click},
        {FlatButton89, &TKehu_EDIT::FlatButton89Click}, {FlatButton7, &TKehu_EDIT::FlatButton7Click},
        {FlatButton35, &TKehu_EDIT::FlatButton35Click}, {FlatButton13, &TKehu_EDIT::FlatButton13Click},
        {FlatButton14, &TKehu_EDIT::FlatButton14Click}, {FlatButton12, &TKehu_EDIT::FlatButton12Click},
        {FlatButton15, &TKehu_EDIT::FlatButton15Click}, {FlatButton16, &TKehu_EDIT::FlatButton16Click},
        {FlatButton34, &TKehu_EDIT::FlatButton34Click},
    };
    for (const auto& [b, handler] : handlers) connect(b, &QPushButton::clicked, this, handler);
    connect(FlatButton3, &QPushButton::clicked, this, &QWidget::close);
    // Cancelling only hides the panel; the typed passwords are emptied by FlatButton8Click at its
    // next opening.
    connect(FlatButton10, &QPushButton::clicked, RzPanel2, &QWidget::hide);
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TKehu_EDIT::tabChanged);
    connect(FlatEdit6, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (!name.trimmed().isEmpty()) checkNameInUse();
    });
    connect(FlatEdit8, &QLineEdit::textChanged, this, [this] { openingLogArmed_ = true; });
    FlatEdit6->installEventFilter(this);
    FlatEdit8->installEventFilter(this);
    ui::FormRegistry::add(QStringLiteral("TKehu_EDIT"), this);
}

void TKehu_EDIT::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Running FormShow then would throw the user back to the first tab and reset the dates.
    if (!event->spontaneous()) FormShow();
}

void TKehu_EDIT::closeEvent(QCloseEvent* event) {
    closeLists();
    // Disarmed before the window goes, so that the focus change on closing writes no log entry.
    openingLogArmed_ = false;
    QWidget::closeEvent(event);
}

bool TKehu_EDIT::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == FlatEdit6 && !FlatEdit6->text().trimmed().isEmpty()) checkNameInUse();
        // Writes one entry and not one per key: typing 1500 raises several changes that only set
        // the flag, and leaving the box writes the entry and clears it.
        if (watched == FlatEdit8 && openingLogArmed_) {
            context_.AddLog(QStringLiteral("修改客户期初金额，客户名称：") + FlatEdit6->text() +
                            QStringLiteral(",客户编号：") + FlatEdit3->text());
            openingLogArmed_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The boxes must be filled before bringUp, because the show it causes runs FormShow, which keeps
// the texts it finds while it refills the combo boxes.
void TKehu_EDIT::openFrom(TKeHuForm* list) {
    list_ = list;
    const auto field = [list](const char* name) { return list->currentField(name); };
    RzPanel1->setText(QStringLiteral(" ") + field("客户名称"));
    OpenedCode = field("客户编号");
    FlatEdit3->setText(OpenedCode);
    FlatEdit6->setText(field("客户名称"));
    FlatComboBox8->setEditText(field("客户类型"));
    const QString priceType = field("价格类型");
    FlatComboBox7->setEditText(priceType.isEmpty() ? context_.DanjiaCaption : priceType);
    FlatComboBox4->setEditText(field("客户区域"));
    FlatComboBox1->setEditText(field("客户地址"));
    FlatEdit7->setText(field("联系人"));
    FlatEdit5->setText(field("客户传真"));
    FlatComboBox2->setText(field("联系方式"));
    RzNumericEdit1->setText(field("客户邮箱"));
    FlatEdit2->setText(field("QQ号码"));
    FlatEdit4->setText(field("MSN号码"));
    DBNumberEditEh2->setText(field("会员折扣"));
    FlatComboBox6->setEditText(field("客户备注"));
    FlatComboBox5->setEditText(field("兴趣爱好"));
    // Cuts the time off a stored date: 1990-05-01 00:00:00 becomes 1990-05-01.
    RzDateTimeEdit1->setText(field("客户生日").left(10));
    FlatComboBox3->setEditText(field("消费品牌"));
    DBNumberEditEh1->setText(field("其它资料"));
    FlatDBMemo1->setPlainText(field("客户简介"));
    FlatEdit8->setText(field("期初余额"));
    FlatEdit9->setText(field("期初积分"));
    StoredDigest = field("客户密码");
    Label9->setText(StoredDigest.isEmpty() ? QStringLiteral("无密码") : QStringLiteral("有密码"));
    if (FlatEdit8->text().isEmpty()) FlatEdit8->setText(QStringLiteral("0"));
    if (FlatEdit9->text().isEmpty()) FlatEdit9->setText(QStringLiteral("0"));
    FlatEdit10->setText(field("助记码"));
    FlatComboBox9->setEditText(field("业务员"));
    FlatEdit12->setText(field("录入员"));
    // The reads share one try, so a failure at the balance also skips the duplicate check and the
    // points. The record still opens after the message.
    try {
        FlatEdit1->setText(partners::balanceText(partners::customerBalance(context_.ConnStr, OpenedCode)));
        const QStringList sameCode = db::Query::firstColumn(
            context_.ConnStr, QStringLiteral("select 客户编号 from 客户表 where 客户编号=:code"),
            {{QStringLiteral("code"), OpenedCode}});
        // Balance and points are looked up by code, so partners with the same code cannot be told
        // apart there. This only warns, and the code can be changed in the record that opens.
        if (sameCode.size() > 1)
            ui::showMessage(QStringLiteral("客户资料里面有多个一样的客户编号，会导致客户余额或者积分错误，请修改客户编号，客户编号：") +
                            OpenedCode + QStringLiteral("' "));
        FlatEdit11->setText(
            partners::pointsText(partners::customerPoints(context_.ConnStr, OpenedCode), context_.PointsRate));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("往来余额或积分未能读取。")), e.message());
    }
    if (isVisible()) {
        // A record opened while showing replaces its lists too.
        closeLists();
        // Called directly, since the tab stays the same and currentChanged would not fire.
        tabChanged(RzPageControl1->currentIndex());
    }
    ui::bringUp(this);
}

void TKehu_EDIT::FormShow() {
    RzPageControl1->setCurrentIndex(0);
    const QDate today = os::now().date();
    // The ranges run from the first of the month to tomorrow, which keeps today inside: on 15
    // March, 1 to 16 March. The service date below starts 90 days ahead, on 13 June for the same
    // day.
    RzDateTimeEdit2->setDate(QDate(today.year(), today.month(), 1));
    RzDateTimeEdit4->setDate(QDate(today.year(), today.month(), 1));
    RzDateTimeEdit3->setDate(today.addDays(1));
    RzDateTimeEdit5->setDate(today.addDays(1));
    cxDateEdit1->setDate(today.addDays(90));
    FlatComboBox13->setEditText(context_.CurUserName);
    // Read before clear() empties the box and put back after addItems, which selects the first
    // caption. Otherwise the partner would show, and save, that caption as its price type.
    const QString price = FlatComboBox7->currentText();
    FlatComboBox7->clear();
    FlatComboBox7->addItems({context_.DanjiaCaption, context_.PifajiaCaption, context_.HuiyuanjiaCaption});
    FlatComboBox7->setEditText(price);
    try {
        fillKeepingText(FlatComboBox3, shell::dropdownValues(context_.ConnStr, QStringLiteral("品牌")));
        fillKeepingText(FlatComboBox8, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户类型")));
        fillKeepingText(FlatComboBox1, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户地址")));
        fillKeepingText(FlatComboBox4, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户区域")));
        fillKeepingText(FlatComboBox6, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户备注")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
    // The staff list is already in memory, so it stands outside the try and is filled even when
    // the reads above failed.
    fillKeepingText(FlatComboBox9, context_.lookups.staff);
    // Without right 30 the opening balance is shown but cannot be typed over. The two password
    // methods ask for the same right.
    FlatEdit8->setEnabled(context_.hasRight(30));
}

// Runs while the user types, so a failure goes to the debug log and leaves Label15 as it was; a
// message box at each key would get in the way of typing.
void TKehu_EDIT::checkNameInUse() {
    try {
        Label15->setVisible(partners::partnerNameExists(context_.ConnStr, FlatEdit6->text()));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("partner name check failed: ") + e.message());
    }
}

// The values go in by position, in the field order of PartnerRecord and not that of the window.
// All are text, so the compiler would not notice two that were exchanged.
partners::PartnerRecord TKehu_EDIT::typedRecord() const {
    return {FlatEdit3->text(),          FlatEdit6->text(),          FlatComboBox8->currentText(),
            FlatComboBox4->currentText(), FlatComboBox1->currentText(), FlatEdit7->text(),
            FlatComboBox2->text(),      RzNumericEdit1->text(),     FlatEdit5->text(),
            FlatComboBox6->currentText(), DBNumberEditEh2->text(),    DBNumberEditEh1->text(),
            FlatComboBox5->currentText(), RzDateTimeEdit1->text(),    FlatComboBox3->currentText(),
            FlatEdit2->text(),          FlatEdit4->text(),          FlatDBMemo1->toPlainText(),
            FlatComboBox7->currentText(), FlatEdit10->text(),         FlatEdit9->text(),
            FlatComboBox9->currentText(), FlatEdit8->text()};
}

void TKehu_EDIT::FlatButton6Click() {
    const partners::PartnerRecord r = typedRecord();
    if (const auto refused = partners::recordRefusal(r)) return ui::showMessage(*refused);
    try {
        // A new code or name reaches every document of the partner: years of them take seconds.
        ui::BusyProgress busy(QStringLiteral("正在保存客户资料：") + r.name.trimmed(), 0, context_.ConnStr);
        // OpenedCode finds the stored partner, while r carries the code as typed, which may be
        // new. A refusal or an error returns before the log entry and close(), so the window keeps
        // what was typed.
        if (const auto refused = partners::savePartnerRecord(context_.ConnStr, OpenedCode, r))
            return ui::showMessage(*refused);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("保存失败，客户资料和单据都没有改变。")), e.message());
    }
    context_.AddLog(QStringLiteral("修改客户资料，客户名称：") + r.name.trimmed());
    ui::showMessage(QStringLiteral("操作成功！"));
    close();
}

// Changes the boxes only; nothing is stored until FlatButton6Click. Code, name, type, price type,
// birthday, mnemonic and salesperson stay as they are.
void TKehu_EDIT::FlatButton4Click() {
    for (QLineEdit* e : {FlatEdit7, FlatEdit5, FlatComboBox2, RzNumericEdit1, FlatEdit2, FlatEdit4, DBNumberEditEh1})
        e->clear();
    for (QComboBox* c : {FlatComboBox1, FlatComboBox4, FlatComboBox6, FlatComboBox5, FlatComboBox3})
        c->setEditText(QString());
    FlatDBMemo1->clear();
    DBNumberEditEh2->setText(QStringLiteral("1"));
    FlatEdit8->setText(QStringLiteral("0"));
    FlatEdit9->setText(QStringLiteral("0"));
}

void TKehu_EDIT::FlatButton8Click() {
    for (QLineEdit* e : {FlatEdit13, Edit2, FlatEdit14}) e->clear();
    RzPanel2->show();
}

// The old password is checked by comparing its digest with the one openFrom read, and a partner
// without a password skips that step. The question comes last, once the input has passed.
void TKehu_EDIT::FlatButton9Click() {
    if (!context_.hasRight(30)) return ui::showMessage(QStringLiteral("您没有权限!"));
    if (!StoredDigest.isEmpty() && shell::passwordDigest(FlatEdit13->text()) != StoredDigest)
        return ui::showMessage(QStringLiteral("原密码不对！，请重新输入。"));
    if (Edit2->text() != FlatEdit14->text()) return ui::showMessage(QStringLiteral("两个新密码不一样！，请重新输入。"));
    const QString name = FlatEdit6->text();
    if (ui::ask(QStringLiteral("确定更改客户密码吗:") + name) != ui::Answer::Yes) return;
    try {
        // Zero changed rows means that no partner has OpenedCode any more, for example after a
        // deletion elsewhere. Without this test the method would report success.
        if (partners::setPartnerPassword(context_.ConnStr, OpenedCode, Edit2->text()) == 0)
            return ui::showMessage(QStringLiteral("该客户资料已不存在，密码未修改。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("密码未能修改。")), e.message());
    }
    context_.AddLog(QStringLiteral("修改客户密码，客户名称：") + name);
    ui::showMessage(QStringLiteral("修改成功。"));
    RzPanel2->hide();
    close();
}

// Does not ask for the old password, so it also serves when that is forgotten. Cancelling the
// input ends it without a message.
void TKehu_EDIT::FlatButton11Click() {
    if (!context_.hasRight(30)) return ui::showMessage(QStringLiteral("您没有30权限!"));
    const QString name = FlatEdit6->text();
    const auto password = ui::Dialogs::current().inputText(
        QStringLiteral("重置密码"), QStringLiteral("请输入[") + name + QStringLiteral("]的新密码："),
        partners::partnerDefaultPassword());
    if (!password) return;
    if (ui::ask(QStringLiteral("确认将[") + name + QStringLiteral("]的密码重置为[") + *password +
                QStringLiteral("]吗？")) != ui::Answer::Yes)
        return;
    try {
        if (partners::setPartnerPassword(context_.ConnStr, OpenedCode, *password) == 0)
            return ui::showMessage(QStringLiteral("该客户资料已不存在，密码未重置。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("密码未能重置。")), e.message());
    }
    context_.AddLog(QStringLiteral("重置客户密码，客户名称：") + name);
    ui::showMessage(QStringLiteral("操作完毕!"));
}

// The list does the stepping, -1 for back and 1 for forward. Until openFrom has run, list_ is null
// and the button does nothing.
void TKehu_EDIT::FlatButton2Click() {
    if (list_) list_->openNeighbour(-1);
}

void TKehu_EDIT::FlatButton5Click() {
    if (list_) list_->openNeighbour(1);
}
