#pragma once

namespace inventory {

// Creates the stock windows (stock view, stocktaking, transfers, assembly)
// and registers them by class name. They live for the run.
void createInventoryForms();

}  // namespace inventory
