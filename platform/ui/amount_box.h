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
// the amount, a text that is no amount is refused with a message and the
// box shows again the amount it held before the typing began.
//
// The settlement windows and the purchase documents use it.
class AmountBox : public QObject {
public:
    using Format = std::function<QString(double)>;
    // What an empty box (or one holding only "￥") means.
    enum class Blank { Refused, KeepsAmount, IsZero };

    AmountBox(QLineEdit* box, QString refusal, Format format, Blank blank = Blank::Refused);

    double value() const { return value_; }
    // Holds and shows `amount`.
    void setValue(double amount);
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
    QString refusal_;
    Format format_;
    Blank blank_;
    double value_ = 0;
    double beforeTyping_ = 0;
    bool showing_ = false;
};

}  // namespace ui
