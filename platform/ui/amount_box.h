#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

namespace ui {

// A box where a person types an amount (a payment, a discount, a freight).
// The window keeps the amount here as a number and the box only shows it,
// so nothing reads an amount back from a shown text. Whatever writes the
// box (the person, or another window handing a document over) is read as
// it changes: a number becomes the amount, anything else leaves the amount
// as it was. When the person leaves the box, or a command is about to use
// the amount (accept), a text that is no amount is refused with a message
// (text::amountRefusal, under the box's name), every time: the amount goes
// back to the one held before the typing began, while the box keeps what
// was typed for the person to correct, so no command takes an amount that
// nobody typed.
//
// Every box of a document's or a settlement's header where an amount is
// typed is one.
class AmountBox : public QObject {
public:
    using Format = std::function<QString(double)>;
    // What an empty box (or one holding only "￥") means.
    enum class Blank { Refused, KeepsAmount, IsZero };

    // `name` names the box in its refusals ("已付金额必须为数字。"); a refused
    // blank is said as `blankRefusal` where the box has such words.
    AmountBox(QLineEdit* box, QString name, Format format, Blank blank = Blank::Refused, QString blankRefusal = {});

    double value() const { return value_; }
    // Holds and shows `amount`.
    void setValue(double amount);
    // The same for an amount the window works out itself (the fraction a
    // rounded total drops): onChange, the rule of a changed amount, does
    // not run.
    void setValueQuietly(double amount);
    // The box's text as the amount; false, said, when it is no amount.
    bool accept();
    // Called after the amount changes, whoever changed it.
    std::function<void()> onChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read(const QString& text);
    static bool blank(const QString& text);
    void show();
    void take(double amount);

    QLineEdit* box_;
    QString name_;
    Format format_;
    Blank blank_;
    QString blankRefusal_;
    double value_ = 0;
    double beforeTyping_ = 0;
    bool showing_ = false;
    bool refusing_ = false;  // the refusal's message is up
};

}  // namespace ui
