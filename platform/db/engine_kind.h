#pragma once
#include <QString>

namespace db {

// Whether the connection string names a PostgreSQL server rather than a
// database file: the few statements the two engines do not share (the
// catalogue, counters) pick their form by it.
bool isServer(const QString& connectionString);

}  // namespace db
