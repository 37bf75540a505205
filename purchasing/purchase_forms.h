#pragma once

namespace shell {
struct AppContext;
}

namespace purchasing {

// Creates the purchasing windows and registers them by class name. They
// live for the run.
void createPurchaseForms(shell::AppContext& context);
// Offers the entry points through which other windows open the purchasing
// windows (createPurchaseForms does it too).
void offerPurchaseEntries();

}  // namespace purchasing
