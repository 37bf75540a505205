/*
 * Finds the customers a sale can be made to, turns a chosen row of 客户表 into a SaleCustomer, and
 * checks and saves new customers. Suppliers are kept out of the search, the list by type and the
 * list of types alike. For a new customer nextCustomerCode proposes a code, newCustomerRefusal
 * looks for a reason against saving, and saveNewCustomer writes; the last does not call the check
 * itself, so its caller has to do so first.
 */
#include "cashier/customer_logic.h"
#include "cashier/sale_commit.h"
#include "partners/partner_balance.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/text_limit.h"
#include "shell/document_numbers.h"
#include "shell/keyword_search.h"
#include "shell/lookup_lists.h"
#include "shell/oplog.h"
#include <tuple>

namespace cashier {

// Not a stored type but the choice that makes customersOfType leave out its type condition.
const QString kAllCustomers = QStringLiteral("所有客户");
const QString kPrepaidBalanceHint = QStringLiteral(
    "该客户有预存余额，如果要从预存余额中扣除减少，结帐时，请把【客户支付】改为0，才会从预存余额扣除。");

namespace {

// A row whose 客户类型 is NULL does not meet this condition either, since in SQL a comparison with
// NULL is not true.
const QString kNotSupplier = QStringLiteral("客户类型<>'供应商'");

QString textOf(const QVariantMap& row, const char* column) {
    return db::Field(row.value(QString::fromUtf8(column))).asString();
}

// The first text of a new customer longer than its column can hold, as
// "<label>不能超过N个字符。", with the box to go back to: what a sale writes
// to the narrowest column a sale has for it, the rest to 客户表's width.
std::optional<CustomerRefusal> tooLongText(const partners::NewPartner& p) {
    // refusal->text is a member pointer telling which text was too long. Only code and name lead
    // back to a box; an address, for instance, gives an empty box name.
    if (const auto refusal = customerTextTooLong({p.code, p.name, p.address, p.phone, p.contact})) {
        const QString box = refusal->text == &CustomerTexts::code   ? QStringLiteral("code")
                            : refusal->text == &CustomerTexts::name ? QStringLiteral("name")
                                                                    : QString();
        return CustomerRefusal{refusal->message, box};
    }
    // The first text over its width ends the check, so this order decides which message appears.
    // The tuples hold references into p, which outlives the loop.
    const std::tuple<const char*, const QString&, int> widths[] = {
        {"价格类型", p.priceType, 255}, {"客户类型", p.type, 255},  {"客户区域", p.region, 255},
        {"客户传真", p.fax, 255},       {"客户邮箱", p.email, 255}, {"QQ号码", p.qq, 50},
        {"MSN号码", p.msn, 50},         {"助记码", p.mnemonic, 255}, {"客户备注", p.note, 255},
        {"兴趣爱好", p.hobby, 50},      {"消费品牌", p.brand, 50},  {"其它资料", p.bankAccount, 255}};
    for (const auto& [label, value, width] : widths)
        if (const auto refusal = ui::tooLong(QString::fromUtf8(label), value, width))
            return CustomerRefusal{*refusal, QString()};
    return std::nullopt;
}

}  // namespace

// Reuses the caller's query, hence the close before it gets new text. A blank keyword lists every
// customer the supplier condition lets through; otherwise one match in any of the six columns is
// enough.
void searchTillCustomers(db::Query& q, const QString& connStr, const QString& keyword) {
    const QString k = keyword.trimmed();
    q.close();
    q.setConnectionString(connStr);
    QString sql = QStringLiteral("select * from 客户表 where ") + kNotSupplier;
    if (!k.isEmpty()) {
        QStringList any;
        for (const char* column : {"客户编号", "客户名称", "联系人", "联系方式", "客户备注", "助记码"})
            any << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("k"));
        // The brackets are needed because "and" binds tighter than "or": without them a supplier
        // matching a later column would be listed.
        sql += QStringLiteral(" and (") + any.join(QStringLiteral(" or ")) + u')';
    }
    q.setSql(sql + QStringLiteral(" order by 客户编号, ID"));
    // The six conditions share the one parameter k, which exists in the statement only when there
    // is a keyword.
    if (!k.isEmpty()) q.bind(QStringLiteral("k"), shell::likeLiteral(k));
    q.open();
}

