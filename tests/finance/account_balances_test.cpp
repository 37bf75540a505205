/*
 * Checks the balance per cash or bank account, and the sums derived from it, against the
 * hand-computed figures of AccountScenario. One scenario is filled into a fresh program folder and
 * then read for March, for April and without a period, so the three results differ only by the
 * dates asked for.
 */
#include "finance/account_balances.h"
#include "tests/finance/account_scenario.h"
#include <gtest/gtest.h>

namespace {

// The result refers into rows, so the vector must outlive it; a temporary passed in lasts only to
// the end of the full expression.
const finance::AccountBalance& named(const std::vector<finance::AccountBalance>& rows,
                                     const QString& name) {
    for (const auto& row : rows)
        if (row.name == name) return row;
    // An absent account ends the test with an exception, since there is no row to refer to.
    throw std::runtime_error("no such account");
}

TEST(AccountBalances, EachSourceCountsWithItsSignAndPostedRule) {
    ProgramFolder folder;
    AccountScenario::fill(folder);
    const auto march = finance::accountBalances(folder.connectionString(),
                                                AccountScenario::marchStart(),
                                                AccountScenario::marchEnd());
    ASSERT_EQ(march.size(), 3u);
    EXPECT_EQ(march[0].name, "备用金");  // name order
    const auto& cash = named(march, "现金");
    EXPECT_EQ(cash.opening, 1000);
    EXPECT_EQ(cash.supplierPayments, 200);
    EXPECT_EQ(cash.purchaseFreight, 15);
    // 300 - 50 + 120 = 370, the 120 being dated on the last day.
    EXPECT_EQ(cash.customerPayments, 370);  // the refund lowers it; the end day is whole
    EXPECT_EQ(cash.salesFreight, 10);
    EXPECT_EQ(cash.otherIncome, 80);
    EXPECT_EQ(cash.otherExpense, 30);
    EXPECT_EQ(cash.balance, AccountScenario::kCashMarch);
    EXPECT_EQ(named(march, "银行").balance, AccountScenario::kBankNow);
    EXPECT_EQ(named(march, "备用金").balance, 0);

    // A later period keeps the opening amount and sums its own rows only.
    const auto april = finance::accountBalances(folder.connectionString(), QDate(2024, 4, 1),
                                                QDate(2024, 4, 30));
    // 1000 + 40 from the payment of 04-02; March's net 195 is not carried into the opening.
    EXPECT_EQ(named(april, "现金").balance, 1040);

    EXPECT_EQ(named(finance::accountBalances(folder.connectionString()), "现金").balance,
              AccountScenario::kCashNow);
    EXPECT_EQ(finance::accountBalance(folder.connectionString(), "现金"), AccountScenario::kCashNow);
    EXPECT_EQ(finance::accountBalance(folder.connectionString(), "无此帐号"), 0);
    // 1235 + 575 = 1810, with 备用金 adding 0.
    EXPECT_EQ(finance::fundTotal(folder.connectionString()),
              AccountScenario::kCashNow + AccountScenario::kBankNow);
}

}  // namespace
