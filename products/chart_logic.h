#pragma once
#include <QString>
#include <QVariantMap>
#include <vector>

// The rows a chart draws, without a window.
namespace products {

struct ChartPoint {
    QString label;
    double value = 0;
};

// One point per row of `sql` (its parameters bound from `params`), in the
// order the rows come: the label from the column `labelField`, the value
// from `valueField`. Throws db::DbError, also for a column the rows lack.
std::vector<ChartPoint> readChartPoints(const QString& connStr, const QString& sql, const QVariantMap& params,
                                        const QString& labelField, const QString& valueField);

}  // namespace products
