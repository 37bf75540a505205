#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// Restaurant tables at the till: the table list data/zhuohao.ini (one table
// name a line, its first character the floor "1", "2" or "3") and the
// tables' state from the posted sales that name them in 摘要 and have not
// been marked as left.
namespace cashier {

// A table name is at most this many GBK bytes (101, 1号).
inline constexpr int kTableNameBytes = 3;
// The floor's grid: a floor shows at most rows × columns tables.
inline constexpr int kFloorRows = 8;
inline constexpr int kFloorColumns = 5;

struct FloorTables {
    QStringList names;    // the floor's tables in file order, at most a grid full
    QStringList tooLong;  // the floor's lines longer than a table name, left out
};

// The tables of floor `floor` ('1', '2' or '3') in the table list at
// `path`, taken literally; a name longer than kTableNameBytes is reported in
// tooLong, never cut.
FloorTables readFloor(const QString& path, QChar floor);
// Every table name of the list, of any floor, that fits.
QStringList readTableNames(const QString& path);

struct TableState {
    QString name;
    bool occupied = false;
    double persons = 0;  // the quantities of its open sales' lines
    QString since;       // the earliest open sale's time "HH:mm:ss"; "00:00:00" when it has none
    bool late = false;   // seated more than 120 whole minutes ago
};

// The state of `names` at `now`, in their order. Throws db::DbError.
std::vector<TableState> tableStates(const QString& connStr, const QStringList& names, const QDateTime& now);

// The grid cell of a table: its name, then "空闲中", or the persons and the
// time, the time in red font markup when late.
QString tableCellText(const TableState& table);

// Marks the open sales of table `name` as left; the rows changed. Throws
// db::DbError.
int markTableLeft(const QString& connStr, const QString& name);
// Marks the open sales of every table in `names` as left, logged as
// "Kessup,一键清场" in the same transaction; the rows changed. Throws
// db::DbError.
int markAllTablesLeft(const QString& connStr, const QString& operatorName, const QStringList& names);

}  // namespace cashier
