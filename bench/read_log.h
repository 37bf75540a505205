#pragma once
#include "platform/db/read_recorder.h"
#include <QString>
#include <QStringList>
#include <vector>

// The reads a walk through the programs' windows makes, each with its place:
// the step of the walk, the window it was made in, and the program's
// functions that ran it.
namespace everyread {

struct SeenRead {
    db::RecordedRead read;
    QString engine;  // "file" or "server": the walk that made it
    QString step;    // what the walk was doing, as a person would say it
    QString window;  // the window's class and title
    QString caller;  // the program's function that ran the read ← the one that called it
};

// Records every read while it lives (one at a time).
class ReadLog {
public:
    explicit ReadLog(QString engine);
    ~ReadLog();
    ReadLog(const ReadLog&) = delete;
    ReadLog& operator=(const ReadLog&) = delete;

    // The reads from now on belong to `step`, made in `window` when it is
    // known (else named once the step shows what it opened: nameWindows).
    void setStep(const QString& step, const QString& window = {});
    const QString& step() const { return step_; }
    // Where the reads of the step begin, for nameWindows.
    size_t mark() const { return reads_.size(); }
    // The reads from `mark` on that have no window get `windows`.
    void nameWindows(size_t mark, const QString& windows);
    const std::vector<SeenRead>& reads() const { return reads_; }

private:
    QString engine_;
    QString step_;
    QString window_;
    std::vector<SeenRead> reads_;
};

// The program's function that ran the read now running and the one that
// called it, from the stack: the statement layer, the standard library and
// Qt left out. Needs the executable's symbols exported (ENABLE_EXPORTS); a
// function the compiler kept to its file (an anonymous namespace) has no
// name there and is passed over.
QString callerOfRead();

}  // namespace everyread
