#include "sales/sales_save.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/text_limit.h"
#include "shell/document_money.h"
#include "shell/document_numbers.h"
#include "shell/text_helpers.h"
#include <QDateTime>
#include <QHash>
#include <tuple>

namespace sales {
namespace {

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

const QString kHeader = QStringLiteral("销售记录表");
const QString kMarker = QStringLiteral("运费");

QString nowText(int daysAhead = 0) {
    return QDateTime::currentDateTime().addDays(daysAhead).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One posted line of the table, read by field name.
struct Line {
    const ui::MemTable& table;
    int row;
    QVariant value(const char* field) const { return table.value(row, QString::fromUtf8(field)); }
    QString text(const char* field) const { return db::Field(value(field)).asString(); }
    double number(const char* field) const { return value(field).toDouble(); }
};

// A numeric line value: empty stays empty (null), as the line holds it.
QVariant numberOf(const Line& line, const char* field) {
    const QVariant v = line.value(field);
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

QString createCustomer(const shell::Numbering& n, const SalesHeader& h, const NewCustomer& c) {
    QString code = shell::GetNewBianhao(n, QStringLiteral("客户表"), QStringLiteral("ID"),
                                        QStringLiteral("客户编号"), c.codeDigits);
    if (code == u"000") code = QStringLiteral("001");
    db::Query q(n.connStr);
    q.setSql(QStringLiteral("insert into 客户表(客户编号,客户名称,客户类型,客户地址,联系人,联系方式,会员折扣,"
                            "价格类型,助记码,期初余额,期初积分) values(:str1,:str2,:str3,:str4,:str5,:str6,"
                            ":str7,:str8,:str9,:str10,:str11)"));
    const QVariant values[] = {code, h.customerName, QStringLiteral("客户"), h.address, h.contact,
                               h.phone, 1, c.retailCaption, shell::get_pymX(h.customerName).toLower(),
                               0, 0};
    for (int i = 0; i < 11; ++i) q.bind(QStringLiteral("str%1").arg(i + 1), values[i]);
    q.exec();
    return code;
}

void updateHeader(const QString& connStr, qint64 reservedRow, const SalesHeader& h) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "UPDATE 销售记录表 SET 客户名称=:s1,客户编号=:s2,业务员=:s3,仓库=:s4,收款账户=:s5,附加说明=:s7,"
        "摘要=:s8,有效=:s9,客户地址=:s16,联系方式=:s17,日期=:s19,运费=:s20,时间=:s22,客户联系人=:s23,"
        "备注=:s24,价格类型=:s27,已清款=:s28,客户支付=:s29,利润=:s30,已付金额=:s31,优惠金额=:s32,"
        "上传=:s33,发运方式=:s34 where 编号=:row"));
    const std::pair<int, QVariant> values[] = {
        {1, h.customerName}, {2, h.customerCode}, {3, h.salesperson}, {4, h.warehouse},
        {5, h.account},      {7, h.note},         {8, h.summary},     {9, h.posted ? 1 : 0},
        {16, h.address},     {17, h.phone},       {19, h.date},       {20, h.freight},
        {22, nowText()},     {23, h.contact},
        {24, money::currency(h.total) < 0 ? QStringLiteral("销售退货") : QStringLiteral("销售单")},
        {27, h.priceType},   {28, shell::isSettled(h.total, h.paid, h.balance) ? 1 : 0},
        {29, h.paid},        {30, 0},             {31, h.paid},       {32, h.discountAmount},
        {33, 0},             {34, h.shipping}};
    for (const auto& [s, v] : values) q.bind(QStringLiteral("s%1").arg(s), v);
    q.bind(QStringLiteral("row"), reservedRow);
    q.exec();
}

void insertLine(db::Query& q, const SalesHeader& h, const Line& lines, const QString& operatorName) {
    const auto text = [&](const char* field) { return lines.text(field); };
    const QString time = h.date + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
    const std::pair<int, QVariant> values[] = {
        {1, h.number},
        {2, text("商品编号")},
        {3, text("pinming")},
        {4, text("guige")},
        {5, text("danwei")},
        {6, text("tiaoma")},
        {7, numberOf(lines, "yuanjia")},
        {8, numberOf(lines, "shuliang")},
        {10, numberOf(lines, "jinjia")},
        {11, h.posted ? 1 : 0},
        {12, text("cangku")},
        {14, numberOf(lines, "shijia")},
        {15, time},
        {17, text("jinhuodanhao")},
        {18, text("leibie")},
        {19, text("zjma")},
        {21, h.customerCode},
        {22, text("pinpai")},
        {23, text("beizhu")},
        {24, numberOf(lines, "pifajia")},
        {25, h.salesperson},
        {26, h.date},
        {27, numberOf(lines, "zhekou")},
        {29, text("SPbeizhu")},
        {30, lines.value("bujifen").toBool() ? 1 : 0},
        {31, numberOf(lines, "huiyuanjia")},
        {32, operatorName},
        {35, h.customerName},
        {36, text("yanse")},
        {37, text("chima")},
        {38, text("fzdanwei")},
        {39, numberOf(lines, "fzxishu")},
        {40, h.account},
        {41, money::currency(lines.number("shuliang")) < 0 ? QStringLiteral("销售退货") : QStringLiteral("销售单")},
        {42, text("Beizhu2")},
        {43, text("pici")},
        {44, numberOf(lines, "fandian")},
        {45, 0}};
    for (const auto& [s, v] : values) q.bind(QStringLiteral("str%1").arg(s), v);
    q.exec();
}

void insertPayment(const QString& connStr, const SalesHeader& h, const QString& operatorName) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 客户余额明细账(单号,付款金额,付款日期,付款方式,操作员,单位编号,单位名称,"
                            "仓库,备注,时间,销售单号,上传) values(:str1,:str2,:str4,:str5,:str6,:str7,"
                            ":str8,:str9,:str10,:str11,:str12,:str13)"));
    // The payment's time lies one day after the save, as the ledger has
    // always kept it.
    const std::pair<int, QVariant> values[] = {
        {1, h.number},      {2, h.paid},         {4, h.date},      {5, h.account},
        {6, operatorName},  {7, h.customerCode}, {8, h.customerName}, {9, h.warehouse},
        {10, QString()},    {11, nowText(1)},    {12, h.number},   {13, 0}};
    for (const auto& [s, v] : values) q.bind(QStringLiteral("str%1").arg(s), v);
    q.exec();
}

}  // namespace

