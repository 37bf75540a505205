/*
 * Writes an edited saved document back over its stored rows. saveEditedSalesDocument drives the
 * rest inside one transaction: it updates the header, notes what the old lines must keep, moves
 * ledger rows and reminders to the current customer, then deletes the lines and inserts them
 * again. The order matters, since the old rows can be read only before the delete, and old
 * reminders are sorted out before new ones are added.
 */
#include "sales/sales_look_save.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "sales/sales_save.h"
#include "shell/document_money.h"
#include <QDateTime>
#include <QHash>
#include <QSet>

namespace sales {
namespace {

bool blankText(const QString& s) { return s.trimmed().isEmpty(); }

// What a line the document already had keeps of its saved row.
struct KeptStamps {
    QVariant time, purchaseNumber, serviceDays;
};

// Keyed by 编号, the value a loaded line carries as its ID. It has to run before the lines are
// deleted.
QHash<qint64, KeptStamps> keptStamps(const QString& connStr, const QString& number) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select 编号,时间,进货单号,售后提醒 from 销售记录明细表 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    QHash<qint64, KeptStamps> kept;
    for (q.first(); !q.eof(); q.next())
        kept.insert(q.field(0).asInteger(), {q.field(1).value(), q.field(2).value(), q.field(3).value()});
    return kept;
}

// False when no header row with a 运费 has this number, which the caller takes as the document being
// gone. The numbers pair the values with their :s placeholders, so a changed field needs both
// sides changed.
bool updateLookHeader(const QString& connStr, const EditedSalesHeader& h, const QString& operatorName) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "UPDATE 销售记录表 SET 业务员=:s1,仓库=:s2,收款账户=:s3,附加说明=:s5,摘要=:s6,日期=:s13,运费=:s14,"
        "客户编号=:s15,客户名称=:s16,修改人=:s18,修改时间=:s19,价格类型=:s20,客户地址=:s21,联系方式=:s22,"
        "客户联系人=:s23,备注=:s24,已清款=:s28,利润=:s29,已付金额=:s30,优惠金额=:s31,发运方式=:s32 "
        "where 单号=:n and 运费 is not null"));
    const std::pair<int, QVariant> values[] = {
        {1, h.salesperson},  {2, h.warehouse},    {3, h.account},      {5, h.note},
        {6, h.summary},      {13, h.date},        {14, h.freight},     {15, h.customerCode},
        {16, h.customerName}, {18, operatorName},
        {19, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {20, h.priceType},   {21, h.address},     {22, h.phone},       {23, h.contact},
        {24, money::currency(h.total) < 0 ? QStringLiteral("销售单退货") : QStringLiteral("销售单")},
        // Cleared when the paid amount covers the total: a return with
        // nothing paid back owes nothing either.
        {28, shell::editedDocumentSettled(h.total, h.paid) ? 1 : 0},
        {29, 0},             {30, h.paid},        {31, h.discountAmount}, {32, h.shipping}};
    for (const auto& [s, v] : values) q.bind(QStringLiteral("s%1").arg(s), v);
    q.bind(QStringLiteral("n"), h.number);
    return q.exec() > 0;
}

void moveLedgerRows(const QString& connStr, const EditedSalesHeader& h) {
    db::Query q(connStr);
    // A payment of the document's own has its number in 单号, a share of a batch settlement only in
    // 销售单号, so both are tested. Code and name change together because openPayments looks up by the
    // code and paymentSum by the name.
    q.setSql(QStringLiteral("UPDATE 客户余额明细账 SET 单位编号=:code,单位名称=:name where 单号=:n or 销售单号=:n"));
    q.bind(QStringLiteral("code"), h.customerCode);
    q.bind(QStringLiteral("name"), h.customerName);
    q.bind(QStringLiteral("n"), h.number);
    q.exec();
}

// A reminder names its product: those of the products the document keeps
// stay, the others go, and all of them follow the customer.
void keepReminders(const QString& connStr, const EditedSalesHeader& h, const QSet<QString>& keptServices) {
    // A second query does the deleting, so that the first can keep walking its rows.
    db::Query q(connStr), drop(connStr);
    q.setSql(QStringLiteral("select 编号,服务内容 from 售后记录表 where 单号=:n"));
    q.bind(QStringLiteral("n"), h.number);
    q.open();
    drop.setSql(QStringLiteral("delete from 售后记录表 where 编号=:id"));
    for (q.first(); !q.eof(); q.next()) {
        // The whole text is compared, prefix included, so it must match what the caller puts into
        // keptServices. Reminders with the same text stay or go together.
        if (keptServices.contains(q.field(1).asString())) continue;
        drop.bind(QStringLiteral("id"), q.field(0).asInteger());
        drop.exec();
    }
    q.setSql(QStringLiteral("update 售后记录表 set 客户名称=:name,客户编号=:code where 单号=:n"));
    q.bind(QStringLiteral("name"), h.customerName);
    q.bind(QStringLiteral("code"), h.customerCode);
    q.bind(QStringLiteral("n"), h.number);
    q.exec();
}

}  // namespace

QString editedHeaderProblem(const EditedHeaderTexts& h) {
    if (!text::parseShownAmount(h.total)) return QStringLiteral("本次总额不能为空，请输入为0");
    // The first date parses as valid, so it needs its own test; a day such as 30 February fails
    // the parse.
    if (h.date == u"1899-12-31" || !QDate::fromString(h.date, Qt::ISODate).isValid())
        return QStringLiteral("日期错误，请重新选择！");
    return {};
}

