#include "purchasing/purchase_pick_logic.h"
#include "platform/db/query.h"
#include "purchasing/purchase_line_rules.h"
#include "shell/grid_helpers.h"

namespace purchasing {

namespace {

// What the picker shows and a line takes: not every column of 商品表, so
// that a long list reads quickly.
const QString kProductColumns = QStringLiteral(
    "商品类别,商品编号,品名,规格,单位,进价,单价,会员价,批发价,品牌,备注,助记码,辅助单位,单位系数");

}  // namespace

void openProducts(db::Query& q, const QString& connStr, const ProductSearch& search) {
    const QString key = search.text.trimmed();
    QStringList conditions;
    QVariantHash params;
    if (search.exact) {
        conditions << QStringLiteral("商品编号 = :code");
        params.insert(QStringLiteral("code"), key);
    } else if (!key.isEmpty()) {
        QStringList any;
        for (const char* column : {"商品编号", "品名", "规格", "助记码", "品牌", "备注"})
            any << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("key"));
        conditions << u'(' + any.join(QStringLiteral(" or ")) + u')';
        params.insert(QStringLiteral("key"), shell::likeLiteral(key));
    }
    if (!search.category.isEmpty()) {
        conditions << QStringLiteral("商品类别 = :category");
        params.insert(QStringLiteral("category"), search.category);
    }
    QString sql = QStringLiteral("select ") + kProductColumns + QStringLiteral(" from 商品表");
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by 商品编号");
    q.setConnectionString(connStr);
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
}

void openSkus(db::Query& q, const QString& connStr, const QString& code) {
    q.setConnectionString(connStr);
    q.setSql(QStringLiteral("select 商品编号,颜色,尺码,批次,条码 from 颜色尺码表 where 商品编号=:code "
                            "group by 商品编号,颜色,尺码,批次,条码"));
    q.bind(QStringLiteral("code"), code);
    q.open();
}

QString productOfBarcode(const QString& connStr, const QString& barcode) {
    return db::Query::scalar(connStr, QStringLiteral("select 商品编号 from 颜色尺码表 where 条码=:code limit 1"),
                             {{QStringLiteral("code"), barcode}})
        .asString();
}

QVariantMap currentRow(const db::Query& q) {
    QVariantMap row;
    if (q.recordCount() == 0) return row;
    const std::vector<QVariant> values = q.row(q.recordNo());
    for (int i = 0; i < q.fieldCount(); ++i) row.insert(q.fieldNames()[i], values[i]);
    return row;
}

QStringList skuKey(const QVariantMap& line) {
    QStringList key;
    for (const char* field : kSkuFields) key << db::Field(line.value(QString::fromUtf8(field))).asString();
    return key;
}

QStringList skuKeyOfLine(const ui::MemTable& lines, int row) {
    QStringList key;
    for (const char* field : kSkuFields) key << db::Field(lines.value(row, QString::fromUtf8(field))).asString();
    return key;
}

}  // namespace purchasing
