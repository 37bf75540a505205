#include "platform/os/process_setup.h"
#include "platform/ui/application_rules.h"
#include "platform/ui/guarded_application.h"
#include <gtest/gtest.h>

// The programs run here as their mains run them: under the application
// object with the last guard, in Chinese, refusing control characters,
// their list boxes taking the wheel only with the focus, so
// what a cashier would meet is what the tests meet.
int main(int argc, char** argv) {
    ui::GuardedApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::installApplicationRules(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
