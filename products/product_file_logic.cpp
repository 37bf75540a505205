/*
 * Builds the product list's statements and makes the product file's deletes and regenerations. The
 * statement functions only put SQL and bound values together; openList runs them on the caller's
 * query. The functions that write open a transaction on the connection string, and helpers given
 * the same string work inside it, so a failure before the commit undoes that transaction's
 * changes. The report and chart functions run nothing either: they return text and parameters for
 * others to execute.
 */
#include "products/product_file_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/keyword_search.h"
#include "shell/oplog.h"
#include "shell/text_helpers.h"
#include <limits>

namespace products {

namespace {

// The category entry that stands for no filter. It is compared as text, so it must equal the entry
// the window passes.
const QString kAllCategories = QStringLiteral("所有类别");

ListStatement statement(const QString& sql, QVariantHash params = {}) {
    return {sql, std::move(params)};
}

int execProductSql(const QString& connStr, const QString& sql, const QVariantHash& params) {
    // A new query for each statement. Callers rely on it joining the transaction they opened on
    // the same connection string.
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    return q.exec();
}

// Removes one product's rows and SKU rows; the caller holds the transaction.
void removeProduct(const QString& connStr, const QString& operatorName, const QString& code) {
    const QVariantHash params{{QStringLiteral("code"), code}};
    // Deletes by code, not by ID, so every row that shares the code goes.
    execProductSql(connStr, QStringLiteral("delete from 商品表 where 商品编号=:code"), params);
    execProductSql(connStr, QStringLiteral("delete from 颜色尺码表 where 商品编号=:code"), params);
    // Written inside the caller's transaction, so a rollback takes the log row back together with
    // the deletes.
    shell::AddLog(connStr, operatorName, QStringLiteral("删除商品档案 商品编号：") + code);
}

}  // namespace

void openList(db::Query& q, const ListStatement& statement, int rows) {
    // Closed first because the window reuses one query for successive lists.
    q.close();
    q.setSql(statement.sql);
    for (auto it = statement.params.begin(); it != statement.params.end(); ++it)
        q.bind(it.key(), it.value());
    q.openFirst(rows);
}

ListStatement allProductsStatement() {
    return statement(QStringLiteral("select * from 商品表 order by 商品编号"));
}

// Newest means highest ID; no date is looked at.
ListStatement newestProductsStatement() {
    return statement(QStringLiteral("select * from 商品表 order by ID desc limit 30"));
}

ListStatement categoryStatement(const QString& category) {
    if (category.isEmpty() || category == kAllCategories) return allProductsStatement();
    return statement(QStringLiteral("select * from 商品表 where 商品类别=:category order by 商品编号"),
                     {{QStringLiteral("category"), category}});
}

ListStatement exactCodeStatement(const QString& code) {
    return statement(QStringLiteral("select * from 商品表 where 商品编号=:code order by ID"),
                     {{QStringLiteral("code"), code}});
}

// Each filled filter adds one condition, and all are joined with "and", so a product must meet
// every one. The exact code narrows the other filters and does not replace them.
ListStatement searchStatement(const ProductFilter& filter) {
    QStringList conditions;
    QVariantHash params;
    // The category is compared as typed: the tree puts exact names there.
    if (!filter.category.trimmed().isEmpty()) {
        conditions << QStringLiteral("商品类别=:category");
        params.insert(QStringLiteral("category"), filter.category);
    }
    if (!filter.exactCode.isEmpty()) {
        conditions << QStringLiteral("商品编号=:exactcode");
        params.insert(QStringLiteral("exactcode"), filter.exactCode);
    }
    // Column names cannot be bound, so they come from this fixed table; the typed texts travel as
    // parameters.
    const std::pair<QString, QString> contains[] = {
        {QStringLiteral("商品编号"), filter.code},   {QStringLiteral("品名"), filter.name},
        {QStringLiteral("规格"), filter.guige},       {QStringLiteral("助记码"), filter.mnemonic},
        {QStringLiteral("备注"), filter.remark},     {QStringLiteral("品牌"), filter.brand},
    };
    int n = 0;
    for (const auto& [column, text] : contains) {
        if (text.trimmed().isEmpty()) continue;
        // Numbers the filters in use, not the table's entries: with just name and brand filled,
        // they become f1 and f2. Condition and value must share the same name.
        const QString param = QStringLiteral("f%1").arg(++n);
        conditions << shell::containsCondition(column, param);
        params.insert(param, shell::likeLiteral(text.trimmed()));
    }
    QString sql = QStringLiteral("select * from 商品表");
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return statement(sql + QStringLiteral(" order by ID"), params);
}

QVariantMap productRowById(const QString& connStr, const QVariant& id) {
    QVariantMap row;
    // Without an id there is nothing to look up, and the empty map tells the caller so, just as
    // for a row deleted meanwhile.
    if (id.isNull()) return row;
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 商品表 where ID=:id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (q.eof()) return row;
    const std::vector<QVariant> values = q.row(0);
    // Relies on the row's values standing in the same order as the field names.
    for (int i = 0; i < q.fieldCount(); ++i) row.insert(q.fieldNames().at(i), values.at(i));
    return row;
}

BarcodeMatch findBarcode(const QString& connStr, const QString& barcode) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 商品编号 from 颜色尺码表 where 条码=:barcode order by 编号"));
    q.bind(QStringLiteral("barcode"), barcode);
    q.open();
    if (q.recordCount() == 0) return {};
    // The SKU row with the lowest 编号 supplies the code. The flag counts SKU rows, not products, so
    // two rows of one product with the same barcode set it too.
    return {q.field(0).asString(), q.recordCount() > 1};
}

