/*
 * Runs the SQL that reads a stored purchase, its supplier and its payments, and that inserts a new
 * payment row. The open functions leave an open result in the caller's query; the others build
 * their own query from the connection string and return plain values or fill a table. No state is
 * kept between calls. Payments are looked up by document number and supplier name together, so a
 * row recorded under another name is not found.
 */
#include "purchasing/purchase_look_logic.h"
#include "documents/saved_document.h"
#include "purchasing/purchase_line_rules.h"
#include <QDate>

namespace purchasing {

std::vector<ui::MemField> savedPurchaseLineFields() {
    std::vector<ui::MemField> fields = purchaseLineFields();
    fields.push_back({QStringLiteral("cangku"), ui::FieldType::Text});
    fields.push_back({QStringLiteral("zhekou"), ui::FieldType::Number});
    return fields;
}

void openSavedPurchaseHeader(db::Query& q, const QString& number) {
    // The header is the row of this number whose 运费 is not null, the lowest 编号 deciding between
    // several. The save applies the same 运费 test, so a null 运费 would hide the header from both.
    q.setSql(QStringLiteral("select * from 采购明细表 where 单号=:n and 运费 is not null order by 编号 limit 1"));
    q.bind(QStringLiteral("n"), number);
    q.open();
}

void loadSavedPurchaseLines(const QString& connStr, ui::MemTable& lines, const QString& number) {
    // Each pair is a table field and its stored column. ID receives 编号, by which the save later
    // finds the line's old time.
    static const documents::StoredColumn kColumns[] = {
        {"商品编号", "商品编号"}, {"pinming", "品名"},   {"shuliang", "数量"},   {"guige", "规格"},
        {"yanse", "颜色"},       {"chima", "尺码"},     {"danjia", "单价"},     {"danwei", "单位"},
        {"jinjia", "进价"},      {"shijia", "实价"},    {"zjma", "助记码"},     {"leibie", "商品类别"},
        {"pinpai", "品牌"},      {"beizhu", "备注"},    {"ID", "编号"},
        {"pifajia", "批发价"},   {"huiyuanjia", "会员价"}, {"zhekou", "折扣"}, {"SPbeizhu", "商品备注"},
        {"fzdanwei", "辅助单位"}, {"fzxishu", "单位系数"}, {"Beizhu2", "备注行二"}, {"pici", "批次"},
        {"fandian", "返点"},     {"c1", "c1"},          {"c2", "c2"},           {"c3", "c3"},
        {"cangku", "仓库"}};
    db::Query rows(connStr);
    rows.setSql(QStringLiteral("select * from 采购明细记录表 where 单号=:n order by 编号"));
    rows.bind(QStringLiteral("n"), number);
    rows.open();
    try {
        // The barcode is missing from the column list because it has to be trimmed, which the
        // callback does.
        documents::appendStoredLines(lines, rows, kColumns, [&] {
            lines.setValue(QStringLiteral("tiaoma"), rows.field(QStringLiteral("条码")).asString().trimmed());
        });
    } catch (...) {
        // This clears the whole table, including rows it held before the call.
        lines.emptyTable();
        throw;
    }
}

// Filters on 进货单号 rather than 单号, so a settlement row with its own number still counts if it names
// this purchase.
double supplierPaymentSum(const QString& connStr, const QString& supplierName, const QString& number) {
    return db::Query::scalar(connStr,
                             QStringLiteral("select sum(付款金额) from 供应商余额明细账 where 单位名称=:s and 进货单号=:n"),
                             {{QStringLiteral("s"), supplierName}, {QStringLiteral("n"), number}})
        .asNumber();
}

void openSupplierPayments(db::Query& q, const QString& supplierName, const QString& number) {
    q.setSql(QStringLiteral("select 编号,单号,付款日期 as 日期,付款金额,'付款' as 类型,备注,单位名称,单位编号,操作员,"
                            "付款方式 from 供应商余额明细账 where 单位名称=:s and 进货单号=:n order by 编号"));
    q.bind(QStringLiteral("s"), supplierName);
    q.bind(QStringLiteral("n"), number);
    q.open();
}

std::optional<SupplierRow> findSupplier(const QString& connStr, const QString& name) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 客户编号,客户地址,联系方式,联系人 from 客户表 where 客户名称=:name "
                            "and 客户类型='供应商' order by ID limit 1"));
    q.bind(QStringLiteral("name"), name);
    q.open();
    if (q.eof()) return std::nullopt;
    // Fields are read by position, so the select list must keep the order of SupplierRow's
    // members.
    return SupplierRow{q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString()};
}

QStringList supplierNames(const QString& connStr) {
    return db::Query::firstColumn(connStr,
                                  QStringLiteral("select 客户名称 from 客户表 where 客户类型='供应商' order by ID"));
}

void addSupplierPayment(const QString& connStr, const SupplierPayment& p) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 供应商余额明细账(付款金额,付款日期,付款方式,操作员,单位名称,单位编号,备注,仓库,"
                            "单号,进货单号) values(:str1,:str2,:str3,:str4,:str5,:str6,:str8,:str9,:str10,:str11)"));
    // The numbers only name placeholders and may have gaps. The document number goes into both 单号
    // and 进货单号: the save moves rows by the first, the payment queries find them by the second.
    const std::pair<int, QVariant> values[] = {
        {1, p.amount},       {2, QDate::currentDate().toString(Qt::ISODate)},
        {3, p.account},      {4, p.operatorName},
        {5, p.supplierName}, {6, p.supplierCode},
        {8, QStringLiteral("查看进货单付款")},
        {9, p.warehouse},    {10, p.number},
        {11, p.number}};
    for (const auto& [s, v] : values) q.bind(QStringLiteral("str%1").arg(s), v);
    q.exec();
}

QString printedSupplierBalance(const QString& connStr, const QString& supplierName) {
    db::Query q(connStr);
    // Purchases enter negated and payments as stored: 3 pieces at 10 give -30, and with a payment
    // of 20 and an opening balance of 5 the result is -5. Plain union would merge two equal
    // payments into one, hence union all.
    q.setSql(QStringLiteral(
        "select sum(付款金额) from (select (-1*实价*数量) as 付款金额,商名 as 客户名称,商号 as 客户编号 from 采购明细记录表 "
        "where 有效=-1 and 商名=:name union all select 付款金额,单位名称,单位编号 from 供应商余额明细账 where 单位名称=:name "
        "union all select 期初余额,客户名称,客户编号 from 客户表 where 客户类型='供应商' and 客户名称=:name) t "
        "group by 客户名称,客户编号 limit 1"));
    q.bind(QStringLiteral("name"), supplierName);
    q.open();
    if (q.eof()) return {};
    return q.field(0).asString();
}

}  // namespace purchasing
