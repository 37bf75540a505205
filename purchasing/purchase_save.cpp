/*
 * Checks a purchase document and writes it into the row reserved for its number. headerProblem,
 * lineProblem, sellsBelowCost and supplierCodeOf serve the caller beforehand; savePurchaseDocument
 * does not run them itself. The save works in one transaction: claim the reservation, create the
 * supplier if asked, fill the header, write the lines with any new product or SKU, then the
 * payment. The supplier code set on the shared header by the second step is what the later steps
 * store.
 */
#include "purchasing/purchase_save.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "products/product_rules.h"
#include "shell/document_money.h"
#include "shell/document_numbers.h"
#include "shell/text_helpers.h"
#include <QDateTime>

namespace purchasing {
namespace {

const QString kHeader = QStringLiteral("采购明细表");
// The column that tells a reservation from a saved document: it is null until the header is
// filled, and updateHeader gives it the freight.
const QString kMarker = QStringLiteral("运费");
const QString kPartners = QStringLiteral("客户表");

bool blank(const QString& s) { return s.trimmed().isEmpty(); }
QString nowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// One posted line of the table, read by field name.
struct Line {
    // Held by reference, so a Line must not outlive the table it reads.
    const ui::MemTable& table;
    int row;
    QVariant value(const char* field) const { return table.value(row, QString::fromUtf8(field)); }
    QString text(const char* field) const { return db::Field(value(field)).asString(); }
    QString trimmed(const char* field) const { return text(field).trimmed(); }
    // Null counts as 0 here, which suits comparisons; values to be stored go through numeric() so
    // that they stay null.
    double number(const char* field) const { return value(field).toDouble(); }
    // A numeric value: empty stays empty (null), as the line holds it.
    QVariant numeric(const char* field) const {
        const QVariant v = value(field);
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    }
};

void bindAll(db::Query& q, const char* prefix, std::initializer_list<std::pair<int, QVariant>> values) {
    // Builds each name from prefix and number: "str" with 8 binds :str8. The numbers may have gaps
    // but must match those in the statement's text.
    for (const auto& [s, v] : values) q.bind(QString::fromLatin1(prefix) + QString::number(s), v);
}

// The new supplier's code: the partner count + 1 with at least three digits,
// raised past every code a partner holds already.
QString createSupplier(const shell::Numbering& n, const PurchaseHeader& h, const SaveOptions& o) {
    // The count is only a starting point, because codes can lie above it: with 001, 002 and 004 in
    // use the count is 3, the search starts at 4, finds 004 taken and goes on to 005.
    const qint64 count = db::Query::scalar(n.connStr, QStringLiteral("select count(ID) from 客户表")).asInteger();
    const QString code = shell::firstFreeCode(n, kPartners, QStringLiteral("客户编号"), count + 1, QStringLiteral("3"));
    db::Query q(n.connStr);
    q.setSql(QStringLiteral("insert into 客户表(客户编号,客户名称,客户类型,客户地址,联系人,联系方式,会员折扣,"
                            "价格类型,助记码,期初余额,期初积分) values(:str1,:str2,:str3,:str4,:str5,:str6,"
                            ":str7,:str8,:str9,:str10,:str11)"));
    bindAll(q, "str", {{1, code}, {2, h.supplierName}, {3, QStringLiteral("供应商")}, {4, h.address},
                       {5, h.contact}, {6, h.phone}, {7, 1}, {8, o.retailCaption},
                       {9, shell::get_pymX(h.supplierName).toLower()}, {10, 0}, {11, 0}});
    q.exec();
    return code;
}

// Addresses the row by 编号 rather than by document number, so another document under the same
// number keeps its contents.
void updateHeader(const QString& connStr, qint64 reservedRow, const PurchaseHeader& h) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "UPDATE 采购明细表 SET 商号=:s1,商名=:s2,采购员=:s3,仓库=:s4,摘要=:s6,附加说明=:s7,有效=:s8,付款账户=:s9,"
        "运费=:s13,日期=:s14,时间=:s15,供应商地址=:s16,供应商联系方式=:s17,原价总额=:s18,供应商联系人=:s19,"
        "备注=:s20,已清款=:s28,已付金额=:s29,扣除余额=:s30,优惠金额=:s31 where 编号=:row"));
    // The sign of the total names the document: -50 makes it 进货退货, while 0 or more makes it 进货单.
    // The time is that of the save, whereas the date is the one in the header.
    bindAll(q, "s",
            {{1, h.supplierCode}, {2, h.supplierName}, {3, h.handler}, {4, h.warehouse}, {6, h.summary},
             {7, h.note}, {8, h.posted ? 1 : 0}, {9, h.account}, {13, h.freight}, {14, h.date}, {15, nowText()},
             {16, h.address}, {17, h.phone}, {18, 0}, {19, h.contact},
             {20, money::currency(h.total) < 0 ? QStringLiteral("进货退货") : QStringLiteral("进货单")},
             {28, shell::isSettled(h.total, h.paid, h.balance) ? 1 : 0}, {29, h.paid}, {30, 0},
             {31, h.discountAmount}});
    q.bind(QStringLiteral("row"), reservedRow);
    q.exec();
}

