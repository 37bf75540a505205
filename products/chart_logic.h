#pragma once
#include <QRectF>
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

// The marks a chart draws, taken in order: a mark whose box would overlap
// the last mark drawn is skipped, so every mark of a short series shows and
// a long one shows those that can still be read. Returns the indexes drawn.
std::vector<size_t> marksShown(const std::vector<QRectF>& boxes);

}  // namespace products
