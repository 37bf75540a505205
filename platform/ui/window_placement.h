#pragma once
#include <QPoint>
#include <QRect>

class QApplication;

namespace ui {

// From now on every window of the application, each time it is shown, fits
// the available area of its screen and lies wholly on it, its frame and
// title bar included: a window larger than the area is made smaller (never
// below its smallest size), one that would stand partly off the area is
// moved onto it. A plain window that nothing placed before its first showing
// is centred on the area instead of wherever the window manager would put
// it; a dialog keeps the place Qt gives it over its parent, and a window the
// program placed (a remembered position) keeps its place as far as the area
// allows. It acts after the window's own handling of its showing, so what
// that handling placed or sized is fitted too, and before the window
// reaches the screen. A window is made wide enough for its title bar to
// show its title whole (makeRoomForTitle), as it is shown and whenever its
// title changes. Installing it twice changes nothing.
void keepWindowsOnScreen(QApplication& app);

// Where a window's frame `frame` goes on `area`: centred on it when
// `centre`, else where it stands, then moved the least way onto it. A frame
// larger than the area starts at the area's top left, so that its title bar
// stays within reach.
QPoint framePlace(const QRect& frame, const QRect& area, bool centre);

}  // namespace ui
