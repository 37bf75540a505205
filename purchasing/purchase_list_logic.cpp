/*
 * Makes the database changes behind the purchase list. The list statement, posting and deleting
 * build on the shared document functions with the purchase tables, while this code adds what is
 * particular to purchases: copying prices from lines to products and unifying a supplier's code.
 * Each change opens a transaction and commits as its last step, so an early return or an exception
 * leaves nothing half done.
 */
#include "purchasing/purchase_list_logic.h"
#include "documents/document_status.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace purchasing {

namespace {

constexpr const char* kHeaderColumns =
    "h.优惠金额,h.付款单号,h.已清款,h.有效,h.单号,h.付款账户,h.商号,h.商名,h.采购员,h.仓库,h.附加说明,h.摘要,h.操作员,"
    "h.日期,h.运费,h.供应商地址,h.供应商联系方式,h.供应商联系人";

// Each line's product takes the listed columns of the line, in line order.
int writeProductsFromLines(const QString& connStr, const QString& number, const QStringList& columns) {
    // Reads all lines into memory before the first update. The order by 编号 matters: if a product
    // stands on two lines with 进价 10 and then 12, the updates run in that order and 12 remains.
    db::Query lines(connStr);
    lines.setSql(QStringLiteral("select 商品编号,") + columns.join(u',') +
                 QStringLiteral(" from 采购明细记录表 where 单号=:n order by 编号"));
    lines.bind(QStringLiteral("n"), number);
    lines.open();
    QStringList sets;
    // Each column name doubles as its parameter name, so 单价 and 进价 give "单价=:单价,进价=:进价". The names
    // go into the SQL as they are, so callers must pass fixed column names and never typed text.
    for (const QString& c : columns) sets << c + QStringLiteral("=:") + c;
    QList<QVariantHash> values;
    for (lines.first(); !lines.eof(); lines.next()) {
        QVariantHash v{{QStringLiteral("code"), lines.field(QStringLiteral("商品编号")).value()}};
        for (const QString& c : columns) v.insert(c, lines.field(c).value());
        values << v;
    }
    return documents::updateEach(connStr,
                             QStringLiteral("update 商品表 set ") + sets.join(u',') +
                                 QStringLiteral(" where 商品编号=:code"),
                             values);
}

}  // namespace

void openPurchaseList(db::Query& q, const QString& connStr, const documents::DocumentListFilter& filter,
                      bool paidFromPayments) {
    documents::openDocumentList(q, connStr, kPurchaseTables,
                            {kHeaderColumns, {"h.仓库", "h.采购员", "h.商名"}, {}, paidFromPayments}, filter);
}

PostOutcome postPurchaseDocument(const QString& connStr, const QString& number) {
    db::Transaction tx(connStr);
    PostOutcome out;
    out.change = documents::postDocument(connStr, kPurchaseTables, number);
    // Leaves without a commit, before any product is touched.
    if (out.change == documents::DocumentChange::Missing) return out;
    out.products = writeProductsFromLines(
        connStr, number, {QStringLiteral("单价"), QStringLiteral("进价"), QStringLiteral("批发价"), QStringLiteral("会员价")});
    tx.commit();
    return out;
}

documents::DocumentChange deletePurchaseDocument(const QString& connStr, const QString& number, bool restoreCosts) {
    // Checked before anything is opened, so a blank number reaches neither the products nor the
    // ledger.
    if (number.trimmed().isEmpty()) return documents::DocumentChange::Missing;
    db::Transaction tx(connStr);
    // The costs come from the lines, so they are restored before the lines go.
    if (restoreCosts) writeProductsFromLines(connStr, number, {QStringLiteral("进价")});
    const documents::DocumentChange change = documents::deleteDocument(connStr, kPurchaseTables, number);
    // Costs may already have been written above. Without a deleted document they must not stay, so
    // only Done is committed.
    if (change == documents::DocumentChange::Done) tx.commit();
    return change;
}

CodeRepair unifySupplierCode(const QString& connStr, const QString& supplierName, const QString& code) {
    db::Transaction tx(connStr);
    db::Query q(connStr);
    // The three statements share the parameters :code and :name, although the ledger calls its
    // columns 单位编号 and 单位名称 and the purchase tables 商号 and 商名.
    const auto run = [&](const char* sql) {
        q.setSql(QString::fromUtf8(sql));
        q.bind(QStringLiteral("code"), code);
        q.bind(QStringLiteral("name"), supplierName);
        return q.exec();
    };
    CodeRepair r;
    r.payments = run("update 供应商余额明细账 set 单位编号=:code where 单位名称=:name");
    r.headers = run("update 采购明细表 set 商号=:code where 商名=:name");
    r.lines = run("update 采购明细记录表 set 商号=:code where 商名=:name");
    tx.commit();
    return r;
}

}  // namespace purchasing
