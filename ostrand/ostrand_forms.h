#pragma once

namespace ostrand {

// Registers the windows of the back office's subsystems above the shell, in
// their designed order, each built when first opened: what the program's
// main hands to runOstrand.
void registerSubsystemForms();

}  // namespace ostrand
