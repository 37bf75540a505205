#pragma once

namespace shell {
struct AppContext;
}

namespace partners {

// Creates the partner windows and registers them by class name. They live
// for the run.
void createPartnerForms(shell::AppContext& context);

}  // namespace partners
