/*
 * Drives the SMS form against a small HTTP server in the same process and checks what is posted,
 * what the person is told and what is written to disk. The SmsRules tests call the text functions
 * directly and need no server. In the SmsTest cases a click posts a form body, and the server's
 * answer is handled only while waitForRequests runs the event loop. A reply must be set before
 * that, and Timer1Timer ends the pause after one request before the next click.
 */
#include "partners/sms_form.h"
#include "partners/sms_logic.h"
#include "platform/files/line_file.h"
#include "shell/login_logic.h"
#include "tests/partners/member_fixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

namespace {

namespace sms = partners::sms;

// A gateway of the test's own: records each request and answers the next
// reply queued for its path.
class Gateway : public QObject {
public:
    struct Request {
        QByteArray path, contentType, body;
    };
    Gateway() {
        // No port is given, so the system picks a free one; address() can name it only after this
        // call.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    // A reply stays in force until a test replaces it; a path without one is answered with an
    // empty body.
    std::map<QByteArray, QByteArray> replies;
    QByteArray charset = "utf-8";
    std::vector<Request> requests;

private:
    // A request may arrive in pieces, so each call adds to what the socket has sent so far and
    // returns until the headers and the full body are there.
    void read(QTcpSocket* socket) {
        QByteArray& data = pending_[socket];
        data += socket->readAll();
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> head = data.left(end).split('\n');
        qsizetype length = 0;
        QByteArray type;
        for (const QByteArray& line : head) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-length:")) length = lower.mid(15).trimmed().toLongLong();
            if (lower.startsWith("content-type:")) type = line.trimmed().mid(13).trimmed();
        }
        if (data.size() < end + 4 + length) return;
        const QByteArray path = head.value(0).split(' ').value(1);
        // Recorded before the reply is written, so the count alone does not tell that the form has
        // seen the reply.
        requests.push_back({path, type, data.mid(end + 4, length)});
        const QByteArray reply = replies[path];
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=" + charset + "\r\nContent-Length: " +
                      QByteArray::number(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply);
        socket->disconnectFromHost();
        // Comes last, because data refers into this entry.
        pending_.erase(socket);
    }
    std::map<QTcpSocket*, QByteArray> pending_;
};

class SmsTest : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        QSettings(pf.file(u("data/program.ini")), QSettings::IniFormat).setValue("Sms/Gateway", gateway.address());
        pf.exec(u("update 缺省值设定表 set 默认值='shop01' where 类别='短信平台帐号'"));
        pf.exec(u("update 缺省值设定表 set 默认值='密码1' where 类别='短信平台密码'"));
        form = ui::FormRegistry::get<TSMSForm>(u("TSMSForm"));
        form->openTextFile = [this](const QString& path) { opened << path; };
        form->show();
    }
    // Runs the event loop until the request count reaches `n` and its reply is handled.
    void waitForRequests(size_t n) {
        QElapsedTimer t;
        t.start();
        // An active Timer1 is the sign that the reply was handled; if it still runs from an
        // earlier request, only the count is waited for. A request that never comes ends the loop
        // after five seconds and fails the count below.
        while ((gateway.requests.size() < n || !form->Timer1->isActive()) && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(gateway.requests.size(), n);
    }
    QByteArray digest() const { return shell::passwordDigest(u("密码1")).toLatin1(); }

    Gateway gateway;
    TSMSForm* form = nullptr;
    QStringList opened;
};

}  // namespace

TEST(SmsRules, FormBodiesAreUrlEncodedFromUtf8) {
    EXPECT_EQ(sms::formBody({{u("uid"), u("a b")}, {u("content"), u("你好*-._~&=+")}}),
              QByteArray("uid=a+b&content=%E4%BD%A0%E5%A5%BD*-._%7E%26%3D%2B"));
}

