/*
 * Updates documents' status and line warehouses through SQL built around the table names of
 * `tables`, with the changing values bound as parameters. Both write paths open a db::Transaction
 * before their query and commit as the last step, so an exception on the way leaves the commit
 * undone.
 */
#include "documents/document_status.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace documents {

int updateEach(const QString& connStr, const QString& sql, const QList<QVariantHash>& values,
               const std::function<void(int done, int total)>& progress) {
    db::Transaction tx(connStr);
    db::Query q(connStr);
    int changed = 0;
    for (int i = 0; i < values.size(); ++i) {
        q.setSql(sql);
        for (auto it = values[i].cbegin(); it != values[i].cend(); ++it) q.bind(it.key(), it.value());
        // Counts are added per execution: a row matched by two sets of values counts twice.
        changed += q.exec();
        // Runs before the commit, so a callback that throws abandons the rows already updated.
        if (progress) progress(i + 1, int(values.size()));
    }
    tx.commit();
    return changed;
}

int setDocumentCleared(const QString& connStr, const shell::DocumentTables& tables, const QString& number, bool cleared,
                       std::optional<double> paid) {
    if (number.trimmed().isEmpty()) return 0;
    // A cleared document is stored as -1 and an open one as 0.
    QVariantHash values{{QStringLiteral("n"), number}, {QStringLiteral("c"), cleared ? -1 : 0}};
    QString sql = QStringLiteral("update %1 set 已清款=:c").arg(QString::fromUtf8(tables.header));
    if (paid) {
        sql += QStringLiteral(",已付金额=:p");
        values.insert(QStringLiteral("p"), *paid);
    }
    return updateEach(connStr, sql + QStringLiteral(" where 单号=:n"), {values});
}

int repairLineWarehouses(const QString& connStr, const shell::DocumentTables& tables, const char* lineWarehouse) {
    const QString header = QString::fromUtf8(tables.header), lines = QString::fromUtf8(tables.lines),
                  column = QString::fromUtf8(lineWarehouse);
    // Only lines whose header exists and names another warehouse: the count
    // says what changed, and the stock triggers run for those alone.
    const QString headerWarehouse =
        QStringLiteral("(select h.仓库 from %1 h where h.单号=%2.单号 order by h.编号 limit 1)").arg(header, lines);
    db::Transaction tx(connStr);
    db::Query q(connStr);
    // `is distinct from` also compares nulls: a line with a null warehouse under a header in
    // another one is changed, while two nulls count as equal. Should several headers share a
    // number, the one with the lowest 编号 decides.
    q.setSql(QStringLiteral("update %1 set %2=%3 where exists(select 1 from %4 h where h.单号=%1.单号) and %2 is distinct from %3")
                 .arg(lines, column, headerWarehouse, header));
    const int changed = q.exec();
    tx.commit();
    return changed;
}

}  // namespace documents
