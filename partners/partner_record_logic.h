#pragma once
#include <QString>
#include <optional>

// A partner's record changed and stored: the row of 客户表, and the copies of
// its code and name that documents and ledgers carry.
namespace partners {

// The record's fields as typed.
struct PartnerRecord {
    QString code, name, type, region, address, contact, phone, email, fax, note;
    QString discount, bankAccount, hobby, birthday, brand, qq, msn, intro, priceType, mnemonic;
    QString openingPoints, salesperson, openingBalance;
};

// The first thing the record lacks, as its message: the code, the name and
// the discount must be filled, the three numbers must be numbers and a
// birthday must be a date.
std::optional<QString> recordRefusal(const PartnerRecord& r);

// Stores the record of the partner opened under `openedCode`, in one
// transaction: its 客户表 row(s), then its (trimmed) code and name in every
// table that carries them: the sales documents and their lines, the
// customer ledger, the points ledger and exchanges, the after-sales records,
// and for a supplier also the purchase documents and lines, the supplier
// ledger, the products and transfer lines naming it as supplier. Documents
// and ledger rows entered with the new name under another code are taken
// over too. A code in use by another partner, or a partner no longer there,
// is refused with its message and changes nothing.
// Throws db::DbError; nothing is changed then.
std::optional<QString> savePartnerRecord(const QString& connStr, const QString& openedCode,
                                         const PartnerRecord& r);

// Sets the password digest of the partner opened under `openedCode`;
// returns the rows changed. Throws db::DbError.
int setPartnerPassword(const QString& connStr, const QString& openedCode, const QString& password);

// The password a reset proposes: a setting of the installation.
QString partnerDefaultPassword();

}  // namespace partners
