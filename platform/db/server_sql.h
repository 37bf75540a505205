#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

// A statement of the programs' SQL, written for the file engine, in the form
// the database server runs it. The programs' SQL keeps one dialect; the few
// places where the server reads it differently are mended here, once:
//   * named parameters ":name" become "$n", numbered by first appearance;
//   * identifiers are lower case where they are ASCII, as the server's
//     schema names them ("ID" is id), and result columns get back the
//     spelling the statement gave them;
//   * calls of the functions the server has under another name
//     (serverFunctionNames(): "sq_" and the name), and max()/min() of two or
//     more values (the file engine's scalar forms);
//   * GLOB as the server's glob operators, LIKE as ILIKE (the file engine's
//     LIKE ignores the case of ASCII letters), "COLLATE PINYIN" as an order
//     by the GBK key, "COLLATE NOCASE" dropped (text columns ignore case),
//     "COLLATE BINARY" as a comparison of plain text, "==" as "=", "a IS b"
//     of values as IS NOT DISTINCT FROM, a name for a subquery in FROM
//     that has none, "temp." as "pg_temp." and "main." as "public.", the
//     server's "::" cast left alone, INDEXED BY and a unary plus
//     dropped, and BEGIN IMMEDIATE/EXCLUSIVE as BEGIN (a deferred one, a
//     reader's, sees one state of the database throughout);
//   * "A CROSS JOIN B ON c" reads A first and B for each of A's rows, as
//     the file engine does, so the rows keep A's order;
//   * a statement's SELECT that orders nothing itself (its own, or one in
//     FROM or WITH) gets the order the file engine reads in: a GROUP BY's
//     keys (it groups by sorting), else the terms of the index it is told
//     to read along (INDEXED BY);
//   * both only where someone reads the rows in that order (sql::ReadOrder):
//     rows that a SELECT sums, groups or orders again come in any order,
//     and a CROSS JOIN there is a join the server plans as it finds best.
// Every table of the server has a column rowid, the file engine's row
// number (the counter where there is one), which "*" leaves out.
struct ServerStatement {
    QByteArray text;                     // UTF-8, ready for the server
    QStringList parameters;              // the names of $1, $2, … without ':'
    QHash<QString, QString> spellings;   // a result column's folded name -> the statement's spelling
    bool writes = false;                 // changes data or the schema
    QString insertTable;                 // the table an INSERT adds to, folded
    int unnamed = 0;                     // subqueries in FROM named for the server
    bool selectsRowid = false;           // the columns it reads name the row number
};

// The terms of the server's index of that name, in its order ("a" NULLS
// FIRST, …); none for a name no index has.
using IndexOrder = std::function<QStringList(const QString& index)>;
// Whether the table (its name as the server folds it) holds no NULL in
// that column (NOT NULL).
using NeverNull = std::function<bool(const QString& table, const QString& column)>;

// The translation of one statement. Without `indexOrder`, INDEXED BY orders
// nothing. With `neverNull`, an order by a column of the one table a SELECT
// reads that never holds NULL says nothing of nulls: the server then reads
// it along the table's key (its primary key puts nulls last, where the
// file engine's order puts them first), instead of sorting every row before
// a list's first screen. What it gives depends on the database's indexes
// and columns: a connection keeps its own translations
// (ServerLink::statement).
std::shared_ptr<const ServerStatement> serverStatement(const QString& sql, const IndexOrder& indexOrder = {},
                                                       const NeverNull& neverNull = {});

// The same for a script of several statements without parameters.
QByteArray serverScript(const QString& sql);

}  // namespace db
