#pragma once
#include <QString>
#include <QStringList>

// The screen-free work of the compact tool.
namespace compact {

struct Outcome {
    bool done = false;
    QString message;     // what the person is told
    QStringList damage;  // what the integrity check found wrong, when the copy could not be made
};

// Compacts data/data.mdb: a compacted copy is written to data/temp.mdb,
// checked, and put in place of the database with one rename. Nothing is
// done while the back office or the till runs, or while a data/temp.mdb of
// an earlier run is there; any failure leaves both files as they were. The
// copy holds every row the engine can read (lost free pages are repaired so);
// when a row cannot be read, nothing is compacted, and the database's full
// integrity check says what is wrong.
Outcome compactDatabase();

}  // namespace compact
