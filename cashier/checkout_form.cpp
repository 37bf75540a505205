/*
 * Shows the sale's totals, hands the typed payment and discount to the sale, and on OK decides
 * whether the sale may go on to its commit. openFor stores a pointer to the sale in sale_, and the
 * typing and button handlers that need it do nothing while it is null. OK first reads the payment,
 * then works out the password step: either the password panel opens and OK ends there, or
 * commitRequested is emitted. A right password closes the panel and runs OK again from its start.
 */
#include "cashier/checkout_form.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/type_over.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The label's resting text, put back after the results "密码错误" or "密码正确" have replaced it.
const QString kPasswordPrompt = QStringLiteral("提示：客户有预存余额，请输入客户密码");

QLineEdit* amountBox(QWidget* parent, const char* name, bool readOnly, int pointSize) {
    auto* box = ui::named(new QLineEdit(parent), name);
    box->setReadOnly(readOnly);
    box->setAlignment(Qt::AlignRight);
    QFont font = box->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    box->setFont(font);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return ui::named(new QPushButton(caption, parent), name);
}

// What may be typed into the payment box: digits and the decimal point.
bool paymentCharacter(const QString& typed) {
    // Judges a single character only, so a second point passes here too; reading the text as a
    // whole is left to cashier::typePayment.
    return typed.size() == 1 && (typed[0].isDigit() || typed[0] == u'.');
}

}  // namespace

