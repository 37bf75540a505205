/*
 * Writes an edited purchase back by updating its header, then deleting all its lines and inserting
 * them again from the table. The header update comes first because it also checks that the
 * document still exists and that its paid amount is unchanged; a failed check ends the save before
 * anything else is touched. Payment rows then follow the supplier, and the old line times are read
 * before the delete destroys them. The loop over the lines creates unknown SKUs and updates
 * product prices before it stores each line. All of it becomes final at the commit.
 */
#include "purchasing/purchase_look_save.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/money.h"
#include "purchasing/purchase_save.h"
#include "shell/document_money.h"
#include <QDate>
#include <QHash>

namespace purchasing {
namespace {

// Builds each placeholder name from the prefix and the number, so "s" with 12 binds s12 and "str"
// with 8 binds str8. The numbers must match those in the SQL text; gaps do no harm.
template <typename Values>
void bindLookHeader(db::Query& q, const char* prefix, const Values& values) {
    for (const auto& [s, v] : values) q.bind(QString::fromLatin1(prefix) + QString::number(s), v);
}

// The where clause doubles as the concurrency check. If the window read 100 as paid and the row
// now holds 150, no row matches and nothing is overwritten. A null 已付金额 counts as 0, and both
// sides pass through ccur so that they are compared in the same form.
documents::EditResult updateLookHeader(const QString& connStr, const EditedPurchaseHeader& h) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "UPDATE 采购明细表 SET 商号=:s1,商名=:s2,采购员=:s3,仓库=:s4,摘要=:s6,附加说明=:s7,运费=:s12,日期=:s13,"
        "供应商地址=:s14,供应商联系方式=:s15,供应商联系人=:s16,已付金额=:s17,已清款=:s18,优惠金额=:s19 "
        "where 单号=:n and 运费 is not null and ccur(ifnull(已付金额,0))=ccur(:loaded)"));
    const std::pair<int, QVariant> values[] = {
        {1, h.supplierCode}, {2, h.supplierName}, {3, h.purchaser}, {4, h.warehouse}, {6, h.summary},
        {7, h.note},         {12, h.freight},     {13, h.date},     {14, h.address},  {15, h.phone},
        {16, h.contact},     {17, h.paid},        {18, shell::editedDocumentSettled(h.total, h.paid) ? 1 : 0},
        {19, h.discountAmount}};
    bindLookHeader(q, "s", values);
    q.bind(QStringLiteral("n"), h.number);
    q.bind(QStringLiteral("loaded"), h.loadedPaid);
    if (q.exec() > 0) return documents::EditResult::Saved;
    // No row was updated, which has two possible causes. Repeating the test without the paid
    // amount tells them apart: a hit means the amount differs, a null result means the header is
    // gone.
    const bool exists = !db::Query::scalar(connStr, QStringLiteral("select 1 from 采购明细表 where 单号=:n and 运费 is not null"),
                                           {{QStringLiteral("n"), h.number}})
                             .isNull();
    return exists ? documents::EditResult::PaidChanged : documents::EditResult::DocumentGone;
}

// The document's own payment rows; a batch settlement's rows carry their
// own number and keep their supplier.
void movePaymentRows(const QString& connStr, const EditedPurchaseHeader& h) {
    db::Query q(connStr);
    // Payments added from the window carry the document number as 单号, so this finds them whatever
    // supplier they were under before.
    q.setSql(QStringLiteral("UPDATE 供应商余额明细账 SET 单位编号=:code,单位名称=:name where 单号=:n"));
    q.bind(QStringLiteral("code"), h.supplierCode);
    q.bind(QStringLiteral("name"), h.supplierName);
    q.bind(QStringLiteral("n"), h.number);
    q.exec();
}

// Maps each stored line's 编号 to its 时间. It must run before the lines are deleted, because the
// inserted rows take their time from here.
QHash<qint64, QVariant> keptTimes(const QString& connStr, const QString& number) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 编号,时间 from 采购明细记录表 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    QHash<qint64, QVariant> kept;
    for (q.first(); !q.eof(); q.next()) kept.insert(q.field(0).asInteger(), q.field(1).value());
    return kept;
}

