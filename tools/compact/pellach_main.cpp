/*
 * Hands runTool this tool's name, its instance and a factory for the compaction window.
 */
#include "shell/programs.h"
#include "tools/compact/compact_form.h"
#include "tools/tool_start.h"

int main(int argc, char** argv) {
    return tools::runTool(argc, argv, QStringLiteral("Pellach"), shell::pellachInstance(),
                          [] { return std::make_unique<compact::TForm1>(); });
}
