#pragma once
#include <QString>

namespace db {

// Whether a connection string names a database server ("postgresql:" and the
// server's connection parameters) rather than a database file.
bool isServer(const QString& connectionString);

}  // namespace db
