// What a person is told when the database server fails, by the failure the
// server reports.
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/server_failures.h"
#include <QRegularExpression>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A server that offers no encryption: it answers every request for it with
// 'N', as a server with ssl off does, and closes when its client goes.
class UnencryptedServer {
public:
    UnencryptedServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(address.sin_port);
        // Each client on a thread of its own: the program keeps its refused
        // connection open while it asks again.
        thread_ = std::thread([this] {
            for (int client; (client = ::accept(listener_, nullptr, nullptr)) >= 0;)
                clients_.emplace_back([client] {
                    char request[8];
                    while (::recv(client, request, sizeof request, MSG_WAITALL) == sizeof request)
                        ::send(client, "N", 1, MSG_NOSIGNAL);
                    ::close(client);
                });
        });
    }
    ~UnencryptedServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        for (std::thread& client : clients_) client.join();
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::thread> clients_;
};

// The settings ask for an encrypted connection (SslMode=require) and the
// server offers none: the person hears that, not that the server is away.
TEST(ServerFailures, AServerThatWillNotEncryptIsSaidSo) {
    const UnencryptedServer server;
    const QString connStr = QStringLiteral("postgresql:host=127.0.0.1 port=%1 dbname=shop user=shop sslmode=require "
                                           "connect_timeout=10")
                                .arg(server.port());
    try {
        db::Connection::shared(connStr);
        ADD_FAILURE() << "connected";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Server);
        EXPECT_EQ(e.message(), db::serverFailureMessage(ServerFailure::NotEncrypted,
                                                        {QStringLiteral("127.0.0.1"), QString::number(server.port()),
                                                         QStringLiteral("shop")}));
    }
    db::Connection::closeAll();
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
        {ServerFailure::NotEncrypted, {"shop-server", "不接受加密连接", "scripts/server.sh"}},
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
