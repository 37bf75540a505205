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

// Offers the partner windows their ways into the purchasing windows
// (partners/partner_entries.h); createPurchaseForms does it.
void offerPartnerEntries();
// Offers products::appendPurchaseLines, which hands lines to the new
// purchase document (built when first handed lines).
void offerPurchaseLines();

}  // namespace purchasing
