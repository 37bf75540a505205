#pragma once
#include <QString>
#include <optional>

// The checkout's rules without its window, on the sale list's numbers: the
// payment and the discount amount typed, and whether OK commits or first
// asks for the customer's password.
namespace cashier {

class SaleList;
struct SaleCustomer;

// Where the customer's password stands in this sale.
enum class PasswordState {
    HasPassword,  // the customer has one, not given yet
    NoPassword,
    Correct,
    Wrong,  // a wrong one was given; it is still required
};

// The password state of the sale's customer. It belongs to that customer:
// choosing another one starts it again.
struct CustomerPassword {
    QString customerCode;
    PasswordState state = PasswordState::NoPassword;
    QString given;  // the password given rightly, for the commit's own check
};
// The state for `customer`: `kept` while it is the same customer, else new.
CustomerPassword passwordFor(const SaleCustomer& customer, const CustomerPassword& kept);

// Checks a typed password against the customer's stored digest: the state
// becomes Correct (the password kept for the commit) or Wrong. True when
// right.
bool givePassword(CustomerPassword& password, const QString& storedDigest, const QString& typed);

// A payment typed: a number becomes the sale's payment and the change to
// show comes back; nothing for any other text, and the sale keeps its
// payment.
std::optional<QString> typePayment(SaleList& sale, const QString& text);

// A discount amount typed: a number not below zero takes the amount due
// down from the lines' sum, and the payment becomes the new amount due;
// the change of that payment comes back, as a payment typed gives it, so
// the change shown agrees with the payment shown at every keystroke.
// Nothing, with the sale unchanged, for any other text.
std::optional<QString> typeDiscount(SaleList& sale, const QString& text);

enum class CheckoutStep { Commit, AskPassword };
// What OK does: a customer without prepaid credit, a sale with nothing due,
// or a payment of exactly the amount due commits; a credit that may pay for
// part of the sale asks for the password until it was given.
CheckoutStep checkoutStep(const SaleList& sale, const CustomerPassword& password);

}  // namespace cashier
