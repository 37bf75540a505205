/*
 * Changes product data in bulk through SQL updates, each command in a transaction of its own that
 * is committed as its last step. Commands on listed products take one of two paths: changeListed
 * works out a new value per row from prices it has just read, while the others hand a list of
 * statements to perProduct, which repeats it for each product code. changeAll picks one statement
 * without a row filter. commandList only supplies the texts to offer and runs nothing.
 */
#include "products/product_batch_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include <QHash>

namespace products::batch {
namespace {

// The SKU table and the document lines that carry a product's SKU values.
const QStringList kSkuTables = {QStringLiteral("颜色尺码表"), QStringLiteral("采购明细记录表"),
                                QStringLiteral("拆装记录明细表"), QStringLiteral("调拨明细表"),
                                QStringLiteral("销售记录明细表"), QStringLiteral("盘点明细记录表")};

// The name is put into the SQL text, since a column name cannot be bound as a value; taking it
// from this fixed list keeps other text out of the statement.
QString columnName(Column column) {
    switch (column) {
    case Column::Danjia: return QStringLiteral("单价");
    case Column::Pifajia: return QStringLiteral("批发价");
    case Column::Huiyuanjia: return QStringLiteral("会员价");
    case Column::Jinjia: return QStringLiteral("进价");
    case Column::StockMin: return QStringLiteral("库存下限");
    case Column::Discount: return QStringLiteral("默认折扣");
    }
    return {};
}

// Runs `statements` (each with :c for the code and, when `value` is given,
// :v for its value)
// for every listed product, in one transaction.
void perProduct(const QString& connStr, const std::vector<Listed>& listed, const QStringList& statements,
                const std::function<QVariant(const Listed&)>& value, const Progress& progress) {
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    int done = 0;
    for (const Listed& product : listed) {
        for (const QString& sql : statements) {
            q.setSql(sql);
            q.bind(QStringLiteral("c"), product.code);
            // `value` applies to the whole list: when it is given, :v is bound for each statement,
            // so each of them has to contain it.
            if (value) q.bind(QStringLiteral("v"), value(product));
            q.exec();
        }
        // Counts products, not statements: two products over six tables report 1 of 2 and 2 of 2
        // for twelve updates. The last report still comes before the commit.
        if (progress) progress(++done, int(listed.size()));
    }
    transaction.commit();
}

QStringList onEveryTable(const QString& pattern) {
    QStringList statements;
    for (const QString& table : kSkuTables) statements << pattern.arg(table);
    return statements;
}

}  // namespace

// Separators take up positions too: counted from 0 they sit at 4, 8, 13 and 20 among 25 entries,
// so an inserted entry shifts the index of those after it.
QStringList commandList() {
    const QString separator = QStringLiteral("===============");
    return {QStringLiteral("列表单价按公式计算"),
            QStringLiteral("列表进价按销售单价计算"),
            QStringLiteral("列表会员价按公式计算"),
            QStringLiteral("列表批发价按公式计算"),
            separator,
            QStringLiteral("全部会员价等于单价"),
            QStringLiteral("全部批发价等于单价"),
            QStringLiteral("列表进货销售等数据采用最新进价"),
            separator,
            QStringLiteral("列表进价涨价按百分比"),
            QStringLiteral("列表单价涨价按百分比"),
            QStringLiteral("列表会员价涨价按百分比"),
            QStringLiteral("列表批发价涨价按百分比"),
            separator,
            QStringLiteral("列表商品折扣批量修改"),
            QStringLiteral("列表库存下限批量修改"),
            QStringLiteral("全部默认折扣改为1"),
            QStringLiteral("全部折扣改为客户默认折扣"),
            QStringLiteral("全部库存上限修改为默认"),
            QStringLiteral("全部库存下限修改为默认"),
            separator,
            QStringLiteral("全部期初数量改为0"),
            QStringLiteral("列表颜色尺码批次改为空白"),
            QStringLiteral("列表条码改为商品编号一样"),
            QStringLiteral("全部商品取消特价")};
}

void changeListed(const QString& connStr, const std::vector<Listed>& listed, Column column, const PriceRule& rule,
                  const Progress& progress) {
    db::Transaction transaction(connStr);
    QHash<qint64, Prices> stored;
    db::Query read(connStr);
    // The column order must match the member order of Prices, which is filled by position; it
    // differs from the order of Column.
    read.setSql(QStringLiteral("select ID,进价,单价,批发价,会员价 from 商品表"));
    read.open();
    for (; !read.eof(); read.next())
        stored.insert(read.field(0).asInteger(), {read.field(1).asNumber(), read.field(2).asNumber(),
                                                  read.field(3).asNumber(), read.field(4).asNumber()});
    db::Query write(connStr);
    const QString sql = QStringLiteral("update 商品表 set %1=:v where ID=:id").arg(columnName(column));
    int done = 0;
    // The rule gets the prices read before the first write, so a product listed twice is not
    // raised twice: at 10 plus 10 percent, both passes write 11, not 12.1.
    for (const Listed& product : listed) {
        const auto it = stored.constFind(product.id);
        // A listed id that is no longer in the table is skipped without an error, yet still counts
        // as progress.
        if (it != stored.cend())
            if (const std::optional<double> value = rule(*it)) {
                write.setSql(sql);
                write.bind(QStringLiteral("v"), *value);
                write.bind(QStringLiteral("id"), product.id);
                write.exec();
            }
        if (progress) progress(++done, int(listed.size()));
    }
    transaction.commit();
}

void blankSkuValues(const QString& connStr, const std::vector<Listed>& listed, const Progress& progress) {
    // Rows are overwritten, not merged: a product with three colours keeps three SKU rows, now
    // alike in these columns.
    perProduct(connStr, listed, onEveryTable(QStringLiteral("update %1 set 批次=' ',颜色=' ',尺码=' ' where 商品编号=:c")),
               {}, progress);
}

void barcodesToCode(const QString& connStr, const std::vector<Listed>& listed, const Progress& progress) {
    perProduct(connStr, listed, onEveryTable(QStringLiteral("update %1 set 条码=商品编号 where 商品编号=:c")), {},
               progress);
}

void adoptListedCost(const QString& connStr, const std::vector<Listed>& listed, const Progress& progress) {
    QStringList statements = {QStringLiteral("update 商品表 set 进价=:v where 商品编号=:c")};
    for (const char* table : {"拆装记录明细表", "调拨明细表", "销售记录明细表", "盘点明细记录表"})
        statements << QStringLiteral("update %1 set 进价=:v where 商品编号=:c").arg(QString::fromUtf8(table));
    // The cost comes from the caller's list, not from a fresh read as in changeListed.
    perProduct(connStr, listed, statements, [](const Listed& p) { return QVariant(p.cost); }, progress);
}

void changeAll(const QString& connStr, Whole command, double value) {
    QString sql;
    switch (command) {
    case Whole::MemberPriceIsPrice: sql = QStringLiteral("update 商品表 set 会员价=单价"); break;
    case Whole::WholesalePriceIsPrice: sql = QStringLiteral("update 商品表 set 批发价=单价"); break;
    case Whole::DiscountOne: sql = QStringLiteral("update 商品表 set 默认折扣=1"); break;
    case Whole::DiscountTo: sql = QStringLiteral("update 商品表 set 默认折扣=:v"); break;
    case Whole::StockMaxTo: sql = QStringLiteral("update 商品表 set 库存上限=:v"); break;
    case Whole::StockMinTo: sql = QStringLiteral("update 商品表 set 库存下限=:v"); break;
    case Whole::CommissionZero: sql = QStringLiteral("update 商品表 set 提成率=0"); break;
    case Whole::OpeningQuantityZero: sql = QStringLiteral("update 颜色尺码表 set 期初数量=0"); break;
    case Whole::NoSpecialPrice: sql = QStringLiteral("update 商品表 set 特价=0"); break;
    }
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    q.setSql(sql);
    // Only the three commands ending in To carry :v; for the others `value` has no effect. Left at
    // its default, it sets the column to 0.
    if (sql.contains(QStringLiteral(":v"))) q.bind(QStringLiteral("v"), value);
    q.exec();
    transaction.commit();
}

}  // namespace products::batch
