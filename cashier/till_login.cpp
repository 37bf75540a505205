/*
 * Admits or refuses an operator at the till, and reads an operator's name from the start
 * arguments. A login looks the row up once, then tests the online stamp, then name and digest
 * together, so an unknown name and a wrong password get the same answer.
 */
#include "cashier/till_login.h"
#include "shell/login_logic.h"
#include "shell/main_window_logic.h"

namespace cashier {

LoginOutcome tillLogin(const QString& connStr, const QString& name, const QString& password, const QDateTime& now) {
    const std::optional<shell::OperatorRow> row = shell::findLoginOperator(connStr, name);
    if (row && shell::stillOnline(row->lastOnline, now))
        return {std::nullopt,
                {QStringLiteral("验证中,请稍候"),
                 QStringLiteral("该用户已登录，不能重复登录，如是意外关闭，请等待3分钟再登录。")}};
    const QString digest = shell::passwordDigest(password);
    // The database finds the row whatever the letter case; the login takes
    // the name exactly as stored.
    if (!row || row->name != name || row->passwordDigest != digest)
        return {std::nullopt, {QStringLiteral("姓名或密码错误！"), QStringLiteral("密码或用户名错误！")}};
    // Stamped only after every check has passed, so a refused attempt leaves no stamp.
    shell::stampOnline(connStr, name, false);
    TillOperator op;
    static_cast<shell::OperatorState&>(op) = shell::operatorStateOf(*row);
    op.CurUserID = row->id;
    op.CurUserPasswordMd5 = digest;
    return {op, {}};
}

std::optional<QString> handedOverName(const QStringList& arguments) {
    if (arguments.size() < 3 || arguments.at(1) != QLatin1String("doit")) return std::nullopt;
    return arguments.at(2);
}

}  // namespace cashier