// The statements a save runs once per line, prepared once.
struct LineStatements {
    db::Query product, newProduct, sku, newSku, prices, line;
    // keepSalePrices fixes the text of the price statement for the whole save. saveLine must bind
    // by the same option, as the two texts take different parameters.
    explicit LineStatements(const QString& c, bool keepSalePrices)
        : product(c), newProduct(c), sku(c), newSku(c), prices(c), line(c) {
        // Only the four writing statements are kept prepared; product and sku are lookups that
        // exists() opens and closes for each line.
        for (db::Query* q : {&newProduct, &newSku, &prices, &line}) q->keepPrepared();
        product.setSql(QStringLiteral("select 1 from 商品表 where 商品编号=:code limit 1"));
        newProduct.setSql(QStringLiteral(
            "insert into 商品表(商品类别,商品编号,品名,助记码,规格,单位,备注,进价,单价,批发价,品牌,特价,创建时间,"
            "库存上限,库存下限,会员价,默认折扣,简介,辅助单位,单位系数) values(:str1,:str2,:str3,:str4,:str5,"
            ":str6,:str7,:str8,:str9,:str10,:str11,:str12,:str13,:str14,:str15,:str16,:str17,:str19,:str20,:str21)"));
        sku.setSql(skuLookupSql());
        newSku.setSql(newSkuSql());
        prices.setSql(productPricesSql(keepSalePrices));
        line.setSql(QStringLiteral(
            "insert into 采购明细记录表(单号,商品编号,品名,规格,条码,进价,单位,数量,仓库,实价,单价,商品类别,助记码,"
            "商号,品牌,备注,批发价,短日期,会员价,商品备注,录入员,颜色,尺码,辅助单位,单位系数,经手人,商名,有效,"
            "付款说明,付款方式,备注行二,批次,返点,c1,c2,c3) values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,"
            ":str8,:str11,:str12,:str14,:str15,:str16,:str17,:str18,:str19,:str20,:str21,:str22,:str23,:str26,"
            ":str27,:str28,:str29,:str30,:str32,:str33,:str36,:str37,:str38,:str39,:str40,:str41,:str42,:str43,"
            ":str44)"));
    }
};

// Closes the query after looking, so that saveLine can bind and open it again for the next line.
bool exists(db::Query& q) {
    q.open();
    const bool found = !q.eof();
    q.close();
    return found;
}

