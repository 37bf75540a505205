#pragma once

namespace sales {

// Creates the sales windows and registers them by class name. They live
// for the run.
void createSalesForms();

}  // namespace sales
