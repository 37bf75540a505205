#pragma once
#include <functional>

struct sqlite3;

// A database found damaged is written no more by the program that found it:
// another write could spread the damage over pages still sound and leave
// less for the restore. The engine tells damage only where it reads the
// damaged page (a full check at every start would take minutes on years of
// data), so the program's own connections remember it from the first time
// they meet it.
namespace db {

// Follows the damage met on a connection of the program's own work, from
// its opening until `forgetDamage` just before its close. The maintenance
// tools' connections are not followed: they read and replace damaged files.
void followDamage(sqlite3* db);
void forgetDamage(sqlite3* db);

// Marks a followed connection damaged: from now on the engine refuses its
// writes (as a read-only connection), and its close copies nothing of its
// write-ahead log into the file (a log holding frames stays beside it, for
// the restore's safety copy). A connection not followed is left as it is.
void noteDamage(sqlite3* db);

// Whether damage was met on this connection.
bool damageMet(sqlite3* db);

// Told once for each of the program's connections when it first meets
// damage (`server`: a database on a server), on the thread that met it,
// whatever the work that met it makes of the failure: how a program says
// damage that work it cannot stop swallowed (a log row, a stamp). None by
// default; a program sets it once, before its first statement.
void setDamageCallback(std::function<void(bool server)> callback);
void tellDamageMet(bool server);

}  // namespace db
