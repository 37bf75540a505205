/*
 * Turns the rows of an SQLite statement into COPY text on a background thread. read() queues
 * chunks and next() takes them from the front; mutex_ guards the queue and the flags, room_ wakes
 * the reader and ready_ the caller. The file and the statement must outlive the object, whose
 * destructor joins the thread.
 */
#include "shell/copy_rows_reader.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include <cstring>
#include <sqlite3.h>

namespace shell {

namespace {

// With four chunks waiting, up to 8000 rows are queued, besides the chunk the reader is building.
constexpr int kChunkRows = 2000;
// Enough to keep the server busy while the reader waits on the file.
constexpr std::size_t kChunksAhead = 4;

// One value in the server's COPY text form.
void appendValue(QByteArray& out, sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        // Cannot be confused with a text of the same two characters, whose backslash is doubled
        // below.
        out += "\\N";
        return;
    case SQLITE_INTEGER:
        out += QByteArray::number(sqlite3_column_int64(stmt, column));
        return;
    case SQLITE_FLOAT:
        // 17 significant digits are enough to get the same double back.
        out += QByteArray::number(sqlite3_column_double(stmt, column), 'g', 17);
        return;
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                               sqlite3_column_bytes(stmt, column));
        // COPY takes one backslash off, leaving the \x that opens a hex bytea: bytes 01 FF are
        // written as \\x01ff.
        out += "\\\\x" + bytes.toHex();
        return;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        // A text the file kept with a NUL in it: the server keeps none.
        if (std::memchr(text, 0, size_t(size))) throw db::nulInText();
        // A bare tab would start a new column and a bare newline a new row.
        for (int i = 0; i < size; ++i) {
            switch (text[i]) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += text[i];
            }
        }
    }
    }
}

}  // namespace

CopyRowsReader::CopyRowsReader(sqlite3* file, sqlite3_stmt* stmt, const QString& what)
    : file_(file), stmt_(stmt), what_(what), thread_([this] { read(); }) {}

CopyRowsReader::~CopyRowsReader() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, or the reader could miss the wake-up between testing the flag and
        // going to sleep.
        stopping_ = true;
    }
    room_.notify_all();
    // May wait for the chunk in progress, since the reader looks at stopping_ only between chunks.
    thread_.join();
}

void CopyRowsReader::read() {
    std::exception_ptr failed;
    try {
        const int columns = sqlite3_column_count(stmt_);
        for (bool more = true; more;) {
            Chunk chunk;
            while (chunk.rows < kChunkRows) {
                const int step = sqlite3_step(stmt_);
                if (step == SQLITE_DONE) {
                    more = false;
                    break;
                }
                if (step != SQLITE_ROW) throw db::engineError(file_, what_);
                for (int c = 0; c < columns; ++c) {
                    if (c) chunk.text += '\t';
                    appendValue(chunk.text, stmt_, c);
                }
                chunk.text += '\n';
                ++chunk.rows;
            }
            std::unique_lock lock(mutex_);
            room_.wait(lock, [this] { return stopping_ || chunks_.size() < kChunksAhead; });
            if (stopping_) return;
            // 4000 rows end with a third, empty chunk; queued, it would make next() return 0 as a
            // chunk.
            if (chunk.rows > 0) chunks_.push_back(std::move(chunk));
            ready_.notify_one();
        }
    } catch (...) {
        // An exception leaving the thread would end the program, so it is kept for next() to
        // rethrow.
        failed = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    failed_ = failed;
    finished_ = true;
    ready_.notify_one();
}

int CopyRowsReader::next(QByteArray& rows) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !chunks_.empty() || finished_; });
    // Chunks read before a failure are handed out first; the error comes once the queue is empty.
    if (chunks_.empty()) {
        if (failed_) std::rethrow_exception(failed_);
        return 0;
    }
    Chunk chunk = std::move(chunks_.front());
    chunks_.pop_front();
    room_.notify_one();
    rows = std::move(chunk.text);
    return chunk.rows;
}

}  // namespace shell
