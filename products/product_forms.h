#pragma once

namespace products {

// Creates the product windows once, in their designed order; each registers
// itself by class name and lives for the run.
void createProductForms();

}  // namespace products
