#pragma once
#include <QString>
#include <QStringList>

// The column types of the old engine's DDL, as the steps of the schema
// upgrade name them ("varchar(50)", "money", "bit", "datetime",
// "counter(1,1) primary key", "datetime default now()" …), declared the way
// the delivered database declares them, so that a column an upgrade adds
// behaves as the same column of a new installation.
namespace shell {

// One column definition, e.g. columnDefinition("备注", "varchar(50)") gives
// "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50).
// Throws std::invalid_argument for a type text it does not know.
QString columnDefinition(const QString& column, const QString& jetType);

// True for the yes/no type: its columns hold 0 or -1 by the table's triggers.
bool isBitType(const QString& jetType);
// True for a yes/no column as either engine's catalogue declares it: a
// whole number ("INTEGER", on a server "bigint") with the default 0, the one
// declaration no other kind of column has.
bool isBitDeclaration(const QString& type, const QString& defaultValue);

// A CREATE TABLE statement (STRICT) from the old engine's column list,
// "编号 counter(1,1) primary key,单号 varchar(50),…".
QString createTableStatement(const QString& table, const QString& jetColumns);
// The names of the yes/no columns of such a list, in order.
QStringList bitColumnsOf(const QString& jetColumns);

// The two triggers that keep a table's yes/no columns at 0 or -1: after an
// insert or an update NULL becomes 0 and any other non-zero value -1.
// `bitColumns` in table order; none gives no triggers.
QStringList bitTriggerStatements(const QString& table, const QStringList& bitColumns);
QString bitInsertTrigger(const QString& table);  // the triggers' names
QString bitUpdateTrigger(const QString& table);

// True for the date types ("datetime", with or without its default).
bool isDateType(const QString& jetType);
// The names of the date columns of a column list, in order.
QStringList dateColumnsOf(const QString& jetColumns);
// True when a table's CREATE statement declares `column` a date column (by
// the check columnDefinition gives one).
bool declaresDate(const QString& tableSql, const QString& column);
// True for the check of a date column as either engine's catalogue states
// it: the file's GLOB patterns, or the server's regular expressions made
// from them.
bool isDateCheck(const QString& check);

// The two triggers that keep a table's date columns whole: after an insert
// or an update a date that does not exist (2024-02-30, 2024-13-01, a 25th
// hour) is refused, and a midnight written "yyyy-MM-dd 00:00:00" is kept as
// the bare date, so that one instant has one text and compares equal to
// itself. `dateColumns` in table order; none gives no triggers.
QStringList dateTriggerStatements(const QString& table, const QStringList& dateColumns);
// The condition that a date column (given quoted) holds a midnight in the
// other form, "yyyy-MM-dd 00:00:00".
QString longMidnight(const QString& column);
QString dateInsertTrigger(const QString& table);  // the triggers' names
QString dateUpdateTrigger(const QString& table);

// A table or column name quoted for DDL.
QString quoted(const QString& name);

}  // namespace shell
