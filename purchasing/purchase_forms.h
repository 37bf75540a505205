#pragma once

namespace shell {
struct AppContext;
}

namespace purchasing {

// Creates the purchasing windows and registers them by class name. They
// live for the run.
void createPurchaseForms(shell::AppContext& context);

// Offers the partner windows their ways into the purchasing windows
// (partners/partner_entries.h); createPurchaseForms does it.
void offerPartnerEntries();

}  // namespace purchasing
