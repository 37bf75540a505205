#include "cashier/checkout.h"
#include "cashier/sale_commit.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

namespace cashier {

CustomerPassword customerPassword(double balance, const QString& digest) {
    CustomerPassword c;
    c.balance = balance;
    c.digest = digest;
    c.state = digest.isEmpty() ? PasswordState::NoPassword : PasswordState::HasPassword;
    return c;
}

void Checkout::open(double lineSum, double discountAmount, double due) {
    gross_ = money::currency(lineSum);
    discountAmount_ = money::currency(discountAmount);
    due_ = money::currency(due);
    paidText_ = money::formatCurrency(due_);
    change_ = 0;
    changeText_ = QStringLiteral("0");
}

void Checkout::setPaidText(const QString& text) {
    paidText_ = text;
    const std::optional<double> paid = text::parseNumber(text);
    if (!paid) return;
    change_ = money::currency(text::roundHalfAway(*paid, 2) - due_);
    changeText_ = money::formatCurrency(change_);
}

bool Checkout::setDiscountText(const QString& text) {
    const std::optional<double> amount = text::parseNumber(text);
    if (!amount || *amount < 0) return false;
    discountAmount_ = money::currency(*amount);
    due_ = money::currency(gross_ - discountAmount_);
    change_ = money::currency(text::parseNumber(paidText_).value_or(0) - due_);
    changeText_ = text::formatFloat(QStringLiteral("0.00"), change_);
    paidText_ = money::formatCurrency(due_);
    return true;
}

Checkout::Step Checkout::ok(const CustomerPassword& customer) const {
    const double paid = money::currency(text::parseNumber(paidText_).value_or(0));
    if (money::currency(customer.balance) <= 0 || due_ <= 0) return Step::Commit;
    switch (customer.state) {
    case PasswordState::HasPassword:
    case PasswordState::Wrong: return paid == due_ ? Step::Commit : Step::AskPassword;
    default: return Step::Commit;
    }
}

bool givePassword(CustomerPassword& customer, const QString& typed) {
    const bool right = passwordMatches(typed, customer.digest);
    customer.state = right ? PasswordState::Correct : PasswordState::Wrong;
    customer.given = right ? typed : QString();
    return right;
}

}  // namespace cashier