// Writes one line: the product if its code is new, the SKU if its combination is new, the
// product's prices if the document is posted, and last the line itself. Because the lookups run
// again for each line, two lines with the same new code create the product once and the second
// finds it.
void saveLine(LineStatements& s, const Line& l, const PurchaseHeader& h, const SaveOptions& o,
              const QString& operatorName) {
    const QString code = l.trimmed("商品编号");
    s.product.bind(QStringLiteral("code"), code);
    if (!exists(s.product)) {
        bindAll(s.newProduct, "str",
                {{1, l.text("leibie")}, {2, code}, {3, l.text("pinming")},
                 {4, shell::get_pymX(l.text("pinming")).toLower()}, {5, l.text("guige")}, {6, l.text("danwei")},
                 {7, l.text("SPbeizhu")}, {8, l.numeric("shijia")}, {9, l.numeric("danjia")},
                 {10, l.numeric("pifajia")}, {11, l.text("pinpai")}, {12, 0}, {13, nowText()},
                 {14, o.stockAlertTop}, {15, o.stockAlertBottom}, {16, l.numeric("huiyuanjia")}, {17, 1},
                 {19, QString()}, {20, QString()}, {21, 0}});
        s.newProduct.exec();
    }
    // The trimmed texts serve the lookup, the new SKU row and the line alike. Storing them
    // untrimmed would keep the next lookup from finding the row.
    const QString yanse = l.trimmed("yanse"), chima = l.trimmed("chima"), tiaoma = l.trimmed("tiaoma"),
                  pici = l.trimmed("pici");
    s.sku.bind(QStringLiteral("code"), code);
    s.sku.bind(QStringLiteral("yanse"), yanse);
    s.sku.bind(QStringLiteral("chima"), chima);
    s.sku.bind(QStringLiteral("tiaoma"), tiaoma);
    s.sku.bind(QStringLiteral("pici"), pici);
    if (!exists(s.sku)) {
        bindAll(s.newSku, "str", {{1, code}, {2, yanse}, {3, chima}, {4, tiaoma}, {5, 0}, {6, o.openingWarehouse},
                                  {7, l.numeric("shijia")}, {8, pici}});
        // The SKU starts with an opening quantity of 0 in the opening warehouse; the quantity
        // bought is recorded on the line alone.
        s.newSku.exec();
    }
    // An unposted document changes no price.
    if (h.posted) {
        // The statement that keeps sale prices has no :str1, :str3 or :str4, so these are bound
        // only for the longer one.
        if (!o.keepSalePrices)
            bindAll(s.prices, "str",
                    {{1, l.numeric("danjia")}, {3, l.numeric("pifajia")}, {4, l.numeric("huiyuanjia")}});
        // The product's 进价 takes shijia, whereas the line below stores jinjia as 进价 and shijia as
        // 实价. If a product stands on several lines, the last one's prices remain.
        bindAll(s.prices, "str", {{2, l.numeric("shijia")}, {5, h.supplierCode}});
        s.prices.bind(QStringLiteral("code"), code);
        s.prices.exec();
    }
    // A line without a barcode stores the product code in its place, although its SKU row keeps
    // the barcode empty. The line is named by its own quantity, not the document's total: a line
    // of -2 is 进货退货 even within a document headed 进货单.
    bindAll(s.line, "str",
            {{1, h.number}, {2, code}, {3, l.text("pinming")}, {4, l.text("guige")},
             {5, tiaoma.isEmpty() ? code : tiaoma}, {6, l.numeric("jinjia")}, {7, l.text("danwei")},
             {8, l.numeric("shuliang")}, {11, h.warehouse}, {12, l.numeric("shijia")}, {14, l.numeric("danjia")},
             {15, l.text("leibie")}, {16, l.text("zjma")}, {17, h.supplierCode}, {18, l.text("pinpai")},
             {19, l.text("beizhu")}, {20, l.numeric("pifajia")}, {21, h.date}, {22, l.numeric("huiyuanjia")},
             {23, l.text("SPbeizhu")}, {26, operatorName}, {27, yanse}, {28, chima}, {29, l.text("fzdanwei")},
             {30, l.numeric("fzxishu")}, {32, h.handler}, {33, h.supplierName}, {36, h.posted ? 1 : 0},
             {37, money::currency(l.number("shuliang")) < 0 ? QStringLiteral("进货退货") : QStringLiteral("进货单")},
             {38, h.account}, {39, l.text("Beizhu2")}, {40, pici}, {41, l.numeric("fandian")},
             {42, l.text("c1")}, {43, l.text("c2")}, {44, l.text("c3")}});
    s.line.exec();
}

