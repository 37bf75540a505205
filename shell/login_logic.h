#pragma once
#include "shell/operator_state.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DbError;
}

// The screen-free rules of start-up and login.
namespace shell {

// "Provider=…;Jet OLEDB:Database Password=<password>;Data Source=<path>":
// every form's queries take this text; the database layer reads the path.
QString connectionStringFor(const QString& path);
// The database password of the connection string: a setting of the
// installation whose default is the system's fixed value.
QString databasePasswordSetting();
// The password a new or reset operator gets, shown in the login's refusal.
QString defaultPasswordSetting();

// A program started from a network share (a path beginning "//" or "\\")
// refuses to run: the shared database must live on the shop's own disk.
bool isNetworkPath(const QString& executablePath);

// The login refuses names holding text that could be mistaken for SQL.
bool nameHasForbiddenText(const QString& name);

// True while an operator's online stamp lies less than 3 whole minutes from
// `now`, in either direction: the operator is taken to be working elsewhere.
// An empty stamp never blocks.
bool stillOnline(const QString& onlineStamp, const QDateTime& now);

// The operators that may log in, most recently online first; those online
// at the same moment, or never, in the order they were made.
QStringList loginOperatorNames(const QString& connStr);

// One operator row of 员工资料表 that may log in, found by name (the name
// compares without regard to letter case, as the database does).
struct OperatorRow {
    QString name;
    QString passwordDigest;
    QString rights;
    QString department;
    QString empNo;
    QString position;
    QString lastOnline;  // "yyyy-MM-dd HH:mm:ss" or ""
    QString id;          // the row's key, as text
};
std::optional<OperatorRow> findLoginOperator(const QString& connStr, const QString& name);
// What a login that found this row keeps of its operator.
OperatorState operatorStateOf(const OperatorRow& row);

// The 32 lower-case hex digits of the MD5 digest of a password's GBK bytes,
// exactly as typed (no trimming, no change of case). Passwords are never
// stored, only this text; operators' and partners' passwords alike, in the
// back office and the till.
QString passwordDigest(const QString& password);

// What the start or an account-set switch says of a database file before
// anything opens it for work: the file is looked at without changing a byte
// of it, so another program's database is refused as it was found, and a
// file that cannot be written is named before the login rather than at the
// first save; a file in a network folder is refused. Empty when the file
// may be opened; a missing or unreadable file is left to the opening, which
// reports it. Where the programs work on a server (data/program.ini names
// one) the file is not opened at all, and nothing is refused.
QString databaseRefusal(const QString& path, const QString& shownName);

// Whether the operator `name` may do what right `right` guards: the operator
// exists and may log in, name and password match exactly, and the right is
// granted. Returns the refusal text (`wrongPassword` for a wrong name or
// password), or an empty text when allowed. Throws db::DbError.
QString operatorRefusal(const QString& connStr, const QString& name, const QString& password, int right,
                        const QString& wrongPassword);

// Whether the database is one of the earlier layout, which the conversion
// takes: it lacks the style table's size column that every database of the
// current layout has, and the engine finds the file sound. Throws
// db::DbError when the file cannot be read (damaged, or kept by another
// program past the wait): a damaged file is no old layout to convert.
bool isOldLayout(const QString& connStr);

// What every program says of the database file `shownName` that it cannot
// write (the file, or its folder).
QString unwritableDatabaseMessage(const QString& shownName);

// What every program says of the database file `shownName` in a network
// folder, which several computers must not share: the server is the way.
QString networkFolderMessage(const QString& shownName);

// What every program says when data/data.mdb is not there.
QString missingDatabaseMessage();
// What the maintenance tools say when another program has the database
// open, or the back office or the till still runs.
QString databaseInUseMessage();
// What the start says of the database file `shownName` that is there but
// cannot be opened: damaged or no database, or kept by another program past
// the wait. Plain Chinese; the engine's text goes to the debug log.
QString unopenedDatabaseMessage(const QString& shownName, const db::DbError& error);

// The check the account-set switch makes: the operator exists and may log
// in, name and password match exactly, and right 91 is granted. Returns the
// refusal text, or an empty text when the switch is allowed.
QString accountSetRefusal(const QString& connStr, const QString& name, const QString& password);

// The database file an account-set text names: a relative path lies in the
// program folder; the result is cleaned so one file has one spelling.
QString resolveAccountSet(const QString& text);

// Rights: position is 1-based; only a "0" there refuses.
bool hasRight(const QString& rights, int position);

// The remembered login kept in 缺省值设定表 '记住密码' ("否": nothing kept).
// It holds neither the password nor its digest, only the operator's name
// and a random token bound to that operator, this machine and the password
// in force: a copy of the value opens nothing elsewhere, for anyone else,
// or after the password changes.
struct RememberedLogin {
    QString name;
    QString token;
    QString proof;
};
// A fresh remembered login for `name` whose password digest is `digest`.
QString encodeRemembered(const QString& name, const QString& digest, const QByteArray& machine);
std::optional<RememberedLogin> decodeRemembered(const QString& stored);
// True when `login` was made on `machine` for this operator and password.
bool rememberedLoginValid(const RememberedLogin& login, const QString& name, const QString& digest,
                          const QByteArray& machine);
// The stored remembered login, when it is still good for its operator (who
// may still log in) on `machine`. Throws db::DbError.
std::optional<RememberedLogin> storedRememberedLogin(const QString& connStr, const QByteArray& machine);

// data/DataPath.INI: 14 lines, GBK, rewritten at every login.
bool writeDataPathIni(const QString& accountSetText);

}  // namespace shell
