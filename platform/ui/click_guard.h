#pragma once

class QWidget;

namespace ui {

// For the double-click interval from now, a click on another window than
// `clicked`'s is dropped, its press, its double click and its release alike
// (the release also once the interval is over): a click that opens a window
// under the mouse may be the first of a double click, and its second click
// belongs to what was clicked, never to whatever of the window that came up
// lies beneath it, be it a button or a figure that acts on a release. The
// guard lives as a child of `clicked` named "secondClickGuard" until it ends.
void keepSecondClickOnOpener(QWidget* clicked);

}  // namespace ui
