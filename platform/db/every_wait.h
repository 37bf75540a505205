#pragma once
#include "platform/db/waiting.h"

namespace db {

// Told of every wait of every connection of the program, besides the
// connection's own callback, on the thread that waits: how a program says
// the waits that no window of its own was ready to say. None by default;
// a program sets it once, before its first statement.
void setEveryWaitCallback(WaitCallback callback);
void tellEveryWait(Wait what);

}  // namespace db
