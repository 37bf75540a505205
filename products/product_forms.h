#pragma once

namespace products {

// Creates the product windows, once each, in their designed order, and
// registers them by class name. They live until the program ends.
void createProductForms();

}  // namespace products