documents::EditResult saveEditedSalesDocument(const QString& connStr, const EditedSalesHeader& h,
                                              const ui::MemTable& lines, const QString& operatorName) {
    db::Transaction t(connStr);
    if (!updateLookHeader(connStr, h, operatorName)) return documents::EditResult::DocumentGone;
    const QHash<qint64, KeptStamps> kept = keptStamps(connStr, h.number);
    const auto value = [&](int r, const char* field) { return lines.value(r, QString::fromUtf8(field)); };
    const auto text = [&](int r, const char* field) { return db::Field(value(r, field)).asString(); };
    // An empty amount stays null instead of turning into 0.
    const auto numberOf = [&](int r, const char* field) {
        const QVariant v = value(r, field);
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    };
    // A line without an ID reads as 0 and so counts as new, as does one whose row is no longer
    // stored under this number.
    const auto isKept = [&](int r) { return kept.contains(value(r, "ID").toLongLong()); };

    moveLedgerRows(connStr, h);
    QSet<QString> keptServices;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (isKept(r)) keptServices.insert(QStringLiteral("售后服务:") + text(r, "pinming"));
    // This comes before the insert loop: a reminder added for a new line could otherwise be
    // missing from keptServices and be deleted again.
    keepReminders(connStr, h, keptServices);

    db::Query q(connStr), reminder(connStr);
    // All lines go and come back through the insert below, which names no 编号. The IDs in `lines`
    // then belong to deleted rows, so the table has to be loaded again before another save.
    q.setSql(QStringLiteral("delete from 销售记录明细表 where 单号=:n"));
    q.bind(QStringLiteral("n"), h.number);
    q.exec();
    prepareReminder(reminder);
    q.keepPrepared();
    q.setSql(QStringLiteral(
        "insert into 销售记录明细表(单号,商品编号,品名,规格,条码,进价,单位,数量,发货仓库,实价,单价,商品类别,助记码,"
        "客户编号,品牌,备注,批发价,短日期,会员价,商品备注,折扣,录入员,颜色,尺码,辅助单位,单位系数,特价,销售员,客户名,"
        "有效,付款方式,付款说明,备注行二,批次,返点,时间,进货单号,售后提醒) values (:str1,:str2,:str3,:str4,:str5,"
        ":str6,:str7,:str8,:str11,:str12,:str14,:str15,:str16,:str17,:str18,:str19,:str20,:str21,:str22,:str23,"
        ":str24,:str26,:str27,:str28,:str29,:str30,:str31,:str32,:str33,:str36,:str40,:str41,:str42,:str43,:str44,"
        ":time,:purchase,:days)"));
    // The day is the document's and the clock time is now: a document dated the 4th and saved on
    // the 9th at 14:20 stamps its new lines with the 4th, 14:20. For the average cost,
    // openSavedLines counts purchases up to this moment.
    const QString newTime = h.date + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (blankText(text(r, "商品编号"))) continue;
        const std::pair<int, QVariant> values[] = {
            {1, h.number},
            {2, text(r, "商品编号")},
            {3, text(r, "pinming")},
            {4, text(r, "guige")},
            {5, text(r, "tiaoma").trimmed()},
            {6, numberOf(r, "jinjia")},
            {7, text(r, "danwei")},
            {8, numberOf(r, "shuliang")},
            {11, text(r, "cangku")},
            {12, numberOf(r, "shijia")},
            {14, numberOf(r, "danjia")},
            {15, text(r, "leibie")},
            {16, text(r, "zjma")},
            {17, h.customerCode},
            {18, text(r, "pinpai")},
            {19, text(r, "beizhu")},
            {20, numberOf(r, "pifajia")},
            {21, h.date},
            {22, numberOf(r, "huiyuanjia")},
            {23, text(r, "SPbeizhu")},
            {24, numberOf(r, "zhekou")},
            {26, operatorName},
            {27, text(r, "yanse")},
            {28, text(r, "chima")},
            {29, text(r, "fzdanwei")},
            {30, numberOf(r, "fzxishu")},
            {31, value(r, "tejia").toBool() ? 1 : 0},
            {32, h.salesperson},
            {33, h.customerName},
            {36, h.posted ? 1 : 0},
            {40, h.account},
            {41, QStringLiteral("销售单")},
            {42, text(r, "Beizhu2")},
            {43, text(r, "pici")},
            {44, numberOf(r, "fandian")}};
        for (const auto& [s, v] : values) q.bind(QStringLiteral("str%1").arg(s), v);
        const int days = int(value(r, "SHday").toLongLong());
        // For a line it already had, edits to SHday and jinhuodanhao are not used: the stored
        // values go back, and no reminder is added because keepReminders has dealt with the old
        // ones. For a new line, days of 0 or below are stored as null and make no reminder.
        if (isKept(r)) {
            const KeptStamps& stamps = kept[value(r, "ID").toLongLong()];
            q.bind(QStringLiteral("time"), stamps.time);
            q.bind(QStringLiteral("purchase"), stamps.purchaseNumber);
            q.bind(QStringLiteral("days"), stamps.serviceDays);
        } else {
            q.bind(QStringLiteral("time"), newTime);
            q.bind(QStringLiteral("purchase"), text(r, "jinhuodanhao"));
            q.bind(QStringLiteral("days"), days > 0 ? QVariant(days) : QVariant());
            if (days > 0)
                insertReminder(reminder, h.number, h.customerName, h.customerCode, text(r, "pinming"), days,
                               operatorName);
        }
        q.exec();
    }
    t.commit();
    return documents::EditResult::Saved;
}

}  // namespace sales
