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

}  // namespace sales
