/*
 * Keeps an amount as a number beside a line edit. Each text change goes through read(), the end of
 * editing or a caller's command through accept(); both store a readable amount with take(), which
 * runs onChange if it differs. beforeTyping_ holds the amount a refusal falls back to.
 */
#include "platform/ui/amount_box.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <utility>

namespace ui {

AmountBox::AmountBox(QLineEdit* box, QString name, Format format, Blank blank, QString blankRefusal)
    : QObject(box),
      box_(box),
      name_(std::move(name)),
      format_(std::move(format)),
      blank_(blank),
      blankRefusal_(std::move(blankRefusal)) {
    if (const auto shown = text::parseShownAmount(box_->text())) value_ = *shown;
    beforeTyping_ = value_;
    connect(box_, &QLineEdit::textChanged, this, &AmountBox::read);
    connect(box_, &QLineEdit::editingFinished, this, &AmountBox::accept);
    box_->installEventFilter(this);
}

void AmountBox::take(double amount) {
    const bool changed = amount != value_;
    value_ = amount;
    if (changed && onChange) onChange();
}

bool AmountBox::blank(const QString& text) { return QString(text).remove(u'￥').trimmed().isEmpty(); }

void AmountBox::read(const QString& text) {
    if (showing_) return;
    const auto amount = blank(text) && blank_ == Blank::IsZero ? std::optional<double>(0) : text::parseShownAmount(text);
    if (!amount) return;
    take(*amount);
    // Written while nobody types there (another window handing a document
    // over): the amount stands as if set.
    if (!box_->hasFocus()) beforeTyping_ = value_;
}

void AmountBox::show() {
    const QString shown = format_(value_);
    if (box_->text() == shown) return;
    // setText emits textChanged at once, and read() must ignore it: with a two-decimal format,
    // 2.675 shown as "2.68" would otherwise become the amount 2.68.
    showing_ = true;
    box_->setText(shown);
    showing_ = false;
}

void AmountBox::setValue(double amount) {
    // onChange runs in here, before the box is rewritten; the lines below use value_, so an amount
    // that onChange sets itself is the one shown.
    take(money::currency(amount));
    beforeTyping_ = value_;
    show();
}

void AmountBox::setValueQuietly(double amount) {
    value_ = money::currency(amount);
    beforeTyping_ = value_;
    show();
}

bool AmountBox::accept() {
    const QString typed = box_->text();
    if (blank(typed) && blank_ != Blank::Refused) {
        if (blank_ == Blank::IsZero) take(0);
        beforeTyping_ = value_;
        show();
        return true;
    }
    if (const auto amount = text::parseShownAmount(typed)) {
        take(*amount);
        beforeTyping_ = value_;
        return true;
    }
    // The message box takes the focus, which may end the editing again:
    // that second end is the same refusal, said once.
    if (refusing_) return false;
    // read() has already stored every readable step: typing "12a" over 5 left 12 here, and this
    // puts 5 back before the message opens.
    take(beforeTyping_);
    const QScopedValueRollback refusing(refusing_, true);
    // The dereference holds because amountRefusal is empty only for text parseShownAmount reads,
    // and that case returned above.
    ui::showMessage(*text::amountRefusal(name_, typed, blank_ == Blank::Refused ? blankRefusal_ : QString()));
    return false;
}

bool AmountBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::FocusIn) beforeTyping_ = value_;
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