TEST(SmsRules, NumberListsAreCleaned) {
    // count is the number of pieces typed, kept or not: the first row's second number has ten
    // digits and is dropped, yet the count is 2. A comma follows a kept number whenever another
    // piece comes after it, hence the trailing commas.
    const struct {
        const char *typed, *cleaned;
        int count;
    } cases[] = {
        {"13800138000, 1380013800", "13800138000,", 2},
        {"13800138000；13900139000、abc", "13800138000,13900139000,", 3},
        {"abc 12345", "", 1},
        {"13800138000 - 13900139000/13700137000", "13800138000,13900139000,13700137000", 3},
    };
    for (const auto& c : cases) {
        const sms::CleanNumbers clean = sms::cleanNumbers(u(c.typed));
        EXPECT_EQ(clean.text, u(c.cleaned)) << c.typed;
        EXPECT_EQ(clean.count, c.count) << c.typed;
    }
}

TEST(SmsRules, RepliesAndInboxRecords) {
    EXPECT_EQ(sms::balanceMessage(u("100\r\n8888")), u("您的可用短息数量为：8888 条。"));
    EXPECT_EQ(sms::balanceMessage(u("101")), u("验证失败。"));
    EXPECT_EQ(sms::sendMessage(u("106")), u("号码过多"));
    EXPECT_EQ(sms::sendMessage(u("100\r\n")), QString());  // only an exact code
    // "100", three characters, the items and a closing character; a record
    // is read at every fourth item while six or more remain.
    const QString reply = u("100\r\n[13800138000|1|你好|x|2025-03-20|z]");
    // After the code, the line break and the bracket the items are number, 1, text, x, date and z.
    // Items 0, 4 and 2 make the two lines; at item 4 only two remain, so reading stops.
    EXPECT_EQ(sms::inboxLines(reply), QStringList({u("手机号:13800138000 时间:2025-03-20"), u("内  容:你好")}));
    EXPECT_TRUE(sms::inboxLines(u("100\r\na|b|c|d|e#")).isEmpty());
    EXPECT_EQ(sms::countContent(QString(29, QChar(0x4F60))).long_, false);
    EXPECT_EQ(sms::countContent(QString(30, QChar(0x4F60))).long_, true);
}

