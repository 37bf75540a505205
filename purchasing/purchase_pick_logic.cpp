/*
 * Builds and runs the read-only SQL behind picking products for a purchase line. A typed search
 * goes through openProducts, and the SKUs of one product through openSkus; both leave the caller's
 * query open to be walked. A batch of barcodes goes through productsOfBarcodes, which resolves
 * barcodes to codes, codes to products and products to SKUs, each step binding the previous step's
 * keys as one JSON array. The two column lists are shared by the single and the batch reads, so
 * both give rows with the same fields.
 */
#include "purchasing/purchase_pick_logic.h"
#include "platform/db/query.h"
#include "purchasing/purchase_line_rules.h"
#include "shell/keyword_search.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace purchasing {

namespace {

// What the picker shows and a line takes: not every column of 商品表, so
// that a long list reads quickly.
const QString kProductColumns = QStringLiteral(
    "商品类别,商品编号,品名,规格,单位,进价,单价,会员价,批发价,品牌,备注,助记码,辅助单位,单位系数");
// What tells one SKU from another, as a line takes it.
const QString kSkuColumns = QStringLiteral("商品编号,颜色,尺码,批次,条码");

// `columns` qualified by `alias`.
QString qualified(const QString& columns, const QString& alias) {
    // Splits at bare commas, so a list must hold plain column names: "商品编号,颜色" with alias "s"
    // becomes "s.商品编号,s.颜色".
    QStringList names = columns.split(u',');
    for (QString& name : names) name.prepend(alias + u'.');
    return names.join(u',');
}

// Each row of `q` after its first column (the key it was asked for), by name.
QVariantMap rowAfterKey(const db::Query& q) {
    // Starts at column 1, so the json_each value never ends up among the fields of a product or
    // SKU.
    QVariantMap row;
    for (int i = 1; i < q.fieldCount(); ++i) row.insert(q.fieldNames()[i], q.value(q.recordNo(), i));
    return row;
}

}  // namespace

void openProducts(db::Query& q, const QString& connStr, const ProductSearch& search) {
    const QString key = search.text.trimmed();
    QStringList conditions;
    QVariantHash params;
    // An exact search keeps its condition even when the text is empty, so it asks for an empty
    // code instead of listing the whole table.
    if (search.exact) {
        conditions << QStringLiteral("商品编号 = :code");
        params.insert(QStringLiteral("code"), key);
    } else if (!key.isEmpty()) {
        QStringList any;
        // The six conditions share the one parameter :key, which is why it is bound only once
        // below.
        for (const char* column : {"商品编号", "品名", "规格", "助记码", "品牌", "备注"})
            any << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("key"));
        // The brackets are needed because the category is joined with "and", which binds tighter
        // than "or"; without them only the last column's match would be held to the category.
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
    // Binding goes by name, so the unordered hash does no harm.
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
}

void openSkus(db::Query& q, const QString& connStr, const QString& code) {
    q.setConnectionString(connStr);
    // arg() fills both %1, so the grouping covers exactly the selected columns and rows that agree
    // in them come out once.
    q.setSql(QStringLiteral("select %1 from 颜色尺码表 where 商品编号=:code group by %1").arg(kSkuColumns));
    q.bind(QStringLiteral("code"), code);
    q.open();
}

QString productOfBarcode(const QString& connStr, const QString& barcode) {
    // When several SKU rows share a barcode the lowest 编号 wins; productsOfBarcodes uses the same
    // order so that both name the same product.
    return db::Query::scalar(connStr, QStringLiteral("select 商品编号 from 颜色尺码表 where 条码=:code order by 编号 limit 1"),
                             {{QStringLiteral("code"), barcode}})
        .asString();
}

