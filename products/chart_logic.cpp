/*
 * Turns a statement's rows into chart points and picks which value marks can be drawn without
 * overlapping.
 */
#include "products/chart_logic.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace products {

std::vector<ChartPoint> readChartPoints(const QString& connStr, const QString& sql, const QVariantMap& params,
                                        const QString& labelField, const QString& valueField) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto p = params.cbegin(); p != params.cend(); ++p) q.bind(p.key(), p.value());
    q.open();
    const QStringList fields = q.fieldNames();
    // Finds a column's index regardless of letter case. It runs before the rows are read, so a
    // missing column throws even when there are none.
    const auto column = [&fields](const QString& name) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        throw db::DbError(QStringLiteral("chart: no column ") + name);
    };
    const int label = column(labelField);
    const int value = column(valueField);
    std::vector<ChartPoint> points;
    for (; !q.eof(); q.next()) points.push_back({q.field(label).asString(), q.field(value).asNumber()});
    return points;
}

std::vector<size_t> marksShown(const std::vector<QRectF>& boxes) {
    std::vector<size_t> shown;
    // Boxes spanning 0-10, 8-18 and 12-22 on one line give 0 and 2: the third is compared with the
    // first, not with the skipped second.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (shown.empty() || !boxes[i].intersects(boxes[shown.back()])) shown.push_back(i);
    return shown;
}

}  // namespace products
