#pragma once
#include "partners/partner_list_logic.h"
#include <QDate>
#include <QString>
#include <optional>

// Members: cards issued as partner rows of type 会员, prepaid top-ups kept
// as payment rows without a document, and points changed by hand. The
// balance and points themselves are derived (partners/partner_balance.h).
namespace partners {

// The card panel's boxes, as typed.
struct MemberCard {
    QString code, name, contact, phone, note, other;
    QString discount;  // 会员折扣, 1 = none
    QDate birthday;
    QString openingBalance;  // 开卡金额
};

// The first check the card fails, as its message: the required boxes, then
// the two numbers.
std::optional<QString> memberCardRefusal(const MemberCard& card);

// Inserts the card as a partner row of type 会员 (code and name trimmed,
// numbers as numbers, no opening points) with its log line. Throws
// db::DbError; nothing is written then.
void issueMemberCard(const QString& connStr, const MemberCard& card, const QString& operatorName);

// The partner row of a code, as the top-up and points panels show it.
struct MemberInfo {
    QString code, name, contact, phone, discount, priceType, note;
};
// Nothing when no partner holds the code (suppliers are found too). Throws
// db::DbError.
std::optional<MemberInfo> findPartnerByCode(const QString& connStr, const QString& code);

// A ledger entry typed in the top-up or the points panel: the amount (or
// raw points) and the member it belongs to, from the lookup of its code.
struct MemberEntry {
    QString code, name;
    double amount = 0;
    QString account;  // 付款方式 (top-ups only)
    QString note;     // 备注说明 (points only)
    QString operatorName, warehouse;
    QDate date;
};

// A top-up: one payment row without document numbers, 备注 "会员充值", and
// its log line, in one transaction. Throws db::DbError; nothing is written
// then.
void insertTopUp(const QString& connStr, const MemberEntry& entry);

// A manual points change (raw points) and its log line `logText`, in one
// transaction. Throws db::DbError; nothing is written then.
void insertPointsChange(const QString& connStr, const MemberEntry& entry, const QString& logText);

// The member list's search: every partner that is not a supplier whose code,
// name, contact, phone, note or other details hold `keyword` (trimmed; a
// percent sign or underscore in it is matched as itself), by code.
BoundSql memberSearch(const QString& keyword);

// The opening balance and every payment row of a name, by date and number,
// for the result window.
BoundSql topUpHistory(const QString& name);

}  // namespace partners
