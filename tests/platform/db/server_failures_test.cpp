// What a person is told when the database server fails, by the failure the
// server reports.
#include "platform/db/server_failures.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using db::ServerFailure;

TEST(ServerFailures, TheServersCodeTellsTheFailure) {
    // What a connection's failure is said as, made the first time and made
    // again after one that worked broke off.
    const struct {
        const char* state;
        bool neededPassword;
        ServerFailure statement, connection, again;
    } cases[] = {
        {"", false, ServerFailure::None, ServerFailure::Unreachable, ServerFailure::Reconnecting},
        {"", true, ServerFailure::None, ServerFailure::NoPassword, ServerFailure::NoPassword},
        {"28P01", false, ServerFailure::PasswordRefused, ServerFailure::PasswordRefused, ServerFailure::PasswordRefused},
        {"28000", false, ServerFailure::PasswordRefused, ServerFailure::PasswordRefused, ServerFailure::PasswordRefused},
        {"53100", false, ServerFailure::DiskFull, ServerFailure::DiskFull, ServerFailure::DiskFull},
        {"53200", false, ServerFailure::OutOfResources, ServerFailure::OutOfResources, ServerFailure::OutOfResources},
        {"53300", false, ServerFailure::TooManyConnections, ServerFailure::TooManyConnections,
         ServerFailure::TooManyConnections},
        {"57P01", false, ServerFailure::Restarting, ServerFailure::Restarting, ServerFailure::Restarting},
        {"57P03", false, ServerFailure::Restarting, ServerFailure::Restarting, ServerFailure::Restarting},
        {"57P05", false, ServerFailure::Lost, ServerFailure::Unreachable, ServerFailure::Reconnecting},
        {"08006", false, ServerFailure::Lost, ServerFailure::Unreachable, ServerFailure::Reconnecting},
        // no such database: the settings, or a database gone since
        {"3D000", false, ServerFailure::None, ServerFailure::Unreachable, ServerFailure::Reconnecting},
        {"23505", false, ServerFailure::None, ServerFailure::Unreachable, ServerFailure::Reconnecting},
        // a lock wait: said as busy
        {"55P03", false, ServerFailure::None, ServerFailure::Unreachable, ServerFailure::Reconnecting},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db::failureOfState(c.state), c.statement) << c.state;
        EXPECT_EQ(db::connectionFailure(c.state, c.neededPassword, false), c.connection)
            << c.state << c.neededPassword;
        EXPECT_EQ(db::connectionFailure(c.state, c.neededPassword, true), c.again) << c.state << c.neededPassword;
    }
}

TEST(ServerFailures, EachMessageNamesTheServerAndWhatToCheck) {
    const db::ServerPlace place{QStringLiteral("shop-server"), QStringLiteral("5433"), QStringLiteral("shop")};
    const struct {
        ServerFailure failure;
        QStringList says;
    } cases[] = {
        {ServerFailure::Unreachable, {"连接不上数据库服务器 shop-server（端口 5433）", "网络", "data/program.ini", "[Database]"}},
        {ServerFailure::Reconnecting, {"与数据库服务器 shop-server（端口 5433）的连接中断了", "正在重新连接",
                                       "没有写入任何内容", "网络"}},
        {ServerFailure::Lost, {"shop-server", "连接中断了", "没有写入任何内容", "自动重新连接"}},
        {ServerFailure::OutcomeUnknown, {"shop-server", "不能确定本次是否已经保存", "先查看单据"}},
        {ServerFailure::NoPassword, {"shop-server", "用户 shop 的密码", "~/.pgpass", "0600"}},
        {ServerFailure::PasswordRefused, {"shop-server", "拒绝了用户 shop", "User", "~/.pgpass"}},
        {ServerFailure::DiskFull, {"shop-server", "磁盘已满", "没有写入任何内容"}},
        {ServerFailure::OutOfResources, {"shop-server", "内存", "没有写入任何内容"}},
        {ServerFailure::TooManyConnections, {"shop-server", "连接数已满", "max_connections"}},
        {ServerFailure::Restarting, {"shop-server", "重新启动", "没有写入任何内容"}},
    };
    for (const auto& c : cases) {
        const QString message = db::serverFailureMessage(c.failure, place);
        for (const QString& part : c.says) EXPECT_TRUE(message.contains(part)) << message.toStdString();
        // No word of the server's own, nor of the programs' SQL.
        EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("\\b(?:FATAL|ERROR|SQL|connection)\\b"))))
            << message.toStdString();
    }
}

}  // namespace
