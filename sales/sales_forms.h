#pragma once

namespace shell {
struct AppContext;
}

namespace sales {

// Creates the sales windows and registers them by class name. They live
// for the run.
void createSalesForms(shell::AppContext& context);

}  // namespace sales
