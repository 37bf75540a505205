#pragma once

namespace shell {
struct AppContext;
}

namespace products {

// Creates the product windows, in their designed order, and registers them
// by class name. They live for the run.
void createProductForms(shell::AppContext& context);

}  // namespace products