// The statements are built once per save and shared by all lines, so the loop only binds values.
// sku and latest are opened and closed for each check; the other three are run with exec and stay
// prepared.
struct Statements {
    db::Query sku, newSku, latest, prices, line;
    Statements(const QString& c, bool keepSalePrices) : sku(c), newSku(c), latest(c), prices(c), line(c) {
        for (db::Query* q : {&newSku, &prices, &line}) q->keepPrepared();
        sku.setSql(skuLookupSql());
        newSku.setSql(newSkuSql());
        latest.setSql(QStringLiteral("select 短日期 from 采购明细记录表 where 商品编号=:code order by 编号 desc limit 1"));
        prices.setSql(productPricesSql(keepSalePrices));
        line.setSql(QStringLiteral(
            "insert into 采购明细记录表(单号,商品编号,品名,规格,条码,进价,单位,数量,仓库,实价,单价,商品类别,助记码,"
            "商号,品牌,备注,批发价,短日期,会员价,商品备注,录入员,颜色,尺码,经手人,商名,辅助单位,单位系数,有效,"
            "付款说明,付款方式,备注行二,批次,返点,c1,c2,c3,时间) values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,"
            ":str8,:str11,:str12,:str14,:str15,:str16,:str17,:str18,:str19,:str20,:str21,:str22,:str23,:str26,"
            ":str27,:str28,:str32,:str33,:str34,:str35,:str36,:str37,:str38,:str39,:str40,:str41,:str42,:str43,"
            ":str44,:time)"));
    }
};

// A product takes the document's prices when nothing else of it was bought,
// or when this posted document is dated after its latest purchase line.
bool takesPrices(db::Query& latest, const QString& code, const EditedPurchaseHeader& h) {
    latest.bind(QStringLiteral("code"), code);
    latest.open();
    const bool none = latest.eof();
    // Latest means the highest 编号, not the greatest date. Only the first ten characters are
    // parsed, which drops a time part. An unreadable stored date gives an invalid QDate, and a
    // valid document date compares as later than that.
    const QDate last = none ? QDate() : QDate::fromString(latest.field(0).asString().left(10), Qt::ISODate);
    latest.close();
    return none || (h.posted && QDate::fromString(h.date, Qt::ISODate) > last);
}

}  // namespace

