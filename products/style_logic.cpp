/*
 * Reads, checks, inserts, updates and deletes the rows of 款式表, with a query of its own for each
 * database call. An id of 0 marks a row not stored yet. Callers run styleRowTooLong before
 * saveStyleRow, which does not check lengths itself.
 */
#include "products/style_logic.h"
#include "platform/db/query.h"
#include "platform/ui/text_limit.h"

namespace products {
namespace {

constexpr int kWidth = 50;  // every column of 款式表

}  // namespace

std::vector<StyleRow> readStyleRows(const QString& connStr) {
    db::Query q(connStr);
    // 编号 breaks ties between rows of one style. The fields are read by position below, so the
    // column order matters.
    q.setSql(QStringLiteral("select 编号,款式,颜色,尺码,条码,批次 from 款式表 order by 款式,编号"));
    q.open();
    std::vector<StyleRow> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                        q.field(4).asString(), q.field(5).asString()});
    return rows;
}

std::optional<QString> styleRowTooLong(const StyleRow& row) {
    const std::pair<const char*, const QString*> values[] = {
        {"款式", &row.style}, {"颜色", &row.yanse}, {"尺码", &row.chima}, {"条码", &row.tiaoma}, {"批次", &row.pici}};
    for (const auto& [label, value] : values)
        if (auto refusal = ui::tooLong(QString::fromUtf8(label), *value, kWidth)) return refusal;
    return std::nullopt;
}

qint64 saveStyleRow(const QString& connStr, const StyleRow& row) {
    db::Query q(connStr);
    q.setSql(row.id == 0 ? QStringLiteral("insert into 款式表(款式,颜色,尺码,条码,批次) values(:k,:y,:c,:t,:p)")
                         : QStringLiteral("update 款式表 set 款式=:k,颜色=:y,尺码=:c,条码=:t,批次=:p where 编号=:id"));
    q.bind(QStringLiteral("k"), row.style);
    q.bind(QStringLiteral("y"), row.yanse);
    q.bind(QStringLiteral("c"), row.chima);
    q.bind(QStringLiteral("t"), row.tiaoma);
    q.bind(QStringLiteral("p"), row.pici);
    // The insert text has no :id parameter, so the id is bound for an update only.
    if (row.id != 0) q.bind(QStringLiteral("id"), row.id);
    q.exec();
    // A new row's id comes from the insert just run on this same query; the caller keeps it for
    // later updates.
    return row.id != 0 ? row.id : q.lastInsertId();
}

void deleteStyleRow(const QString& connStr, qint64 id) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 款式表 where 编号=:id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

}  // namespace products
