#pragma once

namespace shell {
struct AppContext;
}

namespace finance {

// Creates the money windows (vouchers, cash and bank accounts, business
// analysis, fixed assets) and registers them by class name, each built when
// first opened.
void createFinanceForms(shell::AppContext& context);

}  // namespace finance
