#pragma once
#include <QString>

// The checkout's numbers without its window: the gross, the discount
// amount, the amount due, the payment typed and the change; and whether OK
// commits or first asks for the customer's password.
namespace cashier {

// Where the customer's password stands in this sale.
enum class PasswordState {
    Unset,        // the default customer, or reset by a commit
    HasPassword,  // the customer has one, not given yet
    NoPassword,
    Correct,
    Wrong,        // a wrong one was given; it is still required
};

// The chosen customer as the password rule reads it.
struct CustomerPassword {
    double balance = 0;  // a prepaid credit positive
    QString digest;      // the stored digest; empty when none
    PasswordState state = PasswordState::Unset;
    QString given;       // the password given rightly, for the commit's own check
};
// The state of a customer just chosen.
CustomerPassword customerPassword(double balance, const QString& digest);

class Checkout {
public:
    // Opens for a sale: its lines' sum, discount amount and due, the
    // customer assumed to pay exactly the amount due.
    void open(double lineSum, double discountAmount, double due);

    double gross() const { return gross_; }
    double discountAmount() const { return discountAmount_; }
    double due() const { return due_; }
    const QString& paidText() const { return paidText_; }
    double change() const { return change_; }
    const QString& changeText() const { return changeText_; }

    // The payment as typed; the change follows when it is a number (the
    // payment rounded to cents, less the amount due).
    void setPaidText(const QString& text);
    // A discount amount typed: a number not below zero takes the amount
    // due down from the lines' sum, shows the change of the payment as it
    // stood, and makes the payment the new amount due. False, with nothing
    // changed, for any other text.
    bool setDiscountText(const QString& text);

    enum class Step { Commit, AskPassword };
    // What OK does for `customer`: a customer without prepaid credit, a
    // sale with nothing due, or a payment of exactly the amount due commits;
    // a credit that may pay for part of the sale asks for the password until
    // it was given.
    Step ok(const CustomerPassword& customer) const;

private:
    double gross_ = 0, discountAmount_ = 0, due_ = 0, change_ = 0;
    QString paidText_, changeText_;
};

// Checks a typed password against the customer's: its state becomes Correct
// (the password kept for the commit) or Wrong. True when right.
bool givePassword(CustomerPassword& customer, const QString& typed);

}  // namespace cashier
