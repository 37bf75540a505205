/*
 * Hands runTool this tool's name, its instance and a factory for the restore window.
 */
#include "shell/programs.h"
#include "tools/restore/restore_form.h"
#include "tools/tool_start.h"

int main(int argc, char** argv) {
    return tools::runTool(argc, argv, QStringLiteral("Dalvren"), shell::dalvrenInstance(),
                          [] { return std::make_unique<restore::TForm1>(); });
}
