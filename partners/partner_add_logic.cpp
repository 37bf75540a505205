/*
 * Holds the rules and the SQL for adding a partner, apart from any window. The dialog first calls
 * newPartnerRefusal, then partnerCodeExists, then insertPartner; the insert itself repeats none of
 * these checks. The name lookup and the search code serve the dialog while the name is being
 * typed. Texts come in as typed, and numbers are parsed from them both when checking and when
 * inserting.
 */
#include "partners/partner_add_logic.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"
#include "platform/text/number_format.h"
#include "shell/text_helpers.h"
#include <QVariant>

namespace partners {

std::optional<QString> newPartnerRefusal(const NewPartner& p) {
    const struct {
        const QString& text;
        const char* message;
    } required[] = {
        {p.code, "客户编号不能为空。"},       {p.name, "客户名称不能为空。"},
        {p.discount, "会员折扣不能为空。"},   {p.priceType, "价格类型不能为空。"},
        {p.type, "单位类型不能为空。"},       {p.openingBalance, "期初余额不能为空。"},
        {p.openingPoints, "期初积分不能为空。"},
    };
    // Blank boxes are reported before malformed numbers, so a missing type is named even when the
    // discount reads "abc".
    for (const auto& r : required)
        if (r.text.trimmed().isEmpty()) return QString::fromUtf8(r.message);
    return partnerNumbersRefusal(p.discount, p.openingBalance, p.openingPoints);
}

// Takes the three texts alone, so it can be used without a whole NewPartner. The first one that
// does not parse is named in the message: "1", "x", "y" reports the opening balance.
std::optional<QString> partnerNumbersRefusal(const QString& discount, const QString& openingBalance,
                                             const QString& openingPoints) {
    const struct {
        const QString& text;
        const char* name;
    } numbers[] = {
        {discount, "会员折扣"},
        {openingBalance, "期初余额"},
        {openingPoints, "期初积分"},
    };
    for (const auto& n : numbers)
        if (!text::parseNumber(n.text)) return text::numberRefusal(QString::fromUtf8(n.name), n.text);
    return std::nullopt;
}

std::optional<QString> typedNameMnemonic(const QString& name) {
    // Counts GBK bytes, not characters: a Chinese character takes two and an ASCII letter one. So
    // "张" (2) and "ab" (2) give no code, while "张三" (4) and "abc" (3) do.
    if (text::toGbk(name).size() <= 2) return std::nullopt;
    return shell::get_pymX(name).toLower();
}

// Trimmed as insertPartner stores it, so a code typed with spaces around it still meets the saved
// one. A null result means that no row matched.
bool partnerCodeExists(const QString& connStr, const QString& code) {
    return !db::Query::scalar(connStr, QStringLiteral("select 客户编号 from 客户表 where 客户编号=:code"),
                              {{QStringLiteral("code"), code.trimmed()}})
                .isNull();
}

bool partnerNameExists(const QString& connStr, const QString& name) {
    return !db::Query::scalar(connStr, QStringLiteral("select 客户名称 from 客户表 where 客户名称=:name"),
                              {{QStringLiteral("name"), name}})
                .isNull();
}

void insertPartner(const QString& connStr, const NewPartner& p, const QString& enteredBy, QDate today) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "insert into 客户表(客户编号,客户名称,客户类型,客户区域,客户地址,联系人,联系方式,客户邮箱,客户传真,客户备注,"
        "会员折扣,其它资料,兴趣爱好,客户生日,消费品牌,QQ号码,MSN号码,客户简介,价格类型,助记码,期初余额,期初积分,"
        "业务员,录入员) values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8,:str9,:str10,:str11,:str12,:str13,"
        ":str14,:str15,:str16,:str17,:str18,:str21,:str22,:str23,:str24,:str25,:str26)"));
    // Only the texts are listed here. The gaps at str11, str14, str23 and str24 are the numbers
    // and the birthday, bound below with their own types.
    const QString texts[][2] = {
        {"str1", p.code.trimmed()}, {"str2", p.name.trimmed()}, {"str3", p.type},     {"str4", p.region},
        {"str5", p.address},        {"str6", p.contact},        {"str7", p.phone},    {"str8", p.email},
        {"str9", p.fax},            {"str10", p.note},          {"str12", p.bankAccount},
        {"str13", p.hobby},         {"str15", p.brand},         {"str16", p.qq},      {"str17", p.msn},
        {"str18", p.intro},         {"str21", p.priceType},     {"str22", p.mnemonic},
        {"str25", p.salesperson},   {"str26", enteredBy},
    };
    for (const auto& t : texts) q.bind(t[0], t[1]);
    // After newPartnerRefusal all three texts parse and the fallback is not used; a caller that
    // skipped the check would store 0.
    q.bind(QStringLiteral("str11"), text::parseNumber(p.discount).value_or(0));
    q.bind(QStringLiteral("str23"), text::parseNumber(p.openingBalance).value_or(0));
    q.bind(QStringLiteral("str24"), text::parseNumber(p.openingPoints).value_or(0));
    // A birthday nobody picked stays empty rather than becoming today's.
    q.bind(QStringLiteral("str14"), p.birthday == today ? QVariant() : QVariant(p.birthday));
    // A single statement, so no transaction is opened here; a failure reaches the caller as an
    // exception.
    q.exec();
}

}  // namespace partners
