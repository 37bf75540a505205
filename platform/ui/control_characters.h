#pragma once

#include <QChar>

class QApplication;

namespace ui {

// From now on no text box of the application takes a control character
// (U+0000 to U+001F, U+007F) from its person, typed or pasted: a one-line
// box drops every one as it is edited, keeping the cursor where it was; a
// multi-line box keeps its line breaks and tabs. A NUL would otherwise cut
// the text short wherever it is shown or saved.
void refuseControlCharacters(QApplication& app);

// A control character as the boxes refuse it: U+0000 to U+001F and U+007F.
inline bool isControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

}  // namespace ui
