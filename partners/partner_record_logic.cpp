#include "partners/partner_record_logic.h"
#include "partners/partner_add_logic.h"
#include "partners/partner_list_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "shell/customer_figures.h"
#include "shell/login_logic.h"
#include <QDate>
#include <QVariant>

namespace partners {
namespace {

QVariant birthdayValue(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")));
}

// Where a partner's code and name are copied. Rows keyed by the old code
// move; where `byName` names a column, rows already carrying the new name
// under another code join the partner too.
struct Carrier {
    const char* table;
    const char* codeColumn;
    const char* nameColumn;  // null: the table keeps only the code
    const char* byName;      // null: moved by the code alone
    bool supplierOnly;
};

constexpr Carrier kCarriers[] = {
    {"销售记录表", "客户编号", "客户名称", "客户名称", false},
    {"销售记录明细表", "客户编号", "客户名", "客户名", false},
    {"客户余额明细账", "单位编号", "单位名称", "单位名称", false},
    {"积分明细账", "客户编号", "客户名称", nullptr, false},
    {"积分兑换明细表", "客户编号", "会员名称", nullptr, false},
    {"售后记录表", "客户编号", "客户名称", nullptr, false},
    {"供应商余额明细账", "单位编号", "单位名称", nullptr, true},
    {"采购明细表", "商号", "商名", nullptr, true},
    {"采购明细记录表", "商号", "商名", nullptr, true},
    {"商品表", "供应商编号", "供应商名称", nullptr, true},
    {"调拨明细表", "供应商编号", nullptr, nullptr, true},
};

}  // namespace

std::optional<QString> recordRefusal(const PartnerRecord& r) {
    if (r.code.trimmed().isEmpty()) return QStringLiteral("客户编号不能为空。");
    if (r.name.trimmed().isEmpty()) return QStringLiteral("客户名称不能为空。");
    if (r.discount.trimmed().isEmpty()) return QStringLiteral("会员折扣不能为空。");
    if (auto refused = partnerNumbersRefusal(r.discount, r.openingBalance, r.openingPoints)) return refused;
    const QVariant birthday = birthdayValue(r.birthday);
    if (!birthday.isNull() && !birthday.toDate().isValid()) return QStringLiteral("生日必须为日期（如 2000-01-31）。");
    return std::nullopt;
}

std::optional<QString> savePartnerRecord(const QString& connStr, const QString& openedCode,
                                         const PartnerRecord& r) {
    // Trimmed once: the row, the duplicate check and every copy get the same text.
    const QString code = r.code.trimmed();
    const QString name = r.name.trimmed();
    db::Transaction t(connStr);
    const bool taken = !db::Query::scalar(connStr, QStringLiteral("select 客户编号 from 客户表 where 客户编号=:code"),
                                          {{QStringLiteral("code"), code}})
                            .isNull();
    // The code compares as the database does, without regard to letter case.
    if (taken && code.compare(openedCode, Qt::CaseInsensitive) != 0)
        return QStringLiteral("该客户编号已经存在，请更改！");

    // Every line of a busy customer may change its code or name: the kept
    // balances and points of the codes and names involved are summed afresh
    // once, not moved line by line.
    bool missing = false;
    shell::rewriteCustomerRowsOf(connStr, {openedCode, code}, {name}, [&] {
        db::Query q(connStr);
        q.setSql(QStringLiteral(
            "update 客户表 set 客户编号=:str1,客户名称=:str2,客户类型=:str3,客户区域=:str4,客户地址=:str5,联系人=:str6,"
            "联系方式=:str7,客户邮箱=:str8,客户传真=:str9,客户备注=:str10,会员折扣=:str11,其它资料=:str12,兴趣爱好=:str13,"
            "消费品牌=:str15,QQ号码=:str16,MSN号码=:str17,客户简介=:str18,价格类型=:str21,助记码=:str22,期初积分=:str23,"
            "业务员=:str25,期初余额=:str26") +
                 (birthdayValue(r.birthday).isNull() ? QString() : QStringLiteral(",客户生日=:str14")) +
                 QStringLiteral(" where 客户编号=:opened"));
        const QString texts[][2] = {
            {"str1", code},          {"str2", name},           {"str3", r.type},      {"str4", r.region},
            {"str5", r.address},     {"str6", r.contact},      {"str7", r.phone},     {"str8", r.email},
            {"str9", r.fax},         {"str10", r.note},        {"str12", r.bankAccount},
            {"str13", r.hobby},      {"str15", r.brand},       {"str16", r.qq},       {"str17", r.msn},
            {"str18", r.intro},      {"str21", r.priceType},   {"str22", r.mnemonic}, {"str25", r.salesperson},
            {"opened", openedCode},
        };
        for (const auto& v : texts) q.bind(v[0], v[1]);
        q.bind(QStringLiteral("str11"), text::parseNumber(r.discount).value_or(0));
        q.bind(QStringLiteral("str23"), text::parseNumber(r.openingPoints).value_or(0));
        q.bind(QStringLiteral("str26"), text::parseNumber(r.openingBalance).value_or(0));
        if (!birthdayValue(r.birthday).isNull()) q.bind(QStringLiteral("str14"), birthdayValue(r.birthday));
        if (q.exec() == 0) {
            missing = true;
            return;
        }

        // The sales documents also take the record's address and contact.
        db::Query header(connStr);
        header.setSql(QStringLiteral(
            "update 销售记录表 set 客户地址=:address,联系方式=:phone,客户联系人=:contact "
            "where 客户编号=:opened or 客户名称=:name"));
        header.bind(QStringLiteral("address"), r.address);
        header.bind(QStringLiteral("phone"), r.phone);
        header.bind(QStringLiteral("contact"), r.contact);
        header.bind(QStringLiteral("opened"), openedCode);
        header.bind(QStringLiteral("name"), name);
        header.exec();

        const bool supplier = isSupplierType(r.type);
        for (const Carrier& c : kCarriers) {
            if (c.supplierOnly && !supplier) continue;
            const QString codeCol = QString::fromUtf8(c.codeColumn);
            QString set = codeCol + QStringLiteral("=:code");
            if (c.nameColumn) set += QStringLiteral(",") + QString::fromUtf8(c.nameColumn) + QStringLiteral("=:name");
            QString where = codeCol + QStringLiteral("=:opened");
            if (c.byName) where += QStringLiteral(" or ") + QString::fromUtf8(c.byName) + QStringLiteral("=:name");
            db::Query u(connStr);
            u.setSql(QStringLiteral("update ") + QString::fromUtf8(c.table) + QStringLiteral(" set ") + set +
                     QStringLiteral(" where ") + where);
            u.bind(QStringLiteral("code"), code);
            if (c.nameColumn || c.byName) u.bind(QStringLiteral("name"), name);
            u.bind(QStringLiteral("opened"), openedCode);
            u.exec();
        }
    });
    if (missing) return QStringLiteral("该客户资料已不存在，未保存。");
    t.commit();
    return std::nullopt;
}

int setPartnerPassword(const QString& connStr, const QString& openedCode, const QString& password) {
    // The till checks a partner's password against this unsalted MD5 text,
    // so the digest keeps its form.
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 客户表 set 客户密码=:digest where 客户编号=:opened"));
    q.bind(QStringLiteral("digest"), shell::passwordDigest(password));
    q.bind(QStringLiteral("opened"), openedCode);
    return q.exec();
}

QString partnerDefaultPassword() {
    return os::programSetting(QStringLiteral("Partners/DefaultPassword"), QStringLiteral("486"));
}

}  // namespace partners
