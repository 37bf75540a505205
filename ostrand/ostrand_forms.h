#pragma once

namespace shell {
struct AppContext;
}

namespace ostrand {

// Registers the windows of the back office's subsystems above the shell, in
// their designed order, each built when first opened: what the program's
// main hands to runOstrand. Each window is handed `context` when built.
void registerSubsystemForms(shell::AppContext& context);

}  // namespace ostrand
