#pragma once
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace shell {

// The rows of a statement on a database file, as the server's COPY text,
// read on a thread of their own a few chunks ahead: the server takes in one
// chunk while the next is read, where each used to wait for the other.
// Nothing else may use the file's connection meanwhile.
class CopyRowsReader {
public:
    // Reads `stmt` of `file` to its end; `what` names the rows in an error.
    CopyRowsReader(sqlite3* file, sqlite3_stmt* stmt, const QString& what);
    ~CopyRowsReader();
    CopyRowsReader(const CopyRowsReader&) = delete;
    CopyRowsReader& operator=(const CopyRowsReader&) = delete;

    // The next chunk of rows into `rows`, and how many it holds; 0 once
    // every row has come. Throws db::DbError when the file could not be
    // read.
    int next(QByteArray& rows);

private:
    struct Chunk {
        QByteArray text;
        int rows = 0;
    };
    void read();

    sqlite3* file_;
    sqlite3_stmt* stmt_;
    QString what_;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<Chunk> chunks_;
    bool finished_ = false, stopping_ = false;
    std::exception_ptr failed_;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace shell