// Money paid to the supplier, or a refund from it, under the document's own
// number.
void insertPayment(const QString& connStr, const PurchaseHeader& h, const QString& operatorName) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 供应商余额明细账(单号,付款金额,付款日期,付款方式,操作员,单位编号,单位名称,"
                            "仓库,备注,进货单号) values(:str1,:str2,:str4,:str5,:str6,:str7,:str8,:str9,:str10,"
                            ":str11)"));
    // The document number goes into both 单号 and 进货单号. The caller skips a payment of 0, so an
    // amount that is not positive here is a refund.
    bindAll(q, "str",
            {{1, h.number}, {2, h.paid}, {4, h.date}, {5, h.account}, {6, operatorName}, {7, h.supplierCode},
             {8, h.supplierName}, {9, h.warehouse},
             {10, money::currency(h.paid) > 0 ? QStringLiteral("进货单付款") : QStringLiteral("进货退货扣款")},
             {11, h.number}});
    q.exec();
}

}  // namespace

QString skuLookupSql() {
    // All five values must be equal. A row with null in one of these columns does not match, since
    // = is not true for null.
    return QStringLiteral("select 1 from 颜色尺码表 where 商品编号=:code and 颜色=:yanse and 尺码=:chima "
                          "and 条码=:tiaoma and 批次=:pici limit 1");
}

QString newSkuSql() {
    // The parameter numbers are fixed by the bindings in saveLine; anyone else running this
    // statement has to bind :str1 to :str8 in the same meaning.
    return QStringLiteral("insert into 颜色尺码表(商品编号,颜色,尺码,条码,期初数量,期初仓库,期初进价,批次) "
                          "values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8)");
}

QString productPricesSql(bool keepSalePrices) {
    // Both texts set the purchase price and the supplier; only the second touches the three sale
    // prices.
    return keepSalePrices ? QStringLiteral("UPDATE 商品表 SET 进价=:str2,供应商编号=:str5 where 商品编号=:code")
                          : QStringLiteral("UPDATE 商品表 SET 单价=:str1,进价=:str2,批发价=:str3,会员价=:str4,"
                                           "供应商编号=:str5 where 商品编号=:code");
}

// Gives the first problem found, in the order below, and an empty Problem when there is none. The
// second member is set when the supplier's name or balance is blank, but not when a name merely
// has no code.
Problem headerProblem(const HeaderTexts& h) {
    if (blank(h.warehouse)) return {QStringLiteral("收货仓库不能为空!")};
    if (blank(h.account)) return {QStringLiteral("付款方式不能为空!")};
    if (blank(h.supplierName)) return {QStringLiteral("供货单位不能为空，请先选择一个供货单位。"), true};
    if (h.supplierCode.isEmpty())
        return {QStringLiteral("注意：没有此供应商，请先新建供应商，再选择这个供应商。")};
    if (blank(h.balance)) return {QStringLiteral("供货单位的往来余额为空，请重新选择供货单位。"), true};
    if (const auto refusal = shell::noteOrSummaryTooLong(h.note, h.summary)) return {*refusal};
    if (!shell::Is_Date(h.date)) return {QStringLiteral("下单日期时间格式不正确!")};
    return {};
}

