#pragma once
#include "cashier/receipt.h"
#include "cashier/sale_commit.h"
#include <optional>

// The commit as the checkout's OK runs it: the checks and their messages,
// the two questions, the commit, and the receipt after it. The cashier
// window gives the sale and clears itself once the sale is committed.
namespace cashier {

struct CommitFlowSettings {
    CommitSettings commit;
    bool noPrinting = false;     // the till prints no receipts
    bool printAlways = false;    // a receipt after every sale, without asking
    QString displayPort;         // the pole display; empty when there is none
};

struct CommitOutcome {
    bool committed = false;
    // The reservation was lost: the window reserves a new number and the
    // operator confirms again.
    bool numberTaken = false;
    // The customer's balance as the commit found it, when it no longer
    // pays as the balance shown did: the sale shows it and the operator
    // confirms again.
    std::optional<double> balanceNow;
    // Whether the commit took is still unknown (its answer was lost with the
    // connection, which is not back yet): the window keeps the sale and its
    // number, and marks it, so that the next confirmation learns it first.
    bool inDoubt = false;
    // What the status bar keeps of the last sale confirmed (the change, the
    // total and the quantity), set once the amounts were accepted: kept when
    // the confirmation is cancelled, none when the commit refused the sale
    // or could not save it.
    std::optional<QStringList> lastSale;
};

// Runs the commit of `sale` with its lines; `receipt` is the same sale as
// its receipt shows it. Every message and question goes through
// ui::Dialogs; a database failure is told and leaves nothing of the sale.
// A commit whose answer was lost is looked into until the sale's number
// says whether it took, which is told: a sale that may have been saved is
// never said to be unsaved, nor saved again.
CommitOutcome confirmAndCommit(const CommitFlowSettings& settings, const TillSale& sale, ui::MemTable& lines,
                               const ReceiptSale& receipt, const ReceiptSetup& receiptSetup);

}  // namespace cashier
