#pragma once

class QApplication;

namespace ui {

// The rules every program's windows keep, installed once at the start of
// each program's main (and of the tests and benchmarks that run a program
// as its main does): no control character typed or pasted into a text box,
// a list box turned by the wheel only with the focus, a click in a date box
// taking the part of the date it lands on, every window fitted wholly onto
// its screen, cell texts shown whole, and every wait for the database said.
void installApplicationRules(QApplication& app);

}  // namespace ui
