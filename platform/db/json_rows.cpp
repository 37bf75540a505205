/*
 * Writes the rows as compact JSON after passing each string through boundText, called only for its
 * refusal: its result is dropped.
 */
#include "platform/db/json_rows.h"
#include "platform/db/values.h"
#include <QJsonDocument>

namespace db {

QString jsonRows(const QJsonArray& rows) {
    for (const QJsonValue& row : rows)
        for (const QJsonValue& value : row.toArray())
            if (value.isString()) boundText(value.toString());
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

}  // namespace db
