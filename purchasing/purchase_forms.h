#pragma once

namespace shell {
struct AppContext;
}

namespace purchasing {

// Creates the purchasing windows and registers them by class name. They
// live for the run.
void createPurchaseForms(shell::AppContext& context);

}  // namespace purchasing
