/*
 * Applies typed payments and discounts to the SaleList and decides whether OK may commit. The
 * change is read back from the sale's totals after each update, and checkoutStep relies on the
 * password state that passwordFor and givePassword maintain.
 */
#include "cashier/checkout.h"
#include "cashier/sale_commit.h"
#include "cashier/sale_list.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

namespace cashier {

CustomerPassword passwordFor(const SaleCustomer& customer, const CustomerPassword& kept) {
    if (kept.customerCode == customer.code) return kept;
    CustomerPassword fresh;
    fresh.customerCode = customer.code;
    fresh.state = customer.hasPassword() ? PasswordState::HasPassword : PasswordState::NoPassword;
    return fresh;
}

bool givePassword(CustomerPassword& password, const QString& storedDigest, const QString& typed) {
    const bool right = passwordMatches(typed, storedDigest);
    password.state = right ? PasswordState::Correct : PasswordState::Wrong;
    // A wrong attempt also erases a password given rightly before.
    password.given = right ? typed : QString();
    return right;
}

std::optional<QString> typePayment(SaleList& sale, const QString& text) {
    const std::optional<double> paid = text::parseWrittenNumber(text);
    if (!paid) return std::nullopt;
    sale.setPaid(*paid);
    return money::formatCurrency(sale.totals().change);
}

std::optional<QString> typeDiscount(SaleList& sale, const QString& text) {
    const std::optional<double> amount = text::parseWrittenNumber(text);
    if (!amount || *amount < 0) return std::nullopt;
    sale.setDiscountAmount(*amount);
    // Read after the discount is set, so the payment follows the reduced total.
    sale.setPaid(sale.totals().total);
    return money::formatCurrency(sale.totals().change);
}

CheckoutStep checkoutStep(const SaleList& sale, const CustomerPassword& password) {
    const SaleTotals totals = sale.totals();
    const double due = money::currency(totals.total);
    if (money::currency(sale.customer().balance) <= 0 || due <= 0) return CheckoutStep::Commit;
    const bool stillRequired =
        password.state == PasswordState::HasPassword || password.state == PasswordState::Wrong;
    // With a balance of 50 and 100 due, paying 30 asks for a password still required, while paying
    // 100 commits. Both amounts go through money::currency before they are compared.
    return stillRequired && money::currency(totals.paid) != due ? CheckoutStep::AskPassword : CheckoutStep::Commit;
}

}  // namespace cashier