TShowPrice::TShowPrice(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ShowPrice"));
    setWindowTitle(QStringLiteral("请确认"));
    RzEdit2 = amountBox(this, "RzEdit2", true, 14);
    RzEdit1 = amountBox(this, "RzEdit1", true, 28);
    FlatEdit25 = amountBox(this, "FlatEdit25", false, 14);
    kehuEdit1 = amountBox(this, "kehuEdit1", false, 28);
    FlatEdit27 = amountBox(this, "FlatEdit27", true, 28);
    auto* amounts = new QFormLayout;
    amounts->addRow(QStringLiteral("原价总额："), RzEdit2);
    amounts->addRow(QStringLiteral("本次总额："), RzEdit1);
    amounts->addRow(QStringLiteral("优惠金额："), FlatEdit25);
    amounts->addRow(QStringLiteral("客户支付："), kehuEdit1);
    amounts->addRow(QStringLiteral("应找金额："), FlatEdit27);

    RzPanel2 = ui::named(new QFrame(this), "RzPanel2");
    RzPanel2->setFrameShape(QFrame::StyledPanel);
    Label1 = ui::named(new QLabel(kPasswordPrompt, RzPanel2), "Label1");
    Edit2 = ui::named(new QLineEdit(RzPanel2), "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    RzBitBtn3 = button(RzPanel2, "RzBitBtn3", QStringLiteral("确认密码"));
    RzBitBtn4 = button(RzPanel2, "RzBitBtn4", QStringLiteral("取消"));
    auto* password = new QHBoxLayout;
    password->addWidget(new QLabel(QStringLiteral("密 码："), RzPanel2));
    password->addWidget(Edit2);
    password->addWidget(RzBitBtn3);
    password->addWidget(RzBitBtn4);
    auto* panel = new QVBoxLayout(RzPanel2);
    panel->addWidget(Label1);
    panel->addLayout(password);
    // Hidden explicitly, the panel stays hidden when the window is shown, and the layout gives it
    // no room.
    RzPanel2->hide();

    RzBitBtn2 = button(this, "RzBitBtn2", QStringLiteral("确定(Enter)"));
    RzBitBtn1 = button(this, "RzBitBtn1", QStringLiteral("取消(Esc)"));
    // Enter belongs to the boxes here; with auto-default off it does not press a button that
    // happens to hold the focus.
    for (QPushButton* b : {RzBitBtn2, RzBitBtn1, RzBitBtn3, RzBitBtn4}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn2);
    buttons->addWidget(RzBitBtn1);
    StatusBar1 = ui::named(
        new QLabel(QStringLiteral("提示：请在输入框按回车键确认，按上下键换焦点。按ESC键关闭本窗口。"), this),
        "StatusBar1");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(amounts);
    layout->addWidget(RzPanel2);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    connect(RzBitBtn2, &QPushButton::clicked, this, &TShowPrice::RzBitBtn2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TShowPrice::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TShowPrice::RzBitBtn4Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TShowPrice::RzBitBtn3Click);
    // textEdited comes from the operator's edits and not from setText, so showAmounts can fill
    // this box without starting discountEdited.
    connect(FlatEdit25, &QLineEdit::textEdited, this, &TShowPrice::discountEdited);
    // The payment is read once more when the discount box is left, so that the change follows the
    // final discount.
    connect(FlatEdit25, &QLineEdit::editingFinished, this, &TShowPrice::paymentTyped);
    for (QLineEdit* box : {kehuEdit1, FlatEdit25}) box->installEventFilter(this);
    ui::FormRegistry::add(QStringLiteral("TShowPrice"), this);
}

void TShowPrice::openFor(cashier::SaleList& sale, bool discountAllowed) {
    // Only the address is kept, so the sale has to live as long as this window may use it.
    sale_ = &sale;
    password_ = cashier::passwordFor(sale.customer(), password_);
    // Must come before showAmounts, which reads the payment back from the sale: with a total of 80
    // the payment box opens at 80.
    sale.setPaid(sale.totals().total);
    FlatEdit25->setReadOnly(!discountAllowed);
    FlatEdit25->setEnabled(discountAllowed);
    showAmounts();
    hidePasswordPanel();
    // show() alone would leave a minimized window minimized. The activation below then brings the
    // focus to the payment box through changeEvent.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TShowPrice::resetPassword() {
    password_ = {};
    hidePasswordPanel();
}

// Needs sale_ to be set. The change is written as a plain "0" because openFor, its caller, has
// just made the payment equal to the total.
void TShowPrice::showAmounts() {
    const cashier::SaleTotals totals = sale_->totals();
    RzEdit2->setText(money::formatCurrency(totals.lineSum));
    RzEdit1->setText(money::formatCurrency(totals.total));
    FlatEdit25->setText(money::formatCurrency(totals.discountAmount));
    kehuEdit1->setText(money::formatCurrency(totals.paid));
    FlatEdit27->setText(QStringLiteral("0"));
}

// Runs on key releases in the payment box and when the discount box is left. If typePayment gives
// no change, the last one shown stays.
void TShowPrice::paymentTyped() {
    if (!sale_) return;
    if (const std::optional<QString> change = cashier::typePayment(*sale_, kehuEdit1->text()))
        FlatEdit27->setText(*change);
}

// Refreshes the total, change and payment, but not the discount box itself: setText there would
// replace the text and move the cursor while the operator types.
void TShowPrice::discountEdited() {
    if (!sale_) return;
    const std::optional<QString> change = cashier::typeDiscount(*sale_, FlatEdit25->text());
    if (!change) return;
    const cashier::SaleTotals totals = sale_->totals();
    RzEdit1->setText(money::formatCurrency(totals.total));
    FlatEdit27->setText(*change);
    kehuEdit1->setText(money::formatCurrency(totals.paid));
}

// For opening, cancelling and resetting. After a right password closePasswordPanel is used
// instead, so the label's result is not overwritten at once.
void TShowPrice::hidePasswordPanel() {
    Label1->setText(kPasswordPrompt);
    Edit2->clear();
    closePasswordPanel();
}

// The panel made the window taller as it showed; hidden, it gives that room
// back, or the checkout kept a blank band under its amounts for the rest of
// the day.
void TShowPrice::closePasswordPanel() {
    RzPanel2->hide();
    // The layout would otherwise be recalculated only later, and sizeHint could still count the
    // hidden panel. The width stays as the operator has it.
    if (QLayout* l = layout()) l->activate();
    resize(width(), sizeHint().height());
}

void TShowPrice::RzBitBtn2Click() {
    if (committing_ || !sale_) return;
    // The sale goes on with the payment as typed, or not at all.
    if (kehuEdit1->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("客户支付不能为空!"));
        return;
    }
    // Read again here, because Enter acts on its key press while paymentTyped waits for a release,
    // and text pasted with the mouse brings no key release at all.
    if (!cashier::typePayment(*sale_, kehuEdit1->text())) {
        ui::showMessage(text::writtenNumberRefusal(QStringLiteral("客户支付"), kehuEdit1->text(),
                                                   QStringLiteral("客户支付只能为数字!")));
        return;
    }
    // The cashier window is not blocked, so the password state is matched again to the customer
    // the sale has now.
    password_ = cashier::passwordFor(sale_->customer(), password_);
    // OK ends here with the panel open; RzBitBtn3Click calls it again once the password is right.
    if (cashier::checkoutStep(*sale_, password_) == cashier::CheckoutStep::AskPassword) {
        RzPanel2->show();
        ui::focusToTypeOver(Edit2);
        return;
    }
    if (password_.state == cashier::PasswordState::Correct) Label1->setText(kPasswordPrompt);
    // Directly connected slots run inside the emit, dialogs included, so another OK arriving
    // meanwhile returns at the first line of this method.
    committing_ = true;
    emit commitRequested();
    committing_ = false;
}

