/*
 * Runs the dialog that enters a new partner, from filling its boxes to saving them. Each show by
 * the program calls FormShow, which proposes a code and loads the lists. While the name is typed,
 * its search code follows and a label warns when the name is taken. Saving goes through the
 * checks, the code lookup and the insert in partner_add_logic, then either hands the partner to a
 * sales document and closes, or clears the boxes and prepares them again. The flag nameCheckArmed_
 * decides whether a change of name may query the database.
 */
#include "partners/partner_add_form.h"
#include "partners/partner_add_logic.h"
#include "partners/partner_boxes.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/document_numbers.h"
#include "shell/lookup_lists.h"
#include "partners/partner_entries.h"
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using partners::fillKeepingText;

namespace {

// A list box shows the first value of its dropdown list, then offers them all.
void fillWithFirst(QComboBox* box, const QStringList& values) {
    // Clearing drops the old items, and the text is set last so that it wins over whatever adding
    // items selected. For an empty list value(0) gives an empty text, where indexing would go out
    // of range.
    box->clear();
    box->addItems(values);
    box->setEditText(values.value(0));
}

}  // namespace

TKehu_ADD::TKehu_ADD(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Dialog), context_(context) {
    setObjectName(QStringLiteral("Kehu_ADD"));
    setWindowTitle(QStringLiteral("新增往来单位"));
    // Must come before everything below: it creates the controls that the connections, the event
    // filter and the size hint depend on.
    buildLayout();
    setFixedSize(sizeHint());
    connect(FlatButton6, &QPushButton::clicked, this, &TKehu_ADD::FlatButton6Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TKehu_ADD::FlatButton4Click);
    connect(FlatButton3, &QPushButton::clicked, this, &QWidget::close);
    connect(FlatButton5, &QPushButton::clicked, this, &TKehu_ADD::FlatButton5Click);
    // Every change of the name, typed or emptied for the next partner.
    connect(FlatEdit6, &QLineEdit::textChanged, this, &TKehu_ADD::FlatEdit6KeyUp);
    // A write from the program emits textChanged as well, which is why the flag is tested. An
    // empty name is not looked up.
    connect(FlatEdit6, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (nameCheckArmed_ && !name.trimmed().isEmpty()) checkNameInUse();
    });
    FlatEdit6->installEventFilter(this);
    ui::FormRegistry::add(QStringLiteral("TKehu_ADD"), this);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Running FormShow for those would replace the code and the defaults in a half-filled
// dialog.
void TKehu_ADD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TKehu_ADD::closeEvent(QCloseEvent* event) {
    // Names written into the box from outside must not run the check.
    nameCheckArmed_ = false;
    // FormShow does not touch these two boxes, so they are put back to zero here for the next
    // opening.
    FlatEdit8->setText(QStringLiteral("0"));
    FlatEdit9->setText(QStringLiteral("0"));
    QWidget::closeEvent(event);
}

void TKehu_ADD::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event is sent on losing activation as well as on gaining it; isActiveWindow keeps only
    // the gain. Focusing the name box also arms the name check through eventFilter.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FlatEdit6->setFocus();
}

