/*
 * Sorts what the database server reports into a ServerFailure and words each failure in Chinese
 * for the person at the screen. failureOfState reads the five-character SQLSTATE alone.
 * connectionFailure builds on it for a connection that could not be made, adding what the code
 * cannot tell: a password that was missing, and whether an earlier connection had worked.
 * serverFailureMessage turns either result into text that names the server and the next step.
 * Nothing is kept between calls, so each result depends on the arguments alone.
 */
#include "platform/db/server_failures.h"

namespace db {

ServerFailure failureOfState(const QByteArray& state) {
    // The two exact codes must come before the "53" prefix test, which would otherwise take them:
    // "53100" gives DiskFull, while "53200" falls through to OutOfResources.
    if (state == "53100") return ServerFailure::DiskFull;
    if (state == "53300") return ServerFailure::TooManyConnections;
    if (state.startsWith("53")) return ServerFailure::OutOfResources;
    // Also ahead of its prefix test: these three codes mean the server is going down or coming up.
    // Another code beginning "57P" counts as Lost, and "57014", a cancelled statement, matches
    // neither and ends as None.
    if (state == "57P01" || state == "57P02" || state == "57P03") return ServerFailure::Restarting;
    if (state.startsWith("57P") || state.startsWith("08")) return ServerFailure::Lost;
    if (state.startsWith("28")) return ServerFailure::PasswordRefused;
    // Reached by an empty state too, and by codes such as "23505" (a duplicate key), which concern
    // the statement and not the server.
    return ServerFailure::None;
}

ServerFailure connectionFailure(const QByteArray& state, bool neededPassword, bool again) {
    // Asked first, so a missing password is reported as such whatever state came with it.
    if (neededPassword) return ServerFailure::NoPassword;
    // None and Lost say too little about a connection that was never made, so both go on to the
    // choice by `again`. State "08006" gives Unreachable on a first try and Reconnecting after a
    // break, while "53300" gives TooManyConnections in both cases.
    const ServerFailure failure = failureOfState(state);
    if (failure != ServerFailure::None && failure != ServerFailure::Lost) return failure;
    // A connection that was never made has nothing to lose; one that worked
    // before had its settings right.
    return again ? ServerFailure::Reconnecting : ServerFailure::Unreachable;
}

QString serverFailureMessage(ServerFailure failure, const ServerPlace& place) {
    // Both values go into one arg() call, which fills the places in a single pass, so a percent
    // sign in the host is not taken for a placeholder. The cases with a user name below do the
    // same.
    const QString server = QStringLiteral("数据库服务器 %1（端口 %2）").arg(place.host, place.port);
    // Each enumerator has its case and there is no default, so a compiler that warns about
    // unhandled enumerators can point out a new one that has no message yet.
    switch (failure) {
    case ServerFailure::None:
        break;
    case ServerFailure::Unreachable:
        return QStringLiteral("连接不上%1，本次操作没有完成。请检查：服务器电脑是否开着；网线和网络是否连通；"
                              "本机 data/program.ini 中 [Database] 几行（Host、Port、Name、User）是否写对。")
            .arg(server);
    case ServerFailure::Reconnecting:
        return QStringLiteral("与%1的连接中断了，正在重新连接，还没有连上，本次操作没有完成，也没有写入任何内容。"
                              "请检查服务器电脑是否开着、网络是否连通；服务器恢复后再操作一次即可，程序会自动重新连接。")
            .arg(server);
    case ServerFailure::Lost:
        return QStringLiteral("与%1的连接中断了，本次操作没有完成，也没有写入任何内容。请检查服务器电脑是否开着、"
                              "网络是否连通；服务器恢复后程序会自动重新连接，再操作一次即可。")
            .arg(server);
    // Unlike Lost, this must not say that nothing was written: the commit may have gone through,
    // and repeating the operation at once could save it twice. Hence the advice to look first.
    case ServerFailure::OutcomeUnknown:
        return QStringLiteral("与%1的连接在保存的最后一步中断了，不能确定本次是否已经保存。服务器恢复后请先查看单据，"
                              "确认没有保存再重新操作。")
            .arg(server);
    case ServerFailure::NoPassword:
        return QStringLiteral("%1要求用户 %2 的密码，本机没有找到。请检查本机用户的密码文件 ~/.pgpass 里是否有这台"
                              "服务器的一行，并且这个文件只有本人可以读写（权限 0600）。")
            .arg(server, place.user);
    case ServerFailure::PasswordRefused:
        return QStringLiteral("%1拒绝了用户 %2 的登录（用户名或密码不对）。请检查本机 data/program.ini 中 [Database] "
                              "的 User，以及密码文件 ~/.pgpass 里这台服务器一行的密码。")
            .arg(server, place.user);
    case ServerFailure::DiskFull:
        return QStringLiteral("%1的磁盘已满，本次操作没有完成，也没有写入任何内容。请在服务器电脑上腾出磁盘空间后"
                              "再操作。")
            .arg(server);
    case ServerFailure::OutOfResources:
        return QStringLiteral("%1的内存或设置的上限不够用，本次操作没有完成，也没有写入任何内容。请稍后再试；"
                              "总是这样时请检查服务器电脑的内存和数据库服务器的设置。")
            .arg(server);
    case ServerFailure::TooManyConnections:
        return QStringLiteral("%1的连接数已满，不能再连接。请关闭其他电脑上不用的程序后再试，或在服务器上调大"
                              "允许的连接数（max_connections）。")
            .arg(server);
    // Neither failureOfState nor connectionFailure returns this value; it has to be chosen by
    // whoever asks for the encrypted connection.
    case ServerFailure::NotEncrypted:
        return QStringLiteral("%1不接受加密连接，程序没有连接：店里的数据不能不加密地在网络上传送。"
                              "请在服务器电脑上再运行一次 scripts/server.sh（它会打开加密连接），"
                              "或请管理员打开数据库服务器的 SSL 设置。")
            .arg(server);
    case ServerFailure::Restarting:
        return QStringLiteral("%1正在关闭或重新启动，本次操作没有完成，也没有写入任何内容。请等服务器启动完毕后"
                              "再操作一次，程序会自动重新连接。")
            .arg(server);
    }
    // Only None, or a value outside the enumeration, gets here; the empty string means there is no
    // server failure to tell.
    return {};
}

}  // namespace db
