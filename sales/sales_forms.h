#pragma once

namespace shell {
struct AppContext;
}

namespace sales {

// Creates the sales windows and registers them by class name. They live
// for the run.
void createSalesForms(shell::AppContext& context);
// Offers the entry points through which other subsystems' windows open the
// sales windows (createSalesForms does it too).
void offerSalesEntries();

// Offers the partner windows their ways into the sales windows
// (partners/partner_entries.h); createSalesForms does it.
void offerPartnerEntries();
// Offers documents::appendSalesLines, which hands lines to the new sales
// document (built when first handed lines).
void offerSalesLines();

}  // namespace sales