// The check is armed when the name box gets the focus and run once more when it loses it. Events
// are only watched: they go on to the base class, so the box still handles them itself.
bool TKehu_ADD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FlatEdit6) {
        if (event->type() == QEvent::FocusIn) nameCheckArmed_ = true;
        if (event->type() == QEvent::FocusOut && nameCheckArmed_) checkNameInUse();
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on every show and again after a save that leaves the dialog open. The code and the lists
// have separate try blocks, so a failure to number the partner does not keep the lists from
// loading. The first list that fails skips the ones after it.
void TKehu_ADD::FormShow() {
    PageControl1->setCurrentIndex(0);
    DBNumberEditEh2->setText(context_.MemberDiscount);
    RzDateTimeEdit1->setDate(os::now().date());
    try {
        const shell::Numbering numbering =
            shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo);
        // Only a proposal: the user can type over it, and saving looks the code up again. If
        // numbering fails, the box keeps its former text.
        FlatEdit3->setText(shell::GetNewBianhao(numbering, QStringLiteral("客户表"), QStringLiteral("ID"),
                                                QStringLiteral("客户编号"), context_.CustCodeDigits));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法取得新的单位编号。")), e.message());
    }
    FlatComboBox7->clear();
    FlatComboBox7->addItems({context_.DanjiaCaption, context_.PifajiaCaption, context_.HuiyuanjiaCaption});
    // The default price type; the member case further down may replace it, so it has to be set
    // first.
    FlatComboBox7->setCurrentText(context_.DanjiaCaption);
    try {
        fillKeepingText(FlatComboBox3, shell::dropdownValues(context_.ConnStr, QStringLiteral("品牌")));
        fillKeepingText(FlatComboBox5, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户兴趣爱好")));
        fillWithFirst(FlatComboBox8, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户类型")));
        // Reads the type that the line above has just filled in. When the first type in the list
        // is 会员, the price type moves from the default to the member price.
        if (FlatComboBox8->currentText() == QStringLiteral("会员"))
            FlatComboBox7->setCurrentText(context_.HuiyuanjiaCaption);
        fillWithFirst(FlatComboBox1, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户地址")));
        fillWithFirst(FlatComboBox4, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户区域")));
        fillWithFirst(FlatComboBox6, shell::dropdownValues(context_.ConnStr, QStringLiteral("客户备注")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
    // This list comes from memory rather than a query, so it is filled even when the lists above
    // failed.
    fillKeepingText(FlatComboBox9, context_.lookups.staff);
}

// The search code follows the name: a name too short for one has none,
// never the previous partner's.
void TKehu_ADD::FlatEdit6KeyUp() {
    FlatEdit10->setText(partners::typedNameMnemonic(FlatEdit6->text()).value_or(QString()));
}

// A warning only: saving refuses a used code but not a used name. It can run at every keystroke,
// so a database error goes to the debug log instead of opening a dialog each time, and the label
// stays as it was.
void TKehu_ADD::checkNameInUse() {
    try {
        Label8->setVisible(partners::partnerNameExists(context_.ConnStr, FlatEdit6->text()));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("partner name check failed: ") + e.message());
    }
}

void TKehu_ADD::FlatButton6Click() {
    // Filled by position: the boxes must stay in the order of NewPartner's fields. Nearly all of
    // them are texts, so a swap would compile and put values in the wrong columns.
    const partners::NewPartner p{
        FlatEdit3->text(), FlatEdit6->text(), FlatComboBox8->currentText(), FlatComboBox4->currentText(),
        FlatComboBox1->currentText(), FlatEdit7->text(), FlatComboBox2->text(), RzNumericEdit1->text(),
        FlatEdit5->text(), FlatComboBox6->currentText(), DBNumberEditEh2->text(), DBNumberEditEh1->text(),
        FlatComboBox5->currentText(), RzDateTimeEdit1->date(), FlatComboBox3->currentText(), FlatEdit2->text(),
        FlatEdit4->text(), FlatDBMemo1->toPlainText(), FlatComboBox7->currentText(), FlatEdit10->text(),
        FlatEdit8->text(), FlatEdit9->text(), FlatComboBox9->currentText()};
    // Comes before any database call, so an incomplete form costs no query.
    if (const auto refused = partners::newPartnerRefusal(p)) return ui::showMessage(*refused);
    try {
        if (partners::partnerCodeExists(context_.ConnStr, p.code))
            return ui::showMessage(QStringLiteral("该客户编号已经存在，请更改。"));
        partners::insertPartner(context_.ConnStr, p, context_.CurUserName, os::now().date());
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("保存失败，往来单位未保存。")), e.message());
    }
    ui::showMessage(QStringLiteral("操作成功！"));
    // The handover reads the boxes again, so it must come before they are cleared.
    if (handOverToSalesDocument()) {
        close();
        return;
    }
    // Clearing first matters: FormShow then puts back the first list values and the configured
    // discount over the blanks and the plain 1 left by the clearing.
    FlatButton4Click();
    FormShow();
    // The code stays as saved until the next is proposed: nothing typed is
    // left unsaved.
    ui::forgetTyping(this);
}

// The open sales document takes the new partner as its customer, with no
// balance or points yet; its own discount rule then runs over its lines.
bool TKehu_ADD::handOverToSalesDocument() {
    // A program without sales documents has nothing to hand over to: the
    // dialog stays for the next partner without a word.
    if (!partners::takeNewCustomer.offered()) return false;
    // Code and name are trimmed just as insertPartner stores them, so the document refers to the
    // saved row. The result decides whether the dialog closes.
    return partners::takeNewCustomer({.code = FlatEdit3->text().trimmed(),
                                      .name = FlatEdit6->text().trimmed(),
                                      .address = FlatComboBox1->currentText(),
                                      .phone = FlatComboBox2->text(),
                                      .contact = FlatEdit7->text(),
                                      .priceType = FlatComboBox7->currentText(),
                                      .discount = DBNumberEditEh2->text()});
}

// The type is set last because showing the dialog runs FormShow, which writes the first type of
// the list into this box.
void TKehu_ADD::openForType(const QString& type) {
    ui::bringUp(this);
    FlatComboBox8->setEditText(type);
}

// Code, type, price type, birthday and salesperson are left alone. Emptying a filled name also
// empties the search code, through the textChanged connection.
void TKehu_ADD::FlatButton4Click() {
    for (QLineEdit* e : {FlatEdit6, FlatEdit7, FlatEdit5, FlatComboBox2, RzNumericEdit1, FlatEdit2, FlatEdit4,
                         DBNumberEditEh1})
        e->clear();
    for (QComboBox* c : {FlatComboBox1, FlatComboBox4, FlatComboBox6, FlatComboBox5, FlatComboBox3})
        c->setEditText(QString());
    FlatDBMemo1->clear();
    DBNumberEditEh2->setText(QStringLiteral("1"));
    // Zero rather than blank, because newPartnerRefusal turns down an empty opening balance or
    // opening points.
    FlatEdit8->setText(QStringLiteral("0"));
    FlatEdit9->setText(QStringLiteral("0"));
}

void TKehu_ADD::FlatButton5Click() {
    if (!context_.hasRight(29)) return ui::showMessage(QStringLiteral("您没有29号权限!"));
    // When no import window is registered, the click does nothing.
    if (QWidget* import = ui::FormRegistry::find(QStringLiteral("TKehu_EXCEL_Form"))) ui::bringUp(import);
}
