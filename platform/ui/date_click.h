#pragma once

class QApplication;

namespace ui {

// From now on a click in a date box of the application takes the part of
// the date it lands on (year, month or day), as a date picker does, so that
// what is typed next replaces it.
void datePartsTakenByAClick(QApplication& app);

}  // namespace ui
