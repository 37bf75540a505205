/*
 * Checks, writes and reads member data held in the customer table and its two ledgers. A card
 * passes memberCardRefusal before issueMemberCard, which relies on its numbers having parsed. The
 * member found by findPartnerByCode supplies the code and name that a top-up or points entry
 * carries. The three writers share one shape: a transaction, one insert, one log line, then the
 * commit. The two functions at the end touch no database and only build SQL text with its bound
 * values for a caller to run.
 */
#include "partners/member_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/number_format.h"
#include "shell/keyword_search.h"
#include "shell/oplog.h"
#include <QStringList>

namespace partners {

// Returns on the first failure, so one message is shown at a time. With a blank name and a
// discount of "abc", the message is about the name, because the blank checks all come before the
// number checks.
std::optional<QString> memberCardRefusal(const MemberCard& card) {
    const struct {
        const QString& text;
        const char* message;
    } required[] = {
        {card.code, "卡号不能为空！"},
        {card.name, "客户名称不能为空！!"},
        {card.discount, "会员折扣不能为空！!"},
        {card.openingBalance, "开卡金额不能为空！!"},
    };
    // Spaces alone count as blank. The table's order is the order in which the messages appear.
    for (const auto& r : required)
        if (r.text.trimmed().isEmpty()) return QString::fromUtf8(r.message);
    // Parsing here is what allows issueMemberCard to take the parsed value without testing it
    // again.
    if (!text::parseNumber(card.discount))
        return text::numberRefusal(QStringLiteral("会员折扣"), card.discount, QStringLiteral("会员折扣必须为数字！"));
    if (!text::parseNumber(card.openingBalance))
        return text::numberRefusal(QStringLiteral("开卡金额"), card.openingBalance,
                                   QStringLiteral("开卡金额必须为数字！"));
    return std::nullopt;
}

// The card must already have passed memberCardRefusal: both parseNumber results are dereferenced
// below with no fallback, unlike in insertPartner.
void issueMemberCard(const QString& connStr, const MemberCard& card, const QString& operatorName) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "insert into 客户表(客户编号,客户类型,客户名称,联系人,联系方式,客户备注,其它资料,会员折扣,期初积分,客户生日,"
        "期初余额) values(:str1,:str2,:str4,:str5,:str6,:str7,:str8,:str9,:str10,:str11,:str12)"));
    // Values are matched by parameter name, not by position, so the gap in the numbering (there is
    // no str3) is harmless. Each name bound here must also stand in the values list.
    q.bind(QStringLiteral("str1"), card.code.trimmed());
    q.bind(QStringLiteral("str2"), QStringLiteral("会员"));
    q.bind(QStringLiteral("str4"), card.name.trimmed());
    q.bind(QStringLiteral("str5"), card.contact);
    q.bind(QStringLiteral("str6"), card.phone);
    q.bind(QStringLiteral("str7"), card.note);
    q.bind(QStringLiteral("str8"), card.other);
    q.bind(QStringLiteral("str9"), *text::parseNumber(card.discount));
    q.bind(QStringLiteral("str10"), 0);
    q.bind(QStringLiteral("str11"), card.birthday);
    q.bind(QStringLiteral("str12"), *text::parseNumber(card.openingBalance));
    q.exec();
    // Logged inside the transaction and before the commit, so that a card is never stored without
    // its log line, nor a line kept for a card that failed.
    shell::AddLog(connStr, operatorName,
                  QStringLiteral("发行会员卡，客户编号：") + card.code.trimmed() + QStringLiteral(",客户名称：") +
                      card.name.trimmed());
    t.commit();
}

std::optional<MemberInfo> findPartnerByCode(const QString& connStr, const QString& code) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 客户表 where 客户编号=:code"));
    q.bind(QStringLiteral("code"), code.trimmed());
    q.open();
    // No row is an ordinary answer, not an error, and must be settled before any field is read.
    if (q.recordCount() == 0) return std::nullopt;
    const auto text = [&q](const char* field) { return q.field(QString::fromUtf8(field)).asString(); };
    // Filled by position: the order must follow the fields of MemberInfo. All seven are texts, so
    // two swapped columns would still compile.
    return MemberInfo{text("客户编号"), text("客户名称"), text("联系人"), text("联系方式"),
                      text("会员折扣"), text("价格类型"), text("客户备注")};
}

