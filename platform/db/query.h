#pragma once
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/row_store.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct pg_result;

namespace db {

// One field of the current row.
class Field {
public:
    Field() = default;
    explicit Field(QVariant v) : value_(std::move(v)) {}
    bool isNull() const { return value_.isNull(); }
    const QVariant& value() const { return value_; }
    QString asString() const;      // null -> ""; numbers without trailing zeros
    double asNumber() const;       // null or "" -> 0; text that is no number throws DbError
    qint64 asInteger() const;      // asNumber rounded half away from zero
    bool asBool() const;           // non-zero -> true
    QDateTime asDateTime() const;  // "yyyy-MM-dd[ HH:mm:ss]"; null -> invalid

private:
    QVariant value_;
};

// A statement on a connection named by a connection string, in the manner of
// the data-access component the forms were designed around: set the SQL, bind
// named parameters (":str1"), then open (rows) or exec (no rows).
//
// Rows of open() are read into memory; first/next/eof walk them. Columns are
// named as the engine names them, except that where two result columns share
// a name both are qualified "表.列".
//
// Values are always bound, never pasted into the text. Real numbers read back
// rounded to 4 decimals (currency scale); dates bind as "yyyy-MM-dd" (QDate) or
// "yyyy-MM-dd HH:mm:ss" (QDateTime).
class Query {
public:
    Query();
    explicit Query(const QString& connectionString);
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    ~Query();

    void setConnectionString(const QString& connectionString);  // closes
    const QString& connectionString() const { return connStr_; }
    bool hasConnection() const { return !connStr_.isEmpty(); }

    void setSql(const QString& sql);  // closes and forgets bound values
    const QString& sql() const { return sql_; }

    // Binds a named parameter (with or without the leading ':').
    // Throws DbError at open/exec when the name is not in the statement or a
    // parameter of the statement is left unbound.
    void bind(const QString& name, const QVariant& value);

    void open();         // runs a statement that returns rows
    // Runs a statement that returns rows and reads only its first `rows`
    // rows, so that a long result shows its first screen at once; fetchMore
    // and fetchAll read the rest, and until then recordCount() and the walk
    // know only the rows read. The statement stays open until its last row
    // is read or the query closes.
    void openFirst(int rows);
    bool hasMore() const { return pending_ != nullptr || serverCursor_ != nullptr; }
    // Reads up to `rows` more rows; returns how many it read. Throws
    // DbError, after which the rows read so far stay and no more follow.
    int fetchMore(int rows);
    void fetchAll();
    int exec();          // runs a statement without rows; returns rows changed
    // Lets exec() keep its compiled statement for the next exec() of the
    // same text on the same connection, so a statement run once per line of
    // a document compiles itself and its triggers once. For a query that
    // lives only as long as one save. On a server the connection keeps it
    // for every later query of the same text, and open() keeps its
    // statement too: a lookup run once per scan is planned once, not on
    // every scan.
    void keepPrepared() { keepPrepared_ = true; }
    // On a server, plans the statement's joins and groups as merges of
    // inputs read in order (withMergeJoins), for a statement written so that
    // both sides of each join, and the rows of each group, come along an
    // index in its key order. The file engine reads as the statement is
    // written. Until the next setSql().
    void planMergeJoins() { mergeJoins_ = true; }
    void close();
    bool isOpen() const { return open_; }

    // As a data set walks: next() on the last row sets eof() and stays there,
    // prior() on the first sets bof(); an empty result is both.
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void next();
    void prior();
    void last();
    int recordNo() const { return pos_; }  // 0-based current row
    void moveTo(int row);
    int recordCount() const { return rowCount_; }

    int fieldCount() const { return names_.size(); }
    const QStringList& fieldNames() const { return names_; }
    bool hasField(const QString& name) const;
    Field field(const QString& name) const;  // throws DbError for an unknown name
    Field field(int index) const;            // a null Field when there are no rows
    QVariant value(int row, int column) const;
    std::vector<QVariant> row(int index) const;

    qint64 lastInsertId() const { return lastInsertId_; }

    // Convenience: open `sql` with parameters and return the first field of
    // the first row (a null Field when there is none).
    static Field scalar(const QString& connectionString, const QString& sql,
                        const QVariantHash& params = {});
    // Convenience: the first field of every row, as text, in the order read.
    static QStringList firstColumn(const QString& connectionString, const QString& sql,
                                   const QVariantHash& params = {});

private:
    std::shared_ptr<Connection> connection() const;
    int indexOf(const QString& name) const;  // -1 when absent; names match case-insensitively
    QString connStr_;
    QString sql_;
    QVariantHash params_;
    QStringList names_;
    QHash<QString, int> index_;

    // The values of the rows, kept small so that a large result costs little
    // memory: each value in four bytes (most numbers in place, a text or blob
    // as an index into its pool, see query.cpp), row after row.
    using Cell = quint32;
    class RecentTexts;
    struct Pending;  // the open statement of a result not read to its end
    std::unique_ptr<Pending> pending_;
    struct ServerCursor;  // the same on a server: a cursor of the connection's
    std::unique_ptr<ServerCursor> serverCursor_;
    struct Prepared;
    std::unique_ptr<Prepared> prepared_;
    bool keepPrepared_ = false;
    bool mergeJoins_ = false;
    void readRow(sqlite3_stmt* stmt, std::vector<RecentTexts>& recent);
    // The kinds of value a row holds, stored as both engines read them.
    void storeInteger(qint64 value);
    void storeReal(double value);
    void storeText(const char* text, int size, RecentTexts& recent);
    void storeBlob(QByteArray bytes);
    void storeNull();
    // The same statements on a database server (query_server.cpp).
    void openOnServer(Connection& conn, int rows);
    int fetchFromServer(int rows);
    int execOnServer(Connection& conn);
    struct ServerColumns;  // which of a server result's columns are read, as what
    ServerColumns readServerColumns(Connection& conn, const pg_result* result, const struct ServerStatement& statement);
    void readServerRows(const pg_result* result, const ServerColumns& columns);
    QVariant valueOf(Cell cell) const;
    RowStore<Cell> cells_;
    RowStore<QString> texts_;  // the texts of the rows, one string for a repeated one
    RowStore<QByteArray> blobs_;
    RowStore<qint64> largeIntegers_;  // numbers too large or too fine to keep in a cell
    RowStore<double> reals_;
    int rowCount_ = 0;
    int pos_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool open_ = false;
    qint64 lastInsertId_ = 0;
};

}  // namespace db
