#pragma once
#include <QString>
#include <stdexcept>

struct sqlite3;

namespace db {

// Every failure of the database layer: the engine's own message, as the
// program shows it or writes it to the debug log.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Busy,      // another program held the database longer than a write waits
        ReadOnly,  // the file cannot be written
        NetworkFileSystem,  // the file is in a folder shared over the network
        Server,    // the database server cannot be reached, refused, went away or cannot do the work
        DiskFull,  // the disk that holds the database file has no room left
        Value,     // a value no database can keep as it is (a text holding NUL)
        Damaged,   // the engine found the database damaged (or no database); nothing more is written to it
        // The connection broke off during a commit, and whether the commit
        // took could not be learnt: the work may have been saved.
        InDoubt,
    };
    explicit DbError(const QString& message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind) {}
    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    bool busy() const { return kind_ == Kind::Busy; }
    // What a person is told when an operation fails on this error: `what`
    // failed, and for a busy, unwritable, full or damaged database, a failing
    // server or a refused value also why, whose text is the plain one; the
    // engine's own text stays out of sight. Work in doubt may have been
    // saved, so it is not said to have failed: its plain text alone says
    // what is known.
    QString forPerson(const QString& what) const {
        if (kind_ == Kind::InDoubt) return message_;
        return kind_ == Kind::Other ? what : what + u'\n' + message_;
    }

private:
    QString message_;
    Kind kind_;
};

// The failure the engine reports on `db`, its message followed by `context`
// (the statement, or the file). When another program kept the database
// locked beyond the wait, the file cannot be written or its disk is full,
// the operator is told that plainly and the engine's text with the statement goes to the debug
// log: a person's typing never meets the engine's words or the SQL. Damage
// (the engine's corrupt and not-a-database errors) met on a program's own
// connection (db/damage.h) also ends that connection's writing.
DbError engineError(sqlite3* db, const QString& context);

// What a person is told of a damaged database (`server`: one on a server):
// the work was not done, nothing more is written to it, and it is to be
// restored from a backup with the restore tool.
QString damagedMessage(bool server);

// What the operator is shown when a write finally could not wait its turn.
QString busyMessage();

// What the operator is shown for a database file in a network folder.
QString networkFileSystemMessage();

}  // namespace db