bool hasAfterSalesDays(const ui::MemTable& lines) {
    for (int r = 0; r < lines.recordCount(); ++r)
        if (Line{lines, r}.number("SHday") > 0) return true;
    return false;
}

void prepareReminder(db::Query& q) {
    q.setSql(QStringLiteral("insert into 售后记录表(服务日期,服务内容,服务结果,单号,业务员,操作员,提前提醒,客户名称,"
                            "客户编号) values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8,:str9)"));
    q.keepPrepared();
}

void insertReminder(db::Query& q, const QString& number, const QString& customerName, const QString& customerCode,
                    const QString& productName, int days, const QString& operatorName) {
    const QVariant values[] = {QDate::currentDate().addDays(days).toString(Qt::ISODate),
                               QStringLiteral("售后服务:") + productName,
                               QString(),
                               number,
                               QString(),
                               operatorName,
                               3,
                               customerName,
                               customerCode};
    for (int i = 0; i < 9; ++i) q.bind(QStringLiteral("str%1").arg(i + 1), values[i]);
    q.exec();
}

QString headerProblem(const HeaderTexts& h) {
    if (blank(h.customerName)) return QStringLiteral("销售单需要选择一个客户，客户名称不能为空!");
    if (!shell::Is_Date(h.date)) return QStringLiteral("下单日期时间格式不正确!");
    if (!text::parseShownAmount(h.freight)) return QStringLiteral("运费不能为空，可以填写为0");
    if (!text::parseShownAmount(h.paid)) return QStringLiteral("已付金额不能为空，可以填写为0");
    if (blank(h.discount) || !text::parseNumber(h.discount))
        return QStringLiteral("折扣不能为空，填写为1即不折扣");
    if (!text::parseShownAmount(h.discountAmount)) return QStringLiteral("优惠金额必须为数字。");
    if (text::toGbk(h.note).size() > 200) return QStringLiteral("附加说明的长度过长!");
    if (text::toGbk(h.summary).size() > 200) return QStringLiteral("摘要的长度过长!");
    if (h.date == u"1899-12-31") return QStringLiteral("日期错误，请重新选择！");
    if (blank(h.balance)) return QStringLiteral("请重新选择客户，往来余额不能为空");
    return {};
}

QString tooLongText(const TypedHeaderTexts& t) {
    // The narrowest column of each: the name goes into the payment ledger and
    // the after-sales reminders where the document writes them, the
    // warehouse into the ledger, the salesperson into every line as 销售员,
    // the account as 付款方式.
    const int nameWidth = t.nameInLedger ? 50 : 255;
    const std::tuple<const char*, const QString&, int> widths[] = {
        {"购货单位", t.customerName, nameWidth}, {"购货地址", t.address, 255},
        {"联系方式", t.phone, 255},              {"联系人", t.contact, 50},
        {"业务员", t.salesperson, 20},           {"发货仓库", t.warehouse, 50},
        {"付款方式", t.account, 50},             {"发运方式", t.shipping, 50}};
    for (const auto& [label, value, width] : widths)
        if (const auto refusal = ui::tooLong(QString::fromUtf8(label), value, width)) return *refusal;
    return {};
}