// The amount is stored as given, with no check of sign or zero here. The entry's note is not used,
// because a top-up has a fixed remark. The row carries the member's name as well as the code, and
// the name is what topUpHistory searches by.
void insertTopUp(const QString& connStr, const MemberEntry& entry) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "insert into 客户余额明细账(付款金额,付款日期,付款方式,操作员,单位名称,单位编号,备注,仓库,单号,销售单号) "
        "values(:str1,:str2,:str3,:str4,:str5,:str6,:str8,:str9,:str10,:str11)"));
    q.bind(QStringLiteral("str1"), entry.amount);
    q.bind(QStringLiteral("str2"), entry.date);
    q.bind(QStringLiteral("str3"), entry.account.trimmed());
    q.bind(QStringLiteral("str4"), entry.operatorName);
    q.bind(QStringLiteral("str5"), entry.name);
    q.bind(QStringLiteral("str6"), entry.code);
    q.bind(QStringLiteral("str8"), QStringLiteral("会员充值"));
    q.bind(QStringLiteral("str9"), entry.warehouse);
    q.bind(QStringLiteral("str10"), QString(""));
    q.bind(QStringLiteral("str11"), QString(""));
    q.exec();
    shell::AddLog(connStr, entry.operatorName, QStringLiteral("批量结帐，会员充值,客户名:") + entry.name);
    t.commit();
}

// Unlike a top-up, the remark comes from the entry and the log text from the caller; the entry's
// account is not used.
void insertPointsChange(const QString& connStr, const MemberEntry& entry, const QString& logText) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 积分明细账(操作积分,操作日期,操作员,客户名称,客户编号,备注,仓库) "
                            "values(:str1,:str2,:str4,:str5,:str6,:str8,:str9)"));
    q.bind(QStringLiteral("str1"), entry.amount);
    q.bind(QStringLiteral("str2"), entry.date);
    q.bind(QStringLiteral("str4"), entry.operatorName);
    q.bind(QStringLiteral("str5"), entry.name);
    q.bind(QStringLiteral("str6"), entry.code);
    q.bind(QStringLiteral("str8"), entry.note);
    q.bind(QStringLiteral("str9"), entry.warehouse);
    q.exec();
    shell::AddLog(connStr, entry.operatorName, logText);
    t.commit();
}

BoundSql memberSearch(const QString& keyword) {
    // Nothing to look for lists every customer with any of the columns
    // filled, as a match of the empty text would: said so, a server knows
    // how many rows come and reads them along the code's index instead of
    // sorting them all by a guess of a few.
    const bool everyone = keyword.trimmed().isEmpty();
    // One condition for each of the six columns, joined with "or", so a hit in a single column is
    // enough. With a keyword, all six refer to the same parameter k, which is bound once.
    QStringList any;
    for (const char* column : {"客户编号", "客户名称", "联系人", "联系方式", "客户备注", "其它资料"})
        any << (everyone ? QString::fromUtf8(column) + QStringLiteral(" IS NOT NULL")
                         : shell::containsCondition(QString::fromUtf8(column), QStringLiteral("k")));
    // The brackets are needed because "and" binds tighter than "or": without them a supplier
    // matching any column but the first would be listed. A row whose type is NULL fails the <>
    // test and is left out too. When everyone is listed the text holds no k, so nothing is bound.
    return {QStringLiteral("SELECT * FROM 客户表 where 客户类型<>'供应商' and (") + any.join(QStringLiteral(" or ")) +
                QStringLiteral(") order by 客户编号, ID"),
            everyone ? QVariantHash{} : QVariantHash{{QStringLiteral("k"), shell::likeLiteral(keyword.trimmed())}}};
}

// Both halves of the union must give the same columns in the same order, and one bound name serves
// both. Matching is by name, not code, so partners sharing a name appear together, each with an
// opening row. "Union all" keeps payments that look alike, which a plain union would merge.
BoundSql topUpHistory(const QString& name) {
    // A ledger row's number as text, as the blank number of the other rows is:
    // one column holds one kind of value on every engine.
    return {QStringLiteral(
                "select '' as 编号,'' as 单号,format(时间,'YYYY-MM-DD') as 日期,期初余额 as 付款金额,'期初' as 备注,"
                "客户名称,客户编号,'' as 操作员,'' as 付款方式,'' as 销售单号 from 客户表 where 客户名称=:name "
                "UNION all select cast(编号 as text),单号,付款日期 as 日期,付款金额,'付款' as 备注,单位名称 as 客户名称,"
                "单位编号 as 客户编号,操作员,付款方式,销售单号 from 客户余额明细账 where 单位名称=:name "
                "order by 日期,单号"),
            {{QStringLiteral("name"), name}}};
}

}  // namespace partners
