#pragma once
#include <QString>
#include <QVariantHash>
#include <functional>

namespace db {

// A read as a program ran it: its text, its bound values and how it asked
// to be planned. Tests and benchmarks that hold the two engines against each
// other record the reads a window makes and run them again on each engine.
struct RecordedRead {
    QString connectionString;
    QString sql;
    QVariantHash params;
    bool mergeJoins = false;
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
