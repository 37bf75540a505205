#pragma once

namespace products {

// Creates the product windows once, in their designed order, each
// registering itself by class name; they live as long as the program.
void createProductForms();

}  // namespace products
