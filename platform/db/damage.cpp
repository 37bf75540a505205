#include "platform/db/damage.h"
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace db {

namespace {

// Each followed connection, with whether damage was met on it. Connections
// of other threads (a busy window's work) are followed too. Never destroyed:
// the shared connections close at the program's exit, after this file's
// own objects would be gone.
std::mutex followedLock;
std::map<sqlite3*, bool>& followed() {
    static auto* connections = new std::map<sqlite3*, bool>;
    return *connections;
}

// Set once before the first statement, read from any thread after; never
// destroyed, as the connections above.
std::function<void(bool)>& damageCallback() {
    static auto* callback = new std::function<void(bool)>;
    return *callback;
}

}  // namespace

void followDamage(sqlite3* db) {
    const std::lock_guard lock(followedLock);
    followed()[db] = false;
}

void forgetDamage(sqlite3* db) {
    bool damaged = false;
    {
        const std::lock_guard lock(followedLock);
        const auto it = followed().find(db);
        if (it == followed().end()) return;
        damaged = it->second;
        followed().erase(it);
    }
    // A log that holds nothing has nothing to copy: the close removes it and
    // its index as usual, and leaves the file as it was found.
    const char* wal = sqlite3_filename_wal(sqlite3_db_filename(db, "main"));
    struct stat st;
    if (damaged && wal && (::stat(wal, &st) != 0 || st.st_size == 0))
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void noteDamage(sqlite3* db) {
    {
        const std::lock_guard lock(followedLock);
        const auto it = followed().find(db);
        if (it == followed().end() || it->second) return;
        it->second = true;
    }
    // The engine's own refusal covers every write statement, whoever runs
    // it; a close would otherwise copy the write-ahead log into the file.
    sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    tellDamageMet(false);
}

bool damageMet(sqlite3* db) {
    const std::lock_guard lock(followedLock);
    const auto it = followed().find(db);
    return it != followed().end() && it->second;
}

void setDamageCallback(std::function<void(bool server)> callback) { damageCallback() = std::move(callback); }

void tellDamageMet(bool server) {
    if (damageCallback()) damageCallback()(server);
}

}  // namespace db