documents::EditResult saveEditedPurchaseDocument(const QString& connStr, const EditedPurchaseHeader& h,
                                                  const ui::MemTable& lines, const EditedSaveOptions& o) {
    db::Transaction t(connStr);
    // Returning here skips the commit, and the header update has changed no row, so the document
    // stays as it was.
    if (const documents::EditResult header = updateLookHeader(connStr, h); header != documents::EditResult::Saved) return header;
    movePaymentRows(connStr, h);
    const QHash<qint64, QVariant> kept = keptTimes(connStr, h.number);
    // The delete must come before the loop for another reason too: takesPrices would otherwise
    // count the document's own old lines as earlier purchases.
    db::Query drop(connStr);
    drop.setSql(QStringLiteral("delete from 采购明细记录表 where 单号=:n"));
    drop.bind(QStringLiteral("n"), h.number);
    drop.exec();

    Statements s(connStr, o.keepSalePrices);
    const auto value = [&](int r, const char* field) { return lines.value(r, QString::fromUtf8(field)); };
    const auto text = [&](int r, const char* field) { return db::Field(value(r, field)).asString(); };
    // Keeps an empty cell null instead of turning it into 0, so a missing price is not stored as a
    // price of zero.
    const auto numberOf = [&](int r, const char* field) {
        const QVariant v = value(r, field);
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    };
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString code = text(r, "商品编号");
        if (code.trimmed().isEmpty()) continue;
        // The SKU as typed (a colour with a trailing blank is a SKU of its
        // own); the barcode is stored trimmed, so it is looked up trimmed.
        s.sku.bind(QStringLiteral("code"), code);
        s.sku.bind(QStringLiteral("yanse"), text(r, "yanse"));
        s.sku.bind(QStringLiteral("chima"), text(r, "chima"));
        s.sku.bind(QStringLiteral("tiaoma"), text(r, "tiaoma").trimmed());
        s.sku.bind(QStringLiteral("pici"), text(r, "pici"));
        s.sku.open();
        const bool skuKnown = !s.sku.eof();
        s.sku.close();
        // Created inside the loop, so a later line with the same SKU finds the row and does not
        // add it twice.
        if (!skuKnown) {
            const std::pair<int, QVariant> sku[] = {{1, code},
                                                    {2, text(r, "yanse")},
                                                    {3, text(r, "chima")},
                                                    {4, text(r, "tiaoma").trimmed()},
                                                    {5, 0},
                                                    {6, o.openingWarehouse},
                                                    {7, 0},
                                                    {8, text(r, "pici")}};
            bindLookHeader(s.newSku, "str", sku);
            s.newSku.exec();
        }
        // This has to precede the insert of the line, or the product would find that very line,
        // with the same date, and not take its prices. For the same reason a second line of a
        // product normally leaves the prices set by the first.
        if (o.pricesChanged && takesPrices(s.latest, code, h)) {
            // The flag also chose the SQL in Statements, so the sale prices are bound only when
            // that statement was built to set them.
            if (!o.keepSalePrices) {
                const std::pair<int, QVariant> sale[] = {
                    {1, numberOf(r, "danjia")}, {3, numberOf(r, "pifajia")}, {4, numberOf(r, "huiyuanjia")}};
                bindLookHeader(s.prices, "str", sale);
            }
            const std::pair<int, QVariant> cost[] = {{2, numberOf(r, "shijia")}, {5, h.supplierCode}};
            bindLookHeader(s.prices, "str", cost);
            s.prices.bind(QStringLiteral("code"), code);
            s.prices.exec();
        }
        const double quantity = value(r, "shuliang").toDouble();
        // Warehouse, supplier, purchaser and date come from the header, so every line follows an
        // edit made there. The sign of the quantity picks the 付款说明 text: -2 gives 进货退货, while 3 or
        // 0 gives 进货单.
        const std::pair<int, QVariant> values[] = {
            {1, h.number},
            {2, code},
            {3, text(r, "pinming")},
            {4, text(r, "guige")},
            {5, text(r, "tiaoma").trimmed()},
            {6, numberOf(r, "jinjia")},
            {7, text(r, "danwei")},
            {8, numberOf(r, "shuliang")},
            {11, h.warehouse},
            {12, numberOf(r, "shijia")},
            {14, numberOf(r, "danjia")},
            {15, text(r, "leibie")},
            {16, text(r, "zjma")},
            {17, h.supplierCode},
            {18, text(r, "pinpai")},
            {19, text(r, "beizhu")},
            {20, numberOf(r, "pifajia")},
            {21, h.date},
            {22, numberOf(r, "huiyuanjia")},
            {23, text(r, "SPbeizhu")},
            {26, o.operatorName},
            {27, text(r, "yanse")},
            {28, text(r, "chima")},
            {32, h.purchaser},
            {33, h.supplierName},
            {34, text(r, "fzdanwei")},
            {35, numberOf(r, "fzxishu")},
            {36, h.posted ? 1 : 0},
            {37, money::currency(quantity) < 0 ? QStringLiteral("进货退货") : QStringLiteral("进货单")},
            {38, h.account},
            {39, text(r, "Beizhu2")},
            {40, text(r, "pici")},
            {41, numberOf(r, "fandian")},
            {42, text(r, "c1")},
            {43, text(r, "c2")},
            {44, text(r, "c3")}};
        bindLookHeader(s.line, "str", values);
        // A line added while editing has no stored 编号, so the lookup gives an invalid QVariant and
        // no old time is carried over.
        s.line.bind(QStringLiteral("time"), kept.value(value(r, "ID").toLongLong()));
        s.line.exec();
    }
    t.commit();
    return documents::EditResult::Saved;
}

}  // namespace purchasing
