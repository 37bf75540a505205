#pragma once
#include <functional>

namespace db {

// What a statement is waiting for, when it cannot go on at once.
enum class Wait {
    Turn,    // another program's write: the lock it holds on the file, or the server's writers' turn
    Server,  // the server's answer, which has not come yet (it works, or the network is silent)
};

// Told again and again, while a statement waits, what it waits for: a window
// can say so instead of freezing without a word. It runs on the waiting
// thread, in the middle of the statement: it must not use the connection
// that waits, nor throw.
using WaitCallback = std::function<void(Wait)>;

}  // namespace db
