/*
 * Installs the program-wide window behaviours by calling one installer after another; all but the
 * last receive the application object.
 */
#include "platform/ui/application_rules.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/date_click.h"
#include "platform/ui/every_wait.h"
#include "platform/ui/wheel_focus.h"
#include "platform/ui/window_placement.h"

namespace ui {

void installApplicationRules(QApplication& app) {
    refuseControlCharacters(app);
    listsTakeWheelOnlyWithFocus(app);
    datePartsTakenByAClick(app);
    keepWindowsOnScreen(app);
    // A repeated call adds no second filter here.
    keepCellTextsWhole(app);
    sayEveryWait();
}

}  // namespace ui
