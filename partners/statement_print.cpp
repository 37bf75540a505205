/*
 * Prepares a report for printing by loading its template, copying the statement's rows into a grid
 * model and attaching that model with the value callback.
 */
#include "partners/statement_print.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/ui/grid_model.h"
#include "shell/report_templates.h"

namespace partners {

QString prepareStatement(report::Report& report, ui::GridModel& rows, const QString& connStr, const BoundSql& lines,
                         const QString& folder, const QString& templateName, report::ValueCallback values) {
    // Loaded first, so a refused template costs no query and leaves rows untouched.
    if (QString refused = shell::loadTemplate(report, folder, templateName); !refused.isEmpty()) return refused;
    try {
        db::Query q(connStr);
        openBound(q, lines);
        std::vector<ui::GridModel::Row> data;
        data.reserve(q.recordCount());
        for (int r = 0; r < q.recordCount(); ++r) data.push_back(q.row(r));
        rows.setRows(q.fieldNames(), std::move(data));
    } catch (const db::DbError& e) {
        return os::loggedFailure(e.forPerson(QStringLiteral("对账单数据未能读取。")), e.message());
    }
    // Reached just after the rows are in place, so a failed read attaches neither the data set nor
    // the callback.
    report.setDataSet(QStringLiteral("SalesMainDB"), &rows);
    report.setValueCallback(std::move(values));
    return {};
}

}  // namespace partners
