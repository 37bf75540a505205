#pragma once

class QWidget;

namespace ui {

// The width a window needs for the window manager to write its title whole
// in the title bar, beside the window's icon and its three buttons. The
// title bar's own font is the window manager's, which the program cannot
// read: the application's font, bold as title bars write it, stands in, and
// the icon and buttons take some eight squares of its height. Not the
// window's own font: a dialog takes that from whichever window was active,
// and over a form of a smaller font its title was cut.
int titleRoom(const QWidget& window);

// Makes `window` at least as wide as titleRoom(), within `widest` (the
// width its screen allows): a window laid out for its controls alone cut a
// title wider than they are ("其他收支…"), the names that a rename dialog
// shows only in its title among them.
void makeRoomForTitle(QWidget& window, int widest);

}  // namespace ui
