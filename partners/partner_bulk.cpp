/*
 * Changes many partner, document and ledger rows at once, each change inside one transaction.
 * Three helpers carry the work: one repeats a statement per listed partner, one runs a fixed set
 * of statements with shared parameters, and one reads a figure per customer and writes its
 * opposite to a ledger. The public functions supply the SQL and the values to bind. Clearing a
 * listed balance or points adds a ledger row and leaves the earlier rows as they are.
 */
#include "partners/partner_bulk.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/customer_figures.h"
#include "shell/text_helpers.h"

namespace partners {
namespace {

// Runs `sql` once per listed partner, `bindRow` binding each row's values,
// all in one transaction; `progress`, when given, hears each row done.
void forEachListed(const QString& connStr, const QList<ListedPartner>& rows, const QString& sql,
                   const std::function<void(db::Query&, const ListedPartner&)>& bindRow,
                   const std::function<void(int done)>& progress = {}) {
    // An exception from any row, or from `progress`, skips the commit below. Progress is therefore
    // heard while the changes are still uncommitted.
    db::Transaction t(connStr);
    db::Query q(connStr);
    for (int i = 0; i < rows.size(); ++i) {
        q.setSql(sql);
        bindRow(q, rows[i]);
        q.exec();
        if (progress) progress(i + 1);
    }
    t.commit();
}

// Each statement gets every entry of `params` bound, so statements run together use the same
// parameter names.
void runAll(const QString& connStr, std::initializer_list<const char*> statements, const QVariantHash& params) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    for (const char* sql : statements) {
        q.setSql(QString::fromUtf8(sql));
        for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
        q.exec();
    }
    t.commit();
}

// Writes the opposite of each listed customer's `figure` through `insert`.
int writeCorrections(const QString& connStr, const QList<ListedPartner>& rows, const LedgerStamp& stamp,
                     const QString& insert, const std::function<Figure(const ListedPartner&)>& figure) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    int written = 0;
    for (const ListedPartner& row : rows) {
        const Figure f = figure(row);
        // A figure without a row counts as 0, so that customer is skipped and not counted in the
        // result.
        const double value = f ? f->asNumber() : 0;
        if (value == 0) continue;
        q.setSql(insert);
        // The sign is turned so that the sum comes to zero: a balance of -120 gets a row of 120,
        // and 350 points get a row of -350.
        q.bind(QStringLiteral("amount"), -value);
        q.bind(QStringLiteral("day"), stamp.date);
        q.bind(QStringLiteral("operator"), stamp.operatorName);
        q.bind(QStringLiteral("name"), row.name);
        q.bind(QStringLiteral("code"), row.code);
        q.bind(QStringLiteral("warehouse"), stamp.warehouse);
        q.exec();
        ++written;
    }
    t.commit();
    return written;
}

}  // namespace

// Rows are matched by code alone, so every row of 客户表 holding a listed code gets the discount.
void setListedMemberDiscount(const QString& connStr, const QList<ListedPartner>& rows, double discount) {
    forEachListed(connStr, rows, QStringLiteral("update 客户表 set 会员折扣=:discount where 客户编号=:code"),
                  [discount](db::Query& q, const ListedPartner& row) {
                      q.bind(QStringLiteral("discount"), discount);
                      q.bind(QStringLiteral("code"), row.code);
                  });
}

void setListedPriceType(const QString& connStr, const QList<ListedPartner>& rows, const QString& priceType) {
    forEachListed(connStr, rows, QStringLiteral("update 客户表 set 价格类型=:type where 客户编号=:code"),
                  [&priceType](db::Query& q, const ListedPartner& row) {
                      q.bind(QStringLiteral("type"), priceType);
                      q.bind(QStringLiteral("code"), row.code);
                  });
}

// The mnemonic comes from the name in the list, not from the stored row. If two listed partners
// share a code, the later one's mnemonic stays.
void setListedMnemonics(const QString& connStr, const QList<ListedPartner>& rows,
                        const std::function<void(int done)>& progress) {
    forEachListed(connStr, rows, QStringLiteral("update 客户表 set 助记码=:mnemonic where 客户编号=:code"),
                  [](db::Query& q, const ListedPartner& row) {
                      q.bind(QStringLiteral("mnemonic"), shell::get_pymX(row.name).toLower());
                      q.bind(QStringLiteral("code"), row.code);
                  },
                  progress);
}

// customerBalanceByName picks ledger rows by name, so the correction counts in that balance only
// because it carries the listed name.
int clearListedBalances(const QString& connStr, const QList<ListedPartner>& rows, const LedgerStamp& stamp) {
    return writeCorrections(
        connStr, rows, stamp,
        QStringLiteral("insert into 客户余额明细账(付款金额,付款日期,付款方式,操作员,单位名称,单位编号,备注,仓库) "
                       "values(:amount,:day,'其他',:operator,:name,:code,'列表清零',:warehouse)"),
        [&connStr](const ListedPartner& row) { return customerBalanceByName(connStr, row.code, row.name); });
}

// customerRawPoints picks ledger rows by code, so here it is the listed code that makes the
// correction count.
int clearListedPoints(const QString& connStr, const QList<ListedPartner>& rows, const LedgerStamp& stamp) {
    return writeCorrections(
        connStr, rows, stamp,
        QStringLiteral("insert into 积分明细账(操作积分,操作日期,操作员,客户名称,客户编号,备注,仓库) "
                       "values(:amount,:day,:operator,:name,:code,'列表清零',:warehouse)"),
        [&connStr](const ListedPartner& row) { return customerRawPoints(connStr, row.code); });
}

void clearAllOpeningBalances(const QString& connStr) { runAll(connStr, {"update 客户表 set 期初余额=0"}, {}); }

void clearAllOpeningPoints(const QString& connStr) { runAll(connStr, {"update 客户表 set 期初积分=0"}, {}); }

// The updates run as a callback of rewriteCustomerRowsOf, which is given the code and the name
// they concern. Rows are chosen by name, whatever code they hold, and the partner's own row in 客户表
// is not touched.
void restampCustomerCode(const QString& connStr, const QString& code, const QString& name) {
    shell::rewriteCustomerRowsOf(connStr, {code}, {name}, [&] {
        runAll(connStr,
               {"update 销售记录表 set 客户编号=:code where 客户名称=:name",
                "update 销售记录明细表 set 客户编号=:code where 客户名=:name",
                "update 客户余额明细账 set 单位编号=:code where 单位名称=:name",
                "update 积分明细账 set 客户编号=:code where 客户名称=:name"},
               {{QStringLiteral("code"), code}, {QStringLiteral("name"), name}});
    });
}

// No wrapper is needed here: supplier balances are summed from these rows at each read.
// supplierBalance selects purchase lines and ledger rows by code, so both must be restamped to
// count.
void restampSupplierCode(const QString& connStr, const QString& code, const QString& name) {
    runAll(connStr,
           {"update 采购明细表 set 商号=:code where 商名=:name",
            "update 采购明细记录表 set 商号=:code where 商名=:name",
            "update 供应商余额明细账 set 单位编号=:code where 单位名称=:name"},
           {{QStringLiteral("code"), code}, {QStringLiteral("name"), name}});
}

// With separator ";" the values " A ", " " and "B" give "A;B" when trimmed and " A ;B" when not. A
// list of blanks gives an empty string.
QString joinNonBlank(const QStringList& values, const QString& separator, bool trimmed) {
    QStringList kept;
    for (const QString& v : values)
        if (!v.trimmed().isEmpty()) kept << (trimmed ? v.trimmed() : v);
    return kept.join(separator);
}

}  // namespace partners
