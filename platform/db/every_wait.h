#pragma once
#include "platform/db/waiting.h"

namespace db {

// Told of every wait of every connection of the program, besides the
// connection's own callback, on the thread that waits: how a program says
// the waits that no window of its own was ready to say. `over` is told once
// the statement that waited is over, whether it went on or failed, before
// anything else runs on that thread. None by default; a program sets them
// once, before its first statement.
void setEveryWaitCallbacks(WaitCallback waiting, std::function<void()> over);
void tellEveryWait(Wait what);
// A statement is over: tells `over` when it waited.
void tellEveryWaitOver();

}  // namespace db
