#pragma once
#include "shell/trigger_text.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

// The customers' balances and points as they stand are kept per name and
// code in 客户余额汇总 and 客户积分汇总 (with the sales lines summed per
// group in 客户余额分组 and 客户积分分组), by triggers of every table the
// figures sum: the sales lines and headers, the two ledgers and 客户表.
// What each figure sums is stated once, below: the triggers of the delivered
// database (data/schema.sql) are generated from it, and the refill sums by
// it. partners/partner_balance.h reads the figures.
namespace shell {

// A row counts when its column compares so with a constant ("= -1").
struct RowTest {
    const char* column;
    const char* comparison;
};

// A table whose rows each add one value to a figure.
struct FigureRows {
    const char* table;
    const char* name;  // the column naming the customer
    const char* code;  // the column of the customer's code
    const char* value;
    std::span<const RowTest> test;  // all of them hold on the rows that count; none: every row counts
    bool opening;                   // the value is also the figure's opening part, 期初
};

// The posted sales lines (kFigureLines), summed per group before they reach a
// figure: a group's value is its lines' sum of 实价*数量 (times `sign`) once
// for each header row of its document that carries a discount, with each
// distinct discount added to it or taken from it (`discount`) once.
struct FigureGroups {
    const char* table;
    std::span<const char* const> keys;  // the line columns a group is keyed by, kFigureLineName and
                                        // kFigureLineCode among them, in the table's order
    std::span<const RowTest> test;
    int sign;
    char discount;  // '+' or '-'
};

// A kept figure: one row per customer name and code of `table`, summing
// `column` over its groups and its tables of rows.
struct CustomerFigure {
    const char* table;
    const char* column;
    FigureGroups groups;
    std::span<const FigureRows> rows;
};

// The sales lines the groups sum, their documents' headers (whose discounts
// and numbers the groups follow) and the columns naming the customer.
inline constexpr const char* kFigureLines = "销售记录明细表";
inline constexpr const char* kFigureHeaders = "销售记录表";
inline constexpr const char* kFigureLineName = "客户名";
inline constexpr const char* kFigureLineCode = "客户编号";
// The columns a figure's row is keyed by: the customer's name and code.
inline constexpr const char* kFigureName = "客户名称";
inline constexpr const char* kFigureCode = "客户编号";

// 客户余额汇总, then 客户积分汇总.
std::span<const CustomerFigure> customerFigures();

// Every table whose rows the figures sum, each once.
QStringList customerFigureTables();

// A trigger that keeps the figures, with its statement as the delivered
// database holds it. A group's part is worked out by the triggers of the
// group's own table (`groupPart`) whenever its line sum changes.
struct FigureTrigger {
    QString name;
    QString sql;
    bool groupPart;
};

// Every one of them, in the delivered order (or as the server runs them).
std::vector<FigureTrigger> customerFigureTriggers(TriggerDialect dialect = TriggerDialect::File);

// The statement that works out at once every group part of figure `f` the
// triggers work out one at a time (on the group rows `where` chooses, a
// condition on the group table's columns; empty: all of them), in the
// programs' SQL.
QString groupPartsSql(const CustomerFigure& f, const QString& where);

// Sums every row afresh into the kept tables, replacing what they held, in
// one transaction (the caller's, or its own). Throws db::DbError.
void rebuildCustomerFigures(const QString& connStr);

// Runs `rewrite`, a change of many rows the figures sum (emptying a table,
// giving every line of a customer a new code), without the triggers, and
// then sums the kept tables afresh: one pass instead of a trigger's work
// for each row. Runs in the caller's transaction, or in its own; throws
// db::DbError, and then nothing has changed once that transaction is
// rolled back.
void rewriteCustomerRows(const QString& connStr, const std::function<void()>& rewrite);

// The same for a rewrite that touches only the customers whose code is in
// `codes` or whose name is in `names` (before or after the rewrite: give
// both): only their figures are summed afresh.
void rewriteCustomerRowsOf(const QString& connStr, const QStringList& codes, const QStringList& names,
                           const std::function<void()>& rewrite);

}  // namespace shell
