#pragma once
#include "shell/operator_state.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The till's login, without its window: who may log in, with what, and the
// name a start by the back office hands over.
namespace cashier {

// The logged-in operator, as the cashier window keeps it for the run.
struct TillOperator : shell::OperatorState {
    QString CurUserID;
    QString CurUserPasswordMd5;  // digest of the password typed, for the screen lock
};

// A login refused: the login window's caption and the message to show.
struct LoginRefusal {
    QString caption;
    QString message;
};

struct LoginOutcome {
    std::optional<TillOperator> loggedIn;
    LoginRefusal refusal;  // when nobody logged in
};

// Logs `name` in with `password` (its MD5 digest over GBK bytes against
// 员工资料表.密码, the name compared exactly): refused while the operator's
// online stamp lies less than three minutes from `now` either way, checked
// before the password. A login stamps the operator online. Throws
// db::DbError.
LoginOutcome tillLogin(const QString& connStr, const QString& name, const QString& password, const QDateTime& now);

// The operator named by "Kessup doit <name>": the first argument after the
// program exactly "doit". A third argument is no password: the back office
// hands that over in the environment (shell::takeHandOverPassword).
std::optional<QString> handedOverName(const QStringList& arguments);

}  // namespace cashier
