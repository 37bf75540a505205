#pragma once
#include <QDate>
#include <QString>
#include <optional>

// A new trading partner (customer, member, wholesale customer or supplier:
// one row of 客户表, told apart only by its type), checked and stored.
namespace partners {

// The dialog's fields, as typed.
struct NewPartner {
    QString code, name, type, region, address, contact, phone, email, fax, note;
    QString discount;  // 会员折扣, 1 = none
    QString bankAccount, hobby;
    QDate birthday;
    QString brand, qq, msn, intro, priceType, mnemonic;
    QString openingBalance, openingPoints;
    QString salesperson;
};

// The first check the partner fails, as its message, in the order the
// person meets them: the required fields, then the numbers.
std::optional<QString> newPartnerRefusal(const NewPartner& p);

// The first of a partner's three numbers that is not one, as its message.
std::optional<QString> partnerNumbersRefusal(const QString& discount, const QString& openingBalance,
                                             const QString& openingPoints);

// The search code a name gets while it is typed: the lower-cased initials,
// for a name longer than two bytes in GBK (one Chinese character is two);
// nothing for a shorter one.
std::optional<QString> typedNameMnemonic(const QString& name);

// Whether a partner row holds the code (trimmed) or the name. Throw db::DbError.
bool partnerCodeExists(const QString& connStr, const QString& code);
bool partnerNameExists(const QString& connStr, const QString& name);

// Inserts the partner (code and name trimmed, numbers as numbers), entered
// by `enteredBy`. A birthday left at `today` is not stored. Throws
// db::DbError; nothing is inserted then.
void insertPartner(const QString& connStr, const NewPartner& p, const QString& enteredBy, QDate today);

}  // namespace partners
