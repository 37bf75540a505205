#include "platform/os/process_setup.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/window_placement.h"
#include <gtest/gtest.h>

// The programs run here as their mains run them: under the application
// object with the last guard, in Chinese, refusing control characters, so
// what a cashier would meet is what the tests meet.
int main(int argc, char** argv) {
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::refuseControlCharacters(app);
    ui::keepWindowsOnScreen(app);
    ui::keepCellTextsWhole(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