DeleteOutcome deleteProduct(const QString& connStr, const QString& operatorName,
                            const QString& code) {
    db::Transaction transaction(connStr);
    // Counted inside the transaction that deletes, because the count decides which kind of delete
    // follows.
    const qint64 count =
        db::Query::scalar(connStr, QStringLiteral("select count(*) from 商品表 where 商品编号=:code"),
                          {{QStringLiteral("code"), code}})
            .asInteger();
    // Leaves without a commit, which is harmless as nothing has been written.
    if (count == 0) return DeleteOutcome::Missing;
    if (count == 1) {
        removeProduct(connStr, operatorName, code);
        transaction.commit();
        return DeleteOutcome::Deleted;
    }
    // A code held by several rows cannot tell which one the operator meant:
    // the duplicates of every code go, each code's oldest row stays.
    execProductSql(connStr,
         QStringLiteral("delete from 商品表 where 商品编号 in (select 商品编号 from 商品表 group by "
                        "商品编号 having count(商品编号)> 1)\n"
                        "and ID not in (select min(ID) from 商品表 group by 商品编号 having "
                        "count(商品编号)>1) "),
         {});
    // The SKU rows stay, because the surviving product row still carries the code. If one code has
    // the IDs 3, 7 and 9, then 7 and 9 are gone and 3 remains.
    shell::AddLog(connStr, operatorName, QStringLiteral("删除重复的商品档案 商品编号：") + code);
    transaction.commit();
    return DeleteOutcome::DuplicatesRemoved;
}

void deleteListedProducts(const QString& connStr, const QString& operatorName,
                          const QStringList& codes) {
    // One transaction around the whole loop: if the tenth code fails, the nine before it come
    // back.
    db::Transaction transaction(connStr);
    // A code listed twice is harmless: the first pass removes all its rows, and the second deletes
    // nothing but still writes its log row.
    for (const QString& code : codes) removeProduct(connStr, operatorName, code);
    shell::AddLog(connStr, operatorName, QStringLiteral("删除列表商品档案"));
    transaction.commit();
}

