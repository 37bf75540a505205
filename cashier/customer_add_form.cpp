/*
 * Lets the cashier enter a new customer and saves it to the database. Showing the window runs
 * FormShow, which proposes a code and fills the lists from setup_, so setSetup has to be called
 * before the window is shown. While typing, the name yields a mnemonic, and leaving either type
 * box can set the other. Saving gathers the boxes into a partners::NewPartner, passes it through
 * newCustomerRefusal and only then to saveNewCustomer; a refusal or a database failure leaves
 * everything typed in place.
 */
#include "cashier/customer_add_form.h"
#include "cashier/customer_logic.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "shell/lookup_lists.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cashier {
namespace {

// The pair that priceTypeExit and typeExit keep together: either one chosen sets the other.
const QString kMemberType = QStringLiteral("会员");
const QString kMemberPrice = QStringLiteral("会员价");

// Editable, so a value that is not on the list can be entered; NoInsert keeps such text from being
// added to the list on Enter.
QComboBox* listBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// A field and the note beside it.
QWidget* withNote(QWidget* field, const QString& note) {
    // Made without a parent: the form layout that receives the row adopts it, and the row's own
    // layout adopts the field and the label.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(new QLabel(note));
    return row;
}

}  // namespace

// Builds the controls only. What depends on the setup or the database waits for FormShow, since
// setup_ is still empty here.
TKessup_KehuADD::TKessup_KehuADD(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Kessup_KehuADD"));
    setWindowTitle(QStringLiteral("新建客户资料"));
    PageControl1 = new QTabWidget(this);
    auto* basic = new QWidget;
    auto* more = new QWidget;
    PageControl1->addTab(basic, QStringLiteral("基本信息"));
    PageControl1->addTab(more, QStringLiteral("附加资料"));

    codeEdit = new QLineEdit;
    nameEdit = new QLineEdit;
    nameEdit->installEventFilter(this);
    priceTypeBox = listBox(this);
    typeBox = listBox(this);
    regionBox = listBox(this);
    addressBox = listBox(this);
    contactEdit = new QLineEdit;
    phoneEdit = new QLineEdit;
    faxEdit = new QLineEdit;
    emailEdit = new QLineEdit;
    qqEdit = new QLineEdit;
    msnEdit = new QLineEdit;
    mnemonicEdit = new QLineEdit;
    noteBox = listBox(this);
    discountEdit = new QLineEdit;
    // Not typed by the cashier: FormShow fills it from the setup, and clearing the form sets it to
    // 1.
    discountEdit->setReadOnly(true);
    auto* form = new QFormLayout(basic);
    form->addRow(QStringLiteral("客户编号："), codeEdit);
    form->addRow(QStringLiteral("客户名称："), nameEdit);
    form->addRow(QStringLiteral("价格类型："), priceTypeBox);
    form->addRow(QStringLiteral("客户类型："), typeBox);
    form->addRow(QStringLiteral("客户区域："), regionBox);
    form->addRow(QStringLiteral("客户地址："), addressBox);
    form->addRow(QStringLiteral("联系人："), contactEdit);
    form->addRow(QStringLiteral("联系方式："), withNote(phoneEdit, QStringLiteral("手机电话都填写在这里")));
    form->addRow(QStringLiteral("客户传真："), faxEdit);
    form->addRow(QStringLiteral("客户邮箱："), emailEdit);
    form->addRow(QStringLiteral("QQ号码："), qqEdit);
    form->addRow(QStringLiteral("MSN号码："), msnEdit);
    form->addRow(QStringLiteral("助记码："), mnemonicEdit);
    form->addRow(QStringLiteral("客户备注："), noteBox);
    form->addRow(QStringLiteral("会员折扣："), withNote(discountEdit, QStringLiteral("1为不打折")));

    hobbyEdit = new QLineEdit;
    birthdayEdit = new QDateEdit;
    birthdayEdit->setCalendarPopup(true);
    birthdayEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    brandBox = listBox(this);
    otherEdit = new QLineEdit;
    introMemo = new QPlainTextEdit(QStringLiteral("暂无"));
    auto* extra = new QFormLayout(more);
    extra->addRow(QStringLiteral("兴趣爱好："), hobbyEdit);
    extra->addRow(QStringLiteral("客户生日："), birthdayEdit);
    extra->addRow(QStringLiteral("消费品牌："), brandBox);
    extra->addRow(QStringLiteral("其它资料："), otherEdit);
    extra->addRow(introMemo);

    FlatButton3 = new QPushButton(QStringLiteral("清  空"), this);
    FlatButton1 = new QPushButton(QStringLiteral("确定保存"), this);
    FlatButton2 = new QPushButton(QStringLiteral("关  闭"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {FlatButton3, FlatButton1, FlatButton2}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("提示：客户类型为【会员】的话。将可以在会员管理里面看到。"), this));

    connect(FlatButton1, &QPushButton::clicked, this, &TKessup_KehuADD::FlatButton1Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TKessup_KehuADD::FlatButton3Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);
    // An editable combo box takes the focus on behalf of its inner line edit, so the FocusOut that
    // eventFilter waits for arrives at the box itself.
    priceTypeBox->installEventFilter(this);
    typeBox->installEventFilter(this);
}

void TKessup_KehuADD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing. Filling
    // the form then would overwrite entries in progress.
    if (!event->spontaneous()) FormShow();
}

void TKessup_KehuADD::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The code is already proposed, so the typing starts at the name.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) nameEdit->setFocus();
}

