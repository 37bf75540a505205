#pragma once

namespace cashier {

// Registers the till's secondary windows (picker, customers, checkout, held
// sales) by class name, each built when first opened.
void createCashierForms();

}  // namespace cashier
