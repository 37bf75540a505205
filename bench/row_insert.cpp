/*
 * Builds one INSERT with a placeholder per column, fills the placeholders from left to right and
 * steps the statement once per row. The binding calls share column_, the count of values bound so
 * far, which run() checks and sets back to 0. Errors from preparing or stepping are thrown with
 * SQLite's own message.
 */
#include "bench/row_insert.h"
#include "platform/db/error.h"
#include <sqlite3.h>

namespace shopgen {

RowInsert::RowInsert(sqlite3* db, const QString& table, const QStringList& columns) : db_(db) {
    QStringList quoted;
    QStringList marks;
    for (const QString& c : columns) {
        quoted << u'"' + c + u'"';
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                               .arg(table, quoted.join(u','), marks.join(u','))
                               .toUtf8();
    if (sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK)
        fail();
}

RowInsert::~RowInsert() {
    sqlite3_finalize(stmt_);
}

// SQLite numbers parameters from 1, so the counter is raised before it is used.
int RowInsert::next() {
    return ++column_;
}

RowInsert& RowInsert::text(std::string_view value) {
    sqlite3_bind_text(stmt_, next(), value.data(), int(value.size()), SQLITE_STATIC);
    return *this;
}

RowInsert& RowInsert::real(double value) {
    sqlite3_bind_double(stmt_, next(), value);
    return *this;
}

RowInsert& RowInsert::integer(long long value) {
    sqlite3_bind_int64(stmt_, next(), value);
    return *this;
}

RowInsert& RowInsert::null() {
    sqlite3_bind_null(stmt_, next());
    return *this;
}

void RowInsert::run() {
    // A reset keeps the old bindings, so without this check a row bound one value short would
    // reuse the previous row's last value.
    if (column_ != sqlite3_bind_parameter_count(stmt_))
        throw db::DbError(QStringLiteral("%1 values bound for %2 columns")
                              .arg(column_)
                              .arg(sqlite3_bind_parameter_count(stmt_)));
    const int rc = sqlite3_step(stmt_);
    // Reset before rc is judged, so the statement is ready for another row even after a failed
    // step.
    sqlite3_reset(stmt_);
    column_ = 0;
    if (rc != SQLITE_DONE) fail();
}

void RowInsert::fail() const {
    throw db::DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

}  // namespace shopgen
