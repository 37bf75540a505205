#pragma once

namespace purchasing {

// Creates the purchasing windows and registers them by class name. They
// live for the run.
void createPurchaseForms();

}  // namespace purchasing
