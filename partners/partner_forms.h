#pragma once

namespace partners {

// Creates the partner windows and registers them by class name. They live
// for the run.
void createPartnerForms();

}  // namespace partners
