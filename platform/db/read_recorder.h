#pragma once
#include <QString>
#include <QVariantHash>
#include <functional>
#include <limits>

namespace db {

// A read as a program ran it: its text, its bound values and how it asked
// to be planned. Tests and benchmarks that hold the two engines against each
// other record the reads a window makes and run them again on each engine.
struct RecordedRead {
    QString connectionString;
    QString sql;
    QVariantHash params;
    bool mergeJoins = false;
    // The rows read at once: a list read a screen at a time asks for its
    // first screen only; every other read for all of them.
    int firstRows = std::numeric_limits<int>::max();
};

using ReadRecorder = std::function<void(const RecordedRead&)>;

// Every statement that returns rows (Query::open, openFirst and what is built
// on them) is handed to the recorder before it runs, from whichever thread
// runs it; the recorder guards what it keeps. An empty recorder stops the
// recording. Costs one atomic load per read while none is set.
void setReadRecorder(ReadRecorder recorder);
void recordRead(const RecordedRead& read);
bool readsRecorded();

}  // namespace db
