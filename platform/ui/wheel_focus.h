#pragma once

class QApplication;

namespace ui {

// From now on a list box (a combo box) of the application takes the mouse
// wheel only while it has the keyboard focus, which a click or Tab gives it
// and the wheel no longer does: turned over a list box the person is not
// working in, the wheel scrolls whatever holds the box and changes no value
// unseen.
void listsTakeWheelOnlyWithFocus(QApplication& app);

}  // namespace ui
