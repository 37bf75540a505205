#pragma once

class QWidget;

namespace ui {

// The width a window needs for the window manager to write its title whole
// in the title bar, beside the window's icon and its three buttons. The
// title bar's own font is the window manager's, which the program cannot
// read: the window's font, bold as title bars write it, stands in, and the
// icon and buttons take some eight squares of its height.
int titleRoom(const QWidget& window);

// Makes `window` at least as wide as titleRoom(), within `widest` (the
// width its screen allows): a window laid out for its controls alone cut a
// title wider than they are ("其他收支…"), the names that a rename dialog
// shows only in its title among them.
void makeRoomForTitle(QWidget& window, int widest);

}  // namespace ui
