#pragma once
#include <QString>
#include <QStringList>

// The pieces the generated triggers of the kept totals are written from, so
// that every kept table's triggers read alike: the stock totals
// (shell/stock_movements.h), the customer figures (shell/customer_figures.h)
// and the totals of the document lists (shell/document_totals.h). Each rule
// is written once and told which engine its triggers are for.
namespace shell {

// The file engine's SQL triggers, or the server's row triggers, each running
// a PL/pgSQL function of the same name.
enum class TriggerDialect { File, Server };

// The rows a trigger sees: the one before the change and the one after it.
inline const QString kOld = QStringLiteral("OLD");
inline const QString kNew = QStringLiteral("NEW");

// A table's or a column's name the layouts write in the source as UTF-8.
inline QString str(const char* text) { return QString::fromUtf8(text); }

// A trigger that runs after `event` ("INSERT", "UPDATE OF …") on `table`,
// when `when` holds (empty: always), with `body` (its statements, each on
// lines of its own ending in ";\n").
QString triggerStatement(TriggerDialect dialect, const QString& name, const QString& event, const QString& table,
                         const QString& when, const QString& body);

// `row` (OLD or NEW) "." the quoted column.
QString rowColumn(const QString& row, const QString& column);

// "UPDATE OF" the quoted columns.
QString updateOf(const QStringList& columns);

// The test, in a WHERE, that two values are equal, NULL equal to NULL only
// (on the server it is null, not false, where one only is NULL).
QString sameValue(TriggerDialect dialect, const QString& a, const QString& b);

// The test that any of the columns differs between OLD and NEW.
QString anyChanged(TriggerDialect dialect, const QStringList& columns);

// `value` (a real) rounded to `places` decimals.
QString rounded(TriggerDialect dialect, const QString& value, int places);

// 1 when `test` holds, else 0, to count with.
QString countOne(TriggerDialect dialect, const QString& test);

// The test, inside a trigger's body, that its statement before changed no row.
QString noRowChanged(TriggerDialect dialect);

}  // namespace shell
