#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>

// The display's keyboard and mouse, worked through the X server (xdotool's
// test input) exactly as a person's or a scanner's: a key goes to whichever
// window and control has the focus. Callable from any thread; each returns
// once the X server has the input.
namespace xinput {

// Keys by their X names, one after another: "F5", "Return", "alt+l", "Escape".
void keys(const QStringList& names);
inline void key(const QString& name) { keys({name}); }
// Types plain ASCII text (digits, letters), as a scanner does, without Enter.
void type(const QString& text);
// A scan: the code typed and Enter, as a barcode scanner sends it.
inline void scan(const QString& code) {
    type(code);
    key(QStringLiteral("Return"));
}
// A left click (or a double click) at a point of the screen.
void click(QPoint global);
void doubleClick(QPoint global);
// The mouse wheel turned `notches` towards the person (negative: away) with
// the pointer at a point of the screen, nothing clicked.
void wheel(QPoint global, int notches);
// The name of the X window `window` as the window system holds it: what the
// window manager writes in its title bar.
QString windowName(unsigned long window);

}  // namespace xinput