// Makes no query: the caller says whether the product exists. The checks run from the code to the
// required fields to the form of a new code, and an empty text means the line may be saved.
QString lineProblem(const ui::MemTable& lines, int row, bool productExists) {
    const Line l{lines, row};
    if (l.trimmed("商品编号").isEmpty()) return QStringLiteral("提醒：商品编号不能为空，请填上商品编号。");
    static const std::pair<const char*, const char*> required[] = {
        {"shuliang", "数量不能为空！"},   {"shijia", "进货实价不能为空！"}, {"danjia", "销售单价不能为空！"},
        {"pifajia", "批发价不能为空！"},  {"huiyuanjia", "会员价不能为空！"}, {"jinjia", "进价不能为空！"},
        {"fzxishu", "单位系数不能为空！"}};
    // Only emptiness is refused, so a quantity or price of 0 passes.
    for (const auto& [field, message] : required)
        if (l.trimmed(field).isEmpty()) return QString::fromUtf8(message);
    // The rule for product codes applies only to a code about to be created; an existing product
    // is accepted with the code it has.
    if (!productExists)
        if (const auto refusal = products::productCodeRefusal(l.trimmed("商品编号"))) return *refusal;
    return {};
}

bool sellsBelowCost(const ui::MemTable& lines, int row) {
    const Line l{lines, row};
    // Equal prices do not count as below: 9.50 against 10.00 gives true, 10.00 against 10.00
    // false. An empty sale price is taken as 0.
    return money::currency(l.number("danjia")) < money::currency(l.number("shijia"));
}

// Counts GBK bytes, where a Chinese character takes two: one such character or "ab" is too short,
// two characters or "abc" are enough.
bool looksUpSupplier(const QString& name) { return text::toGbk(name).size() > 2; }

// Among partners of the same name the chosen code comes first, then one of type 供应商, then the
// lowest ID. If 005 is a customer and 009 a supplier, choosing 005 gives 005, while a choice that
// matches neither gives 009. No partner of that name gives nullopt.
std::optional<QString> supplierCodeOf(const QString& connStr, const QString& name, const QString& chosenCode) {
    const db::Field code = db::Query::scalar(
        connStr,
        QStringLiteral("select 客户编号 from 客户表 where 客户名称=:name "
                       "order by 客户编号=:chosen desc, 客户类型='供应商' desc, ID limit 1"),
        {{QStringLiteral("name"), name}, {QStringLiteral("chosen"), chosenCode}});
    if (code.isNull()) return std::nullopt;
    return code.asString();
}

SaveResult savePurchaseDocument(const shell::Numbering& n, PurchaseHeader& header, const ui::MemTable& lines,
                                const SaveOptions& options) {
    // Opened before the reservation is read, so that the claim and the writes after it belong to
    // one transaction.
    db::Transaction t(n.connStr);
    // The reserved row is filled by its counter: a saved document that
    // happens to share the number is never touched.
    const db::Field reserved = db::Query::scalar(
        n.connStr, QStringLiteral("select 编号 from 采购明细表 where 单号=:n and 运费 is null"),
        {{QStringLiteral("n"), header.number}});
    // Either a missing reserved row or a failed claim ends the save here, before a supplier, line
    // or payment is written.
    if (reserved.isNull() || !shell::claimReservation(n.connStr, kHeader, header.number, kMarker))
        return SaveResult::NumberTaken;
    // Kept because createSupplier's code is put into the caller's own header.
    const QString previousCode = header.supplierCode;
    try {
        // Must come before the header, lines and payment, which each store header.supplierCode.
        if (options.createSupplier) header.supplierCode = createSupplier(n, header, options);
        updateHeader(n.connStr, reserved.asInteger(), header);
        LineStatements statements(n.connStr, options.keepSalePrices);
        for (int r = 0; r < lines.recordCount(); ++r) {
            const Line l{lines, r};
            // Rows without a product code are passed over rather than refused, so an empty row
            // left in the table does not stop the save.
            if (!l.trimmed("商品编号").isEmpty()) saveLine(statements, l, header, options, n.operatorName);
        }
        // A document with nothing paid gets no entry in the supplier's ledger; a negative amount
        // does get one, as a refund.
        if (money::currency(header.paid) != 0) insertPayment(n.connStr, header, n.operatorName);
        t.commit();
    } catch (...) {
        // The new supplier was not committed, so its code must not stay in the header for another
        // attempt. After a successful save the header keeps the new code.
        header.supplierCode = previousCode;
        throw;
    }
    return SaveResult::Saved;
}

}  // namespace purchasing