// Ordered by region, with ID settling the order inside a region.
void customersOfType(db::Query& q, const QString& connStr, const QString& type) {
    q.close();
    q.setConnectionString(connStr);
    const bool all = type == kAllCustomers;
    q.setSql(QStringLiteral("select * from 客户表 where ") + kNotSupplier +
             (all ? QString() : QStringLiteral(" and 客户类型=:type")) + QStringLiteral(" order by 客户区域, ID"));
    if (!all) q.bind(QStringLiteral("type"), type);
    q.open();
}

QStringList tillCustomerTypes(const QString& connStr) {
    QStringList types = shell::dropdownValues(connStr, QStringLiteral("客户类型"));
    // Customers of this type are not listed at the till, so choosing it would show nothing.
    types.removeAll(QStringLiteral("供应商"));
    return types;
}

// The texts come from the given row, while the balance and the points are looked up by the
// customer's code. Points are scaled by pointsRate: 200 points at a rate of 0.5 become 100.
SaleCustomer customerOfRow(const QString& connStr, const QVariantMap& row, double pointsRate) {
    SaleCustomer c;
    c.code = textOf(row, "客户编号");
    c.name = textOf(row, "客户名称");
    c.priceType = textOf(row, "价格类型");
    c.contact = textOf(row, "联系人");
    c.address = textOf(row, "客户地址");
    c.phone = textOf(row, "联系方式");
    c.passwordDigest = textOf(row, "客户密码");
    // A customer whose discount was left blank is sold without one.
    const db::Field discount(row.value(QStringLiteral("会员折扣")));
    c.discount = discount.isNull() ? 1 : discount.asNumber();
    const partners::Figure balance = partners::customerBalance(connStr, c.code);
    // No figure for the balance counts as 0, and the points below are treated alike.
    c.balance = balance ? balance->asNumber() : 0;
    const partners::Figure points = partners::customerPoints(connStr, c.code);
    c.points = points ? points->asNumber() * pointsRate : 0;
    return c;
}

// Starts the search for a free code at the number of rows plus one. That number may be in use: if
// 1 was deleted from 1, 2 and 3, the count is 2 and the start is 3. Blank digits count as "3".
QString nextCustomerCode(const QString& connStr, const QString& digits) {
    const qint64 count = db::Query::scalar(connStr, QStringLiteral("select count(ID) from 客户表")).asNumber();
    shell::Numbering n;
    n.connStr = connStr;
    return shell::firstFreeCode(n, QStringLiteral("客户表"), QStringLiteral("客户编号"), count + 1,
                                digits.trimmed().isEmpty() ? QStringLiteral("3") : digits);
}

// Returns the first reason found, or nullopt when the customer may be saved. The checks on the
// typed texts come first, so the duplicate lookups in the database run only for complete input.
std::optional<CustomerRefusal> newCustomerRefusal(const QString& connStr, const partners::NewPartner& p) {
    if (p.code.trimmed().isEmpty()) return CustomerRefusal{QStringLiteral("客户编号不能为空。"), QStringLiteral("code")};
    if (p.name.trimmed().isEmpty()) return CustomerRefusal{QStringLiteral("客户名称不能为空。"), QStringLiteral("name")};
    if (p.discount.trimmed().isEmpty()) return CustomerRefusal{QStringLiteral("会员折扣不能为空。"), QString()};
    // The two figures this form does not have are passed as "0", leaving the discount as the one
    // to be judged.
    if (const auto wrong = partners::partnerNumbersRefusal(p.discount, QStringLiteral("0"), QStringLiteral("0")))
        return CustomerRefusal{*wrong, QString()};
    if (auto refusal = tooLongText(p)) return refusal;
    if (partners::partnerCodeExists(connStr, p.code))
        return CustomerRefusal{QStringLiteral("该客户编号已经存在，请更改。"), QStringLiteral("code")};
    if (partners::partnerNameExists(connStr, p.name.trimmed()))
        return CustomerRefusal{QStringLiteral("该客户名称已经存在，请更改。"), QStringLiteral("name")};
    return std::nullopt;
}

void saveNewCustomer(const QString& connStr, const partners::NewPartner& p, const QString& operatorName,
                     QDate today) {
    // The commit comes last, so an exception from the insert or the log entry leaves this method
    // before anything is committed.
    db::Transaction transaction(connStr);
    partners::insertPartner(connStr, p, operatorName, today);
    shell::AddLog(connStr, operatorName, QStringLiteral("Kessup新增客户"));
    transaction.commit();
}

}  // namespace cashier
