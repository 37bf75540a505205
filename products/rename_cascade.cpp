#include "products/rename_cascade.h"
#include "platform/db/query.h"

namespace products {

void renameInColumns(const QString& connStr, const std::vector<CarryingColumn>& columns,
                     const QString& oldValue, const QString& newValue) {
    for (const CarryingColumn& c : columns) {
        db::Query q(connStr);
        q.setSql(QStringLiteral("update \"%1\" set \"%2\"=:new where \"%2\"=:old")
                     .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.column)));
        q.bind(QStringLiteral("new"), newValue);
        q.bind(QStringLiteral("old"), oldValue);
        q.exec();
    }
}

}  // namespace products