TEST_F(SmsTest, BalanceAndSendPostTheFormAndLockTheButtons) {
    EXPECT_EQ(form->FlatEdit1->text(), u("shop01"));
    EXPECT_EQ(form->Edit2->echoMode(), QLineEdit::Password);
    gateway.replies["/mm/"] = "100\r\n8888";
    form->RzButton2Click();
    // Checked before the event loop runs, so the lock comes from the click itself and not from the
    // reply.
    EXPECT_FALSE(form->RzBitBtn2->isEnabled());
    EXPECT_EQ(form->windowTitle(), u("请稍后5秒钟..."));
    waitForRequests(1);
    EXPECT_EQ(gateway.requests[0].path, QByteArray("/mm/"));
    EXPECT_EQ(gateway.requests[0].contentType, QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(gateway.requests[0].body, "uid=shop01&pwd=" + digest());
    EXPECT_EQ(script.lastText(), u("您的可用短息数量为：8888 条。"));
    EXPECT_FALSE(form->RzButton2->isEnabled());  // until the pause ends
    form->Timer1Timer();
    EXPECT_TRUE(form->RzButton2->isEnabled());
    EXPECT_EQ(form->windowTitle(), u("短信群发管理"));

    gateway.replies["/tx/"] = "100";
    // The posted numbers are trimmed, while the line in the log still ends with the typed space.
    form->FlatEdit7->setText(u(" 13800138000,13900139000 "));
    form->FlatMemo1->setPlainText(u("周末 8折\n欢迎光临"));
    form->RzBitBtn2Click();
    waitForRequests(2);
    EXPECT_EQ(gateway.requests[1].body, "uid=shop01&pwd=" + digest() +
                                            "&mobile=13800138000%2C13900139000&content=%E5%91%A8%E6%9C%AB+8%E6%8A%98"
                                            "%0A%E6%AC%A2%E8%BF%8E%E5%85%89%E4%B8%B4");
    EXPECT_EQ(script.lastText(), u("发送成功。"));
    // The file name holds the day and the entry the time, so this needs a fixed clock. The
    // message's line break splits it over two lines.
    EXPECT_EQ(files::readGbkLines(pf.file(u("smsdata/2025-03-20.txt"))),
              QStringList({u("10:00:00  13800138000,13900139000 "), u("内容:周末 8折"), u("欢迎光临")}));

    // A reply with a line break after the code matches none: no message, no log.
    form->Timer1Timer();
    gateway.replies["/tx/"] = "100\r\n";
    script.shown.clear();
    form->RzBitBtn2Click();
    waitForRequests(3);
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(files::readGbkLines(pf.file(u("smsdata/2025-03-20.txt"))).size(), 3);
}

TEST_F(SmsTest, RepliesGoToTheInboxAndThePasswordChangeSendsTheNewOne) {
    gateway.charset = "gbk";
    // The four bytes are 你好 in GBK, the charset that the reply's header names.
    gateway.replies["/rx/"] = QByteArray("100\r\n[13800138000|1|") + "\xc4\xe3\xba\xc3" + "|x|2025-03-20|z]";
    form->RzButton3Click();
    waitForRequests(1);
    EXPECT_EQ(script.lastText().left(7), u("收到新的回复："));
    EXPECT_EQ(files::readGbkLines(pf.file(u("smsdata/msg.txt"))),
              QStringList({u("收件箱"), u("手机号:13800138000 时间:2025-03-20"), u("内  容:你好")}));
    EXPECT_EQ(opened, QStringList(pf.file(u("smsdata/msg.txt"))));

    form->Timer1Timer();
    form->RzButton1Click();
    form->Edit3->setText(u("别的"));
    form->Edit4->setText(u("新 密&码"));
    form->RzButton10Click();
    // Refused before anything is posted: the later waitForRequests(2) would otherwise count one
    // request too many.
    EXPECT_EQ(script.lastText(), u("老密码和上面的密码不相同。"));
    form->Edit3->setText(u("密码1"));
    gateway.replies["/pw/"] = "100";
    form->RzButton10Click();
    waitForRequests(2);
    // pwd is the digest of the old password, newpwd the new one as typed; its & becomes %26 and
    // cannot end the field.
    EXPECT_EQ(gateway.requests[1].body, "uid=shop01&pwd=" + digest() + "&newpwd=%E6%96%B0+%E5%AF%86%26%E7%A0%81");
    EXPECT_EQ(script.lastText(), u("修改成功。"));
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_EQ(form->Edit2->text(), u("密码1"));  // the saved password stays until saved anew
}

TEST_F(SmsTest, SettingsSaveWithQuotesAndAMissingGatewaySaysSo) {
    form->Edit2->setText(u("it's"));
    form->FlatEdit7->setText(u("13800138000"));
    form->RzButton7Click();
    EXPECT_EQ(script.lastText(), u("保存成功！"));
    // The quote comes back whole, and the message left empty is stored as an empty value.
    EXPECT_EQ(rows("select 类别,默认值 from 缺省值设定表 where 类别 like '短信平台%' order by 类别"),
              QStringList({u("短信平台内容|"), u("短信平台密码|it's"), u("短信平台帐号|shop01"),
                           u("短信平台手机|13800138000")}));

    // Removed while the form is open, so the click must read the address anew. With nothing posted
    // there is no pause, and the button stays enabled.
    QSettings(pf.file(u("data/program.ini")), QSettings::IniFormat).remove("Sms/Gateway");
    form->RzButton2Click();
    EXPECT_EQ(script.lastText(), u("没有设置短信平台地址，请在 data/program.ini 的 [Sms] 段填写 Gateway。"));
    EXPECT_TRUE(form->RzButton2->isEnabled());
    EXPECT_TRUE(gateway.requests.empty());

    // Without an account only saving and the text tools stay usable.
    pf.exec(u("update 缺省值设定表 set 默认值='' where 类别='短信平台帐号'"));
    // show() does nothing on a visible window, so it is hidden first to have the account looked up
    // again.
    form->hide();
    form->show();
    EXPECT_EQ(script.lastText(), u("您没有开通短信功能，请联系软件客服充值。"));
    EXPECT_TRUE(form->RzButton7->isEnabled());
    EXPECT_FALSE(form->RzBitBtn2->isEnabled());
}