namespace {

// The required line fields with their messages; each document names its own
// in the order they are checked.
QString firstEmpty(const ui::MemTable& lines, std::initializer_list<const char*> fields) {
    static const QHash<QString, QString> messages = {
        {QStringLiteral("商品编号"), QStringLiteral("商品编号不能为空，请选择商品。")},
        {QStringLiteral("shuliang"), QStringLiteral("数量不能为空！")},
        {QStringLiteral("zhekou"), QStringLiteral("折扣不能为空！")},
        {QStringLiteral("jinjia"), QStringLiteral("进价不能为空！")},
        {QStringLiteral("danjia"), QStringLiteral("单价不能为空！")},
        {QStringLiteral("shijia"), QStringLiteral("实收单价不能为空！")},
        {QStringLiteral("yuanjia"), QStringLiteral("原价不能为空！")},
        {QStringLiteral("pifajia"), QStringLiteral("批发价不能为空！")},
        {QStringLiteral("huiyuanjia"), QStringLiteral("会员价不能为空！")},
        {QStringLiteral("fzxishu"), QStringLiteral("单位系数不能为空！")}};
    for (const char* field : fields) {
        const QString name = QString::fromUtf8(field);
        if (blank(lines.text(name))) return messages.value(name);
    }
    return {};
}

}  // namespace

QString lineProblem(const ui::MemTable& lines) {
    return firstEmpty(lines, {"商品编号", "shuliang", "zhekou", "jinjia", "danjia", "shijia", "yuanjia", "pifajia",
                              "huiyuanjia"});
}

QString savedLineProblem(const ui::MemTable& lines) {
    return firstEmpty(lines, {"shuliang", "zhekou", "jinjia", "danjia", "shijia", "pifajia", "huiyuanjia", "fzxishu"});
}

SaveResult saveSalesDocument(const shell::Numbering& n, SalesHeader& header, const ui::MemTable& lines,
                             const std::optional<NewCustomer>& newCustomer) {
    db::Transaction t(n.connStr);
    // The reserved row is filled by its counter: a saved document that
    // happens to share the number is never touched.
    const db::Field reserved = db::Query::scalar(
        n.connStr, QStringLiteral("select 编号 from 销售记录表 where 单号=:n and 运费 is null"),
        {{QStringLiteral("n"), header.number}});
    if (reserved.isNull() || !shell::claimReservation(n.connStr, kHeader, header.number, kMarker))
        return SaveResult::NumberTaken;
    const QString previousCode = header.customerCode;
    try {
        if (newCustomer) header.customerCode = createCustomer(n, header, *newCustomer);
        updateHeader(n.connStr, reserved.asInteger(), header);
        db::Query reminder(n.connStr), line(n.connStr);
        prepareReminder(reminder);
        line.keepPrepared();
        line.setSql(QStringLiteral(
            "insert into 销售记录明细表(单号,商品编号,品名,规格,单位,条码,单价,数量,进价,有效,发货仓库,实价,"
            "时间,进货单号,商品类别,助记码,客户编号,品牌,备注,批发价,销售员,短日期,折扣,商品备注,特价,会员价,"
            "录入员,客户名,颜色,尺码,辅助单位,单位系数,付款方式,付款说明,备注行二,批次,返点,上传) "
            "values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8,:str10,:str11,:str12,:str14,:str15,"
            ":str17,:str18,:str19,:str21,:str22,:str23,:str24,:str25,:str26,:str27,:str29,:str30,:str31,"
            ":str32,:str35,:str36,:str37,:str38,:str39,:str40,:str41,:str42,:str43,:str44,:str45)"));
        for (int r = 0; r < lines.recordCount(); ++r) {
            const Line l{lines, r};
            if (l.number("SHday") > 0)
                insertReminder(reminder, header.number, header.customerName, header.customerCode, l.text("pinming"),
                               int(l.number("SHday")), n.operatorName);
            insertLine(line, header, l, n.operatorName);
        }
        if (money::currency(header.paid) != 0) insertPayment(n.connStr, header, n.operatorName);
        t.commit();
    } catch (...) {
        header.customerCode = previousCode;
        throw;
    }
    return SaveResult::Saved;
}

}  // namespace sales
