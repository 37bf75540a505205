/*
 * Keeps one recorder for the whole process behind a mutex, with an atomic flag beside it that lets
 * readsRecorded() answer without the lock.
 */
#include "platform/db/read_recorder.h"
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace db {

namespace {

QMutex& recorderMutex() {
    static QMutex mutex;
    return mutex;
}

ReadRecorder& currentRecorder() {
    static ReadRecorder recorder;
    return recorder;
}

std::atomic<bool> recording{false};

}  // namespace

void setReadRecorder(ReadRecorder recorder) {
    QMutexLocker lock(&recorderMutex());
    recording = static_cast<bool>(recorder);
    currentRecorder() = std::move(recorder);
}

bool readsRecorded() { return recording.load(std::memory_order_relaxed); }

void recordRead(const RecordedRead& read) {
    QMutexLocker lock(&recorderMutex());
    // Tested again under the lock, as the recorder may have been emptied since readsRecorded()
    // answered. It runs with the mutex held, so it must not call back into recordRead() or
    // setReadRecorder().
    if (currentRecorder()) currentRecorder()(read);
}

}  // namespace db
