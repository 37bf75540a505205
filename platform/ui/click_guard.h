#pragma once

class QWidget;

namespace ui {

// For the double-click interval from now, a mouse press on another window
// than `clicked`'s is dropped, with its double click and its release: a
// click that opens a window under the mouse may be the first of a double
// click, and its second click belongs to what was clicked, never to a
// button of the window that came up beneath it. The guard lives as a child
// of `clicked` named "secondClickGuard" until it ends.
void keepSecondClickOnOpener(QWidget* clicked);

}  // namespace ui
