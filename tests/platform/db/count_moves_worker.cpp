// Another program's short visit to a database file: it opens the file, counts
// the rows of `moves`, prints the count and closes, as a till's first look at
// the file does. Its close empties and deletes the write-ahead log when it
// finds itself the file's last user.
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM moves", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::printf("%lld\n", count);
    return count < 0 ? 1 : 0;
}