QHash<QString, BarcodeProduct> productsOfBarcodes(const QString& connStr, const QStringList& barcodes) {
    QHash<QString, BarcodeProduct> found;
    QHash<QString, QStringList> barcodesOfCode;  // the SKU's code: the barcodes it answers
    db::Query q(connStr);
    // The code of the first SKU carrying each barcode, as one barcode at a
    // time finds it.
    q.setSql(QStringLiteral("select j.value,(select 商品编号 from 颜色尺码表 where 条码=j.value order by 编号 limit 1) "
                            "from json_each(:barcodes) j"));
    q.bind(QStringLiteral("barcodes"), jsonTextList(barcodes));
    q.open();
    for (; !q.eof(); q.next()) {
        // The subselect gives null for a barcode that no SKU row carries.
        if (q.field(1).isNull()) continue;
        found.insert(q.field(0).asString(), {});
        // Barcodes are gathered under their code so that a product is read once: if 111 and 222
        // both lead to code A, one product row serves both.
        barcodesOfCode[q.field(1).asString()] << q.field(0).asString();
    }
    if (found.isEmpty()) return found;

    // The product of each code: the first in code order, as the search lists them.
    QHash<QString, QStringList> barcodesOfProduct;  // the product's own code: its barcodes
    q.setSql(QStringLiteral("select j.value,%1 from json_each(:codes) j join 商品表 p on p.商品编号=j.value "
                            "order by j.key,p.商品编号")
                 .arg(qualified(kProductColumns, QStringLiteral("p"))));
    q.bind(QStringLiteral("codes"), jsonTextList(barcodesOfCode.keys()));
    q.open();
    QString previous;
    for (; !q.eof(); q.next()) {
        const QString code = q.field(0).asString();
        // The order by j.key keeps the rows of one code together, so comparing with the previous
        // row is enough: of the rows A, A, B the second A is skipped.
        if (q.recordNo() > 0 && code == previous) continue;
        previous = code;
        const QVariantMap product = rowAfterKey(q);
        for (const QString& barcode : barcodesOfCode.value(code)) found[barcode].product = product;
        // Keyed by the code as 商品表 holds it, since the SKU read below joins on the product's own
        // code. Appending matters, as two SKU codes may meet in one product.
        barcodesOfProduct[q.field(QStringLiteral("商品编号")).asString()] << barcodesOfCode.value(code);
    }
    if (barcodesOfProduct.isEmpty()) return found;

    q.setSql(QStringLiteral("select j.value,%1 from json_each(:codes) j join 颜色尺码表 s on s.商品编号=j.value "
                            "group by j.value,%1 order by j.value,%1")
                 .arg(qualified(kSkuColumns, QStringLiteral("s"))));
    q.bind(QStringLiteral("codes"), jsonTextList(barcodesOfProduct.keys()));
    q.open();
    for (; !q.eof(); q.next()) {
        const QVariantMap sku = rowAfterKey(q);
        // Each SKU row goes to every barcode of its product, not just to the barcode it carries
        // itself.
        for (const QString& barcode : barcodesOfProduct.value(q.field(0).asString())) found[barcode].skus.push_back(sku);
    }
    return found;
}

QString jsonTextList(const QStringList& values) {
    // The JSON writer does the quoting, so a value may hold quotes or commas. An empty list
    // becomes [], for which json_each gives no rows.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QVariantMap currentRow(const db::Query& q) {
    QVariantMap row;
    // An empty result has no current row to read, so the map stays empty.
    if (q.recordCount() == 0) return row;
    const std::vector<QVariant> values = q.row(q.recordNo());
    for (int i = 0; i < q.fieldCount(); ++i) row.insert(q.fieldNames()[i], values[i]);
    return row;
}

QStringList skuKey(const QVariantMap& line) {
    QStringList key;
    // Must walk the same fields in the same order and convert them the same way as skuKeyOfLine,
    // or keys of equal SKUs would not compare equal.
    for (const char* field : kSkuFields) key << db::Field(line.value(QString::fromUtf8(field))).asString();
    return key;
}

QStringList skuKeyOfLine(const ui::MemTable& lines, int row) {
    QStringList key;
    for (const char* field : kSkuFields) key << db::Field(lines.value(row, QString::fromUtf8(field))).asString();
    return key;
}

}  // namespace purchasing