// Checks the typed text against the digest of the sale's customer. When wrong, the panel stays
// open for another try; when right, password_ carries the result into the repeated OK, which reads
// the payment again as well.
void TShowPrice::RzBitBtn3Click() {
    if (!sale_) return;
    if (!cashier::givePassword(password_, sale_->customer().passwordDigest, Edit2->text())) {
        Label1->setText(QStringLiteral("密码错误"));
        ui::focusToTypeOver(Edit2);
        return;
    }
    Label1->setText(QStringLiteral("密码正确"));
    Edit2->clear();
    closePasswordPanel();
    RzBitBtn2Click();
}

// Gives up only the password entry; the checkout stays open with its amounts.
void TShowPrice::RzBitBtn4Click() { hidePasswordPanel(); }

// Sees the keys of the payment and discount boxes before they do; returning true keeps a key from
// the box. In the payment box "5" passes and "a" is dropped, while Backspace passes because its
// text is not printable.
bool TShowPrice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == kehuEdit1) {
            if (key->key() == Qt::Key_Up) {
                ui::focusToTypeOver(FlatEdit25);
                return true;
            }
            // Key_Return is the main keyboard's key, Key_Enter the number pad's.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                RzBitBtn2Click();
                return true;
            }
            // Only digits and the point are typed; editing keys act as always.
            if (!key->text().isEmpty() && key->text()[0].isPrint() && !paymentCharacter(key->text())) return true;
        } else if (watched == FlatEdit25 &&
                   (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ui::focusToTypeOver(kehuEdit1);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == kehuEdit1) {
        // On release the box already holds the typed character. On the press of the last 0 of 100
        // it would still read 10.
        paymentTyped();
    }
    return QWidget::eventFilter(watched, event);
}

// A plain QWidget does not close on Escape as a QDialog does. The line edits leave the key
// unhandled, so it reaches this window.
void TShowPrice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Where the cashier looks: over the cashier window, never off the screen
// (the title bar and the totals at its top stay in sight). The window
// system frames this window as it frames the cashier window, whose frame
// is known already.
void TShowPrice::placeOver(const QWidget* window) {
    // Without an explicit size yet, size() would not be what the layout asks for, and the centring
    // below would be off.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // The frame's thickness on each side: with the inner left edge at 108 and the outer at 100,
    // the left margin is 8.
    const QMargins frameMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                                outer.bottom() - inner.bottom());
    QRect frame(QPoint(), size());
    frame.moveCenter(inner.center());
    frame = frame.marginsAdded(frameMargins);
    if (const QScreen* screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        // Right and bottom are limited first, so that left and top win when the window is larger
        // than the screen. A frame 1200 wide on a screen from 0 to 1023 first gets its left edge
        // at -176, then is moved back to 0.
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    // For a top-level window move() places the frame's corner, hence the margins added above.
    move(frame.topLeft());
}

// Each time the window becomes active the payment is ready to be typed over, unless the open
// password panel needs the focus. ActivationChange also comes on deactivation, which
// isActiveWindow sorts out.
void TShowPrice::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !RzPanel2->isVisible())
        ui::focusToTypeOver(kehuEdit1);
}
