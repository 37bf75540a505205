#pragma once

namespace shell {
struct AppContext;
}

namespace inventory {

// Creates the stock windows (stock view, stocktaking, transfers, assembly)
// and registers them by class name; offers the plain product picker to the
// other subsystems (documents::chooseProduct). They live for the run.
void createInventoryForms(shell::AppContext& context);

}  // namespace inventory
