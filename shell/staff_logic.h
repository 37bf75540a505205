#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// The screen-free rules of the staff, rights and password windows. Every
// function that reads or writes the database throws db::DbError; a write
// that changes more than one row runs in one transaction.
namespace shell {

// ---- The rights string ----

constexpr int kRightsPositions = 100;

// One group node of the rights tree and the positions of its leaves.
struct RightsGroup {
    const char* caption;
    int first;
    int last;
};
const std::vector<RightsGroup>& rightsGroups();

// The caption of leaf `position`: the number, "--" and the name ("8--" for
// an unnamed one; 86 reads "86-").
QString rightsLeafCaption(int position);

// Which leaves a stored string ticks: a leaf is ticked exactly when the
// position grants (hasRight), so a position beyond the end of a short string
// shows ticked, as it grants, and nothing of the operator viewed before
// remains.
std::vector<bool> rightsTicks(const QString& rights);
// The string saved for the ticks: "1" ticked, "0" not, one per position.
QString rightsString(const std::vector<bool>& ticks);

// ---- Staff rows ----

// The employee number the staff window proposes: MAX(ID)+1, taken when it
// is shown (0 for an empty table).
qint64 nextStaffNumber(const QString& connStr);

// One operator as the edit panel holds it. `id` 0 is a row still to insert.
struct StaffRecord {
    qint64 id = 0;
    QString empNo;
    QString name;
    QString warehouse;
    QVariant commission;  // a number, or null
    QString position;
    QString sex;
    QDate birthDate;  // invalid: none
    QString address;
    QString contact;
    QString education;
    QString idNumber;
    bool canLogin = false;
};

// The first refusal of the edit panel's required boxes (empty name, number
// or warehouse), or an empty text.
QString missingStaffField(const StaffRecord& record);

// Stores the record. A new row refuses a name or number another row has; a
// rename refuses a name another row has (rights and passwords follow the
// row, so two rows must never share a login name). A new row gets no
// password and every right refused. Returns the refusal text, or empty when
// stored; sets record.id of a new row.
QString saveStaff(const QString& connStr, StaffRecord& record);

// Sets whether the operator may log in.
void setCanLogin(const QString& connStr, qint64 id, bool canLogin);

// The reserved administrator, the row with ID 1, is never deleted.
bool isReservedOperator(qint64 id);
// Deletes the row and logs it in one transaction; refuses the reserved one.
QString deleteStaff(const QString& connStr, const QString& actor, qint64 id, const QString& name);

// ---- Passwords ----

// Who may reset `target`'s password to the default: the reserved
// administrator anyone's; an operator with position 92 anyone's but the
// administrator's. Returns the refusal text, or empty.
QString resetRefusal(const QString& connStr, const QString& actor, const QString& actorRights,
                     qint64 target);
// Writes the default password's digest into the row and logs the reset.
// A remembered login of that operator no longer opens.
void resetPassword(const QString& connStr, const QString& actor, qint64 target, const QString& empNo);

// The operator's own password change. The old password is compared as a
// digest with the one in force, so it works after a remembered login too.
// Returns the refusal text, or empty when changed; a remembered login of
// this operator on `machine` is renewed for the new password.
QString changeOwnPassword(const QString& connStr, const QString& name, const QString& oldPassword,
                          const QString& newPassword, const QString& repeated, const QByteArray& machine);

// ---- Rights ----

// The operators of the rights window, in ID order.
struct OperatorEntry {
    qint64 id;
    QString name;
    QString rights;
};
std::vector<OperatorEntry> operatorsForRights(const QString& connStr);
// Writes the rights of the one row `id`.
void saveRights(const QString& connStr, qint64 id, const QString& rights);

}  // namespace shell
