/*
 * Only the exact, case-sensitive prefix decides; everything else counts as a file.
 */
#include "platform/db/engine_kind.h"

namespace db {

bool isServer(const QString& connectionString) {
    return connectionString.startsWith(QLatin1String("postgresql:"));
}

}  // namespace db
