#include "platform/db/every_wait.h"

namespace db {
namespace {

WaitCallback& everyWait() {
    static WaitCallback callback;
    return callback;
}

}  // namespace

void setEveryWaitCallback(WaitCallback callback) {
    everyWait() = std::move(callback);
}

void tellEveryWait(Wait what) {
    if (everyWait()) everyWait()(what);
}

}  // namespace db