// In each step coalesce takes the first price that is not null: last posted sale, last purchase,
// current price. With a last sale at 12 and a purchase at 8 the price becomes 12; without the sale
// it becomes 8. "is distinct from" skips rows whose price would not change and, unlike "<>", also
// compares nulls correctly.
void regenerateSalePrices(const QString& connStr) {
    // Every product at once holds the write lock for seconds, which the
    // tills must not wait for: the products go in steps by ID, each its own
    // short transaction. A step reads and writes its prices under its own
    // lock, so each price is exact whatever is saved meanwhile, and a run
    // cut short leaves each product with its new price or its old one.
    constexpr int kStep = 500;
    // The lower bound is exclusive and starts at the smallest possible number, so the first step
    // begins at the lowest ID, whatever it is.
    for (qint64 from = std::numeric_limits<qint64>::min();;) {
        db::Transaction transaction(connStr);
        // The upper bound is the last of the next 500 existing IDs, so gaps do not shrink a step.
        // With IDs 1 to 400 and 900 to 1200, the first step ends at 999 and the second at 1200.
        const db::Field to = db::Query::scalar(
            connStr,
            QStringLiteral("select max(ID) from (select ID from 商品表 where ID>:from order by ID "
                           "limit :step)"),
            {{QStringLiteral("from"), from}, {QStringLiteral("step"), kStep}});
        // max over no rows yields null, which means that no product is left. This is the loop's
        // only normal exit.
        if (to.isNull()) return;
        // Only posted sales set a price: a draft document is no price the
        // shop asked. Without any sale the last purchase line's price
        // serves, and a product never sold nor bought keeps the price it has.
        execProductSql(connStr,
             QStringLiteral(
                 "update 商品表 set 单价=新.价 from (select ID, coalesce("
                 "(select 实价 from 销售记录明细表 where 销售记录明细表.商品编号=商品表.商品编号 "
                 "and 有效=-1 order by 编号 desc limit 1), "
                 "(select 单价 from 采购明细记录表 where 采购明细记录表.商品编号=商品表.商品编号 "
                 "order by 编号 desc limit 1), "
                 "单价) as 价 from 商品表 where ID>:from and ID<=:to) as 新 "
                 "where 商品表.ID=新.ID and 商品表.单价 is distinct from 新.价"),
             {{QStringLiteral("from"), from}, {QStringLiteral("to"), to.asInteger()}});
        transaction.commit();
        // The next step starts strictly above this ID, so no product is handled twice and the loop
        // always advances.
        from = to.asInteger();
    }
}

void regenerateMnemonics(const QString& connStr, const std::vector<NamedProduct>& rows) {
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    // Set once and run for each row with new values. An ID deleted since the list was read matches
    // no row and changes nothing.
    q.setSql(QStringLiteral("update 商品表 set 助记码=:code where ID=:id"));
    for (const NamedProduct& row : rows) {
        q.bind(QStringLiteral("code"), shell::get_pymX(row.name).toLower());
        q.bind(QStringLiteral("id"), row.id);
        q.exec();
    }
    transaction.commit();
}

// The head ends in "and ", so it is no complete statement: a condition on dateField must follow
// it, and then the tail. The parameter key includes the colon here, unlike the names bound
// elsewhere in this file.
DateReport purchaseHistoryReport(const QString& code) {
    return {QStringLiteral("select 单号,短日期,商名,商品编号,品名,规格,颜色,尺码,批次,条码,单位,数量,"
                           "实价 as 进价 from 采购明细记录表 where 有效=-1 and 商品编号=:code and "),
            QStringLiteral(" 短日期"),
            QStringLiteral(" group by 单号,短日期,商名,商品编号,品名,规格,颜色,尺码,批次,条码,单位,"
                           "数量,实价 "),
            {{QStringLiteral(":code"), code}}};
}

// The label and value fields name columns of the select, so renaming an alias there means changing
// it here too.
ChartQuery purchasePriceChart(const QString& code) {
    return {QStringLiteral("select sum(实价) as 进价,短日期 from 采购明细记录表 where 有效=-1 and "
                           "商品编号=:code group by 短日期"),
            {{QStringLiteral(":code"), code}},
            QStringLiteral("短日期"),
            QStringLiteral("进价")};
}

// Built like the purchase chart, but it reads the posted sales lines and names its value column
// 售价.
ChartQuery salePriceChart(const QString& code) {
    return {QStringLiteral("select sum(实价) as 售价,短日期 from 销售记录明细表 where 有效=-1 and "
                           "商品编号=:code group by 短日期"),
            {{QStringLiteral(":code"), code}},
            QStringLiteral("短日期"),
            QStringLiteral("售价")};
}

}  // namespace products
