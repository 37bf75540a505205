#pragma once
#include "tools/tool_progress.h"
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
// done while the back office or the till runs, nor while any other program
// has the database open (said as the database in use): the database is
// held for this tool alone from that check until the copy is in place, so
// no program writes to the file being replaced. A data/temp.mdb left by a
// compaction stopped midway is removed.
// Any failure leaves the database as it was. The copy holds every row the
// engine can read (lost free pages are repaired so); when a row cannot be
// read (or the file is no database, an empty one included), nothing is
// compacted, and the database's full integrity check says what is wrong;
// nothing is left beside the file. `progress` hears each step.
Outcome compactDatabase(const tools::Progress& progress = [](const QString&) {});

// The same for a shop whose data is on a server (`connStr`): the server's
// own upkeep (its space reused, the planner's figures renewed; with
// `reindex`, every index built anew) under the same refusals: not while
// the back office or the till runs here, nor while any other program is
// connected to the database, whose number is said.
Outcome compactOnServer(const QString& connStr, bool reindex,
                        const tools::Progress& progress = [](const QString&) {});

}  // namespace compact