// Only listens: the events go on to their controls. The name is read on key release, when the box
// already holds the typed character.
bool TKessup_KehuADD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit && event->type() == QEvent::KeyRelease) nameTyped();
    if (event->type() == QEvent::FocusOut) {
        if (watched == priceTypeBox) priceTypeExit();
        else if (watched == typeBox) typeExit();
    }
    return QWidget::eventFilter(watched, event);
}

// Fills a box with one lookup list in sorted order. With showFirst the text shown is the first
// value as stored, not as sorted: a list stored as B, A drops down as A, B but shows B. An empty
// list gives an empty text.
void TKessup_KehuADD::fillList(QComboBox* box, const QString& list, bool showFirst) {
    QStringList values = shell::dropdownValues(setup_.connStr, list);
    // Has to be taken before the sort; value(0) returns an empty string for an empty list, where
    // at(0) would be out of range.
    const QString first = values.value(0);
    values.sort();
    box->clear();
    box->addItems(values);
    box->setEditText(showFirst ? first : QString());
}

// Runs each time the program shows the window. Boxes not set here, such as the name and the phone,
// keep what they held.
void TKessup_KehuADD::FormShow() {
    PageControl1->setCurrentIndex(0);
    discountEdit->setText(setup_.memberDiscount);
    birthdayEdit->setDate(os::now().date());
    priceTypeBox->clear();
    // The captions come from the setup, as each shop may name its prices; the first one is the
    // default.
    priceTypeBox->addItems({setup_.danjiaCaption, setup_.pifajiaCaption, setup_.huiyuanjiaCaption});
    priceTypeBox->setEditText(setup_.danjiaCaption);
    // The first failing read ends the rest, so the lists after it are not refilled. The failure is
    // told once and the window stays open.
    try {
        codeEdit->setText(nextCustomerCode(setup_.connStr, setup_.codeDigits));
        fillList(brandBox, QStringLiteral("品牌"), false);
        fillList(typeBox, QStringLiteral("客户类型"), true);
        fillList(addressBox, QStringLiteral("客户地址"), true);
        fillList(regionBox, QStringLiteral("客户区域"), true);
        fillList(noteBox, QStringLiteral("客户备注"), true);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("客户资料未能读取。")), e.message());
    }
}

// When no mnemonic comes back, the box keeps its present text.
void TKessup_KehuADD::nameTyped() {
    if (const auto mnemonic = partners::typedNameMnemonic(nameEdit->text())) mnemonicEdit->setText(*mnemonic);
}

// These two compare and write the literal texts, whatever the shop calls its
// member price.
void TKessup_KehuADD::priceTypeExit() {
    // setEditText moves no focus, so this does not set off typeExit in turn. The link works one
    // way: choosing another price later does not take the member type back.
    if (priceTypeBox->currentText() == kMemberPrice) typeBox->setEditText(kMemberType);
}

void TKessup_KehuADD::typeExit() {
    if (typeBox->currentText() == kMemberType) priceTypeBox->setEditText(kMemberPrice);
}

// Copies the boxes unchanged; blank, length and duplicate checks are left to newCustomerRefusal.
// The checks and the save share one try, so a database failure in either ends here with the boxes
// still filled.
void TKessup_KehuADD::FlatButton1Click() {
    partners::NewPartner p;
    p.code = codeEdit->text();
    p.name = nameEdit->text();
    p.priceType = priceTypeBox->currentText();
    p.type = typeBox->currentText();
    p.region = regionBox->currentText();
    p.address = addressBox->currentText();
    p.contact = contactEdit->text();
    p.phone = phoneEdit->text();
    p.fax = faxEdit->text();
    p.email = emailEdit->text();
    p.qq = qqEdit->text();
    p.msn = msnEdit->text();
    p.mnemonic = mnemonicEdit->text();
    p.note = noteBox->currentText();
    p.discount = discountEdit->text();
    p.hobby = hobbyEdit->text();
    p.birthday = birthdayEdit->date();
    p.brand = brandBox->currentText();
    p.bankAccount = otherEdit->text();  // 其它资料
    p.intro = introMemo->toPlainText();
    try {
        if (const auto refusal = newCustomerRefusal(setup_.connStr, p)) {
            ui::showMessage(refusal->message);
            // The refusal names a box only for the code and the name; for other texts the message
            // alone has to say which one is meant.
            if (refusal->box == u"code") codeEdit->setFocus();
            else if (refusal->box == u"name") nameEdit->setFocus();
            return;
        }
        saveNewCustomer(setup_.connStr, p, setup_.operatorName, os::now().date());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("客户资料未能保存。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作成功！"));
    // Emptied for the next customer only after the save has gone through.
    FlatButton3Click();
    // The code stays as saved: nothing typed is left unsaved.
    ui::forgetTyping(this);
}

// Does not empty everything: the code, both type boxes and the birthday, for example, stay as they
// are.
void TKessup_KehuADD::FlatButton3Click() {
    for (QLineEdit* e : {nameEdit, contactEdit, phoneEdit, faxEdit, emailEdit, qqEdit, msnEdit, hobbyEdit, otherEdit})
        e->clear();
    for (QComboBox* b : {addressBox, regionBox, noteBox}) b->setEditText(QString());
    introMemo->clear();
    // 1 means no discount, as the note beside the box says. The discount from the setup returns
    // when FormShow next runs.
    discountEdit->setText(QStringLiteral("1"));
}

}  // namespace cashier
