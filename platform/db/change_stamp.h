#pragma once
#include <memory>
#include <utility>

namespace db {

class Connection;

// What tells whether a database file's data may have changed since a figure
// was read from it: the engine's data version, which moves when another
// connection (of this program or another) commits, and the rows this
// connection has changed. A figure read under one stamp is still right while
// the stamp stays the same on the same connection. Throws DbError.
using ChangeStamp = std::pair<long long, long long>;
ChangeStamp changeStamp(const Connection& connection);

}  // namespace db
