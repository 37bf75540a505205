#pragma once

namespace ui {

// A statement of the program's thread that waits (for another program's
// save, or for a server that does not answer) says so in a busy window
// within a second, whatever started it: a click's log row, a timer's stamp,
// a document's save. Where work under way has a busy window, that window
// says it; else one of its own comes, and goes as soon as the statement is
// over. Waits of other threads are said by the work that runs them.
void sayEveryWait();

}  // namespace ui
