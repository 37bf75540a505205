#include "shell/document_money.h"
#include <gtest/gtest.h>

namespace {

using shell::SettlementRule;

// One sale's three amounts under each program's rule: what its header counts
// as paid and settled, and the ledger row its payment leaves.
TEST(SaleSettlement, EachProgramSettlesByItsOwnRule) {
    struct Case {
        SettlementRule rule;
        double total, paid, balance;
        bool settled;
        double credited;
        const char* documentNote;
        const char* paymentNote;  // nullptr: no ledger row
        double paymentAmount;
        bool paidFromCredit;
    } cases[] = {
        // The back office posts what was paid, the change included.
        {SettlementRule::BackOffice, 100, 0, 0, false, 0, "销售单", nullptr, 0, false},
        {SettlementRule::BackOffice, 100, 100, 0, true, 100, "销售单", "", 100, false},
        {SettlementRule::BackOffice, 100, 150, 0, true, 150, "销售单", "", 150, false},
        {SettlementRule::BackOffice, -100, -100, 0, true, -100, "销售退货", "", -100, false},
        {SettlementRule::BackOffice, -100, 0, 0, false, 0, "销售退货", nullptr, 0, false},
        {SettlementRule::BackOffice, 300, 0, 500, true, 0, "销售单", nullptr, 0, false},
        {SettlementRule::BackOffice, 150, 100, 50, true, 100, "销售单", "", 100, false},
        {SettlementRule::BackOffice, 0.1 + 0.2, 0.3, 0, true, 0.3, "销售单", "", 0.3, false},
        // The till keeps the total of a sale paid over it, and counts a sale
        // the customer's prepaid credit covers as paid in full.
        {SettlementRule::Till, 100, 100, 0, true, 100, "销售单", "销售单付款", 100, false},
        {SettlementRule::Till, 100, 150, 0, true, 100, "销售单", "销售单付款", 100, false},
        {SettlementRule::Till, 100, 0, 300, true, 100, "销售单", nullptr, 0, true},
        {SettlementRule::Till, 100, 30, 70, true, 100, "销售单", "销售单付款", 30, true},
        {SettlementRule::Till, 100, 30, 50, false, 30, "销售单", "销售单付款", 30, false},
        {SettlementRule::Till, 100, 100, 500, true, 100, "销售单", "销售单付款", 100, true},
        {SettlementRule::Till, -50, -50, 0, true, -50, "销售单", "销售退货", -50, false},
        {SettlementRule::Till, -50, -50, -10, true, -50, "销售单", "销售单付款", -50, false},
        {SettlementRule::Till, -50, -30, 0, false, -30, "销售单", "销售退货", -30, false},
        // A refund that with the customer's debt makes the total.
        {SettlementRule::Till, -50, -40, -10, true, -50, "销售单", "销售单付款", -40, false},
        // A refund from a customer whose credit exceeds the total is not
        // settled by the credit, yet counted as paid from it.
        {SettlementRule::Till, -50, -30, 100, false, -50, "销售单", "销售退货", -30, true},
        // Paid for a sale of nothing: the row keeps the total, 0.
        {SettlementRule::Till, 0, 10, 0, true, 0, "销售单", "销售单付款", 0, false},
        {SettlementRule::Till, 0.1 + 0.2, 0.3, 0, true, 0.1 + 0.2, "销售单", "销售单付款", 0.1 + 0.2, false},
    };
    for (const Case& k : cases) {
        const shell::SaleSettlement s = shell::settleSale(k.rule, k.total, k.paid, k.balance);
        const auto where = testing::Message() << (k.rule == SettlementRule::Till ? "till " : "back office ") << k.total
                                              << " paid " << k.paid << " balance " << k.balance;
        EXPECT_EQ(s.settled, k.settled) << where;
        EXPECT_DOUBLE_EQ(s.credited, k.credited) << where;
        EXPECT_EQ(s.documentNote, QString::fromUtf8(k.documentNote)) << where;
        EXPECT_EQ(s.paidFromCredit, k.paidFromCredit) << where;
        ASSERT_EQ(s.payment.has_value(), k.paymentNote != nullptr) << where;
        if (!s.payment) continue;
        EXPECT_DOUBLE_EQ(s.payment->amount, k.paymentAmount) << where;
        EXPECT_EQ(s.payment->note, QString::fromUtf8(k.paymentNote)) << where;
    }
}

}  // namespace
