/*
 * Builds a report's statement by putting its conditions and period where the text holds
 * kReportWhere, leaving the date rule to dateRangeStatement.
 */
#include "shell/report_statement.h"
#include "shell/keyword_search.h"
#include "shell/pub_date_search_logic.h"

namespace shell {

ReportStatement periodStatement(const QString& text, const QString& dateColumn, QDate from, QDate to,
                                const std::vector<ReportCondition>& conditions) {
    const qsizetype at = text.indexOf(kReportWhere);
    Q_ASSERT(at >= 0);
    QString head = text.left(at);
    QVariantMap params;
    int n = 0;
    for (const ReportCondition& c : conditions) {
        // Numbered from 1, so two conditions on the same column keep separate values: a first one
        // on 仓库 adds " and 仓库=:reportValue1 ".
        const QString param = QStringLiteral("reportValue%1").arg(++n);
        if (c.contains) {
            head += QStringLiteral(" and ") + containsCondition(c.column, param) + u' ';
            params.insert(param, likeLiteral(c.value.toString()));
        } else {
            head += QStringLiteral(" and ") + c.column + QStringLiteral("=:") + param + u' ';
            params.insert(param, c.value);
        }
    }
    // Each added piece starts with "and", so the text before the marker must already hold a
    // condition to follow. The empty filter arguments add nothing, as the conditions are in the
    // head by now.
    const DateRangeStatement s =
        dateRangeStatement(head + QStringLiteral(" and "), dateColumn,
                           text.mid(at + kReportWhere.size()), params, from, to, {}, {});
    return {s.sql, s.params};
}

QDate monthStart(QDate today) { return QDate(today.year(), today.month(), 1); }

}  // namespace shell
