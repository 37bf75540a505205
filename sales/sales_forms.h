#pragma once

namespace shell {
struct AppContext;
}

namespace sales {

// Creates the sales windows and registers them by class name. They live
// for the run.
void createSalesForms(shell::AppContext& context);

// Offers documents::appendSalesLines, which hands lines to the new sales
// document (built when first handed lines).
void offerSalesLines();

}  // namespace sales
