#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace shell {
struct AppContext;
}

// "短信群发管理": sends one text to a list of mobile numbers through the SMS
// gateway, asks for the messages left and the customers' replies, changes
// the gateway password, keeps a send log per day and cleans number lists.
// Requests run in the background; the gateway buttons stay locked until 5
// seconds after a request has ended.
class TSMSForm : public QWidget {
    Q_OBJECT
public:
    explicit TSMSForm(shell::AppContext& context, QWidget* parent = nullptr);

    QLineEdit* FlatEdit1;       // 帐号
    QLineEdit* Edit2;           // 密码 (masked)
    QLineEdit* FlatEdit7;       // 手机号
    QPlainTextEdit* FlatMemo1;  // 内容
    QLabel* Label5;             // characters of the content
    QLabel* Label6;             // count of numbers
    QPushButton* RzButton7;     // 保  存
    QPushButton* RzButton2;     // 查询余额
    QPushButton* RzButton1;     // 修改密码
    QPushButton* RzButton3;     // 查询回复
    QPushButton* RzButton4;     // 发送记录
    QPushButton* RzBitBtn2;     // 开始发送
    QPushButton* RzBitBtn1;     // 清空内容
    QPushButton* RzButton6;     // 群发手机号过滤和修正
    QWidget* Panel2;            // the password panel
    QLineEdit* Edit3;           // 老密码
    QLineEdit* Edit4;           // 新密码
    QPushButton* RzButton10;    // 修改密码
    QPushButton* RzButton11;    // 取消
    QWidget* Panel3;            // the send-record list
    QListWidget* ListView1;
    QPushButton* RzButton8;     // 查看记录
    QPushButton* RzButton9;     // 取消查看
    QTimer* Timer1;             // the 5-second lock

    // Shows a text file to the person (the inbox, a send log); tests replace it.
    std::function<void(const QString& path)> openTextFile;

    // The numbers to send to, cleaned as the filter button cleans them.
    void sendTo(const QString& numbers);

    void FormShow();
    void FormClose();
    void Timer1Timer();
    void RzButton7Click();
    void RzButton2Click();
    void RzBitBtn2Click();
    void RzButton3Click();
    void RzButton1Click();
    void RzButton10Click();
    void RzButton4Click();
    void RzButton8Click();
    void RzBitBtn1Click();
    void RzButton6Click();
    void FlatMemo1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    QList<QPushButton*> gatewayButtons() const;
    // The checks every request makes first; false (with its message) when one fails.
    bool accountRefused();
    // Posts the form to the gateway's path; `done` gets the reply text, or
    // is not called on a transport error, which `failed` handles. The lock
    // ends 5 seconds after either.
    void post(const char* path, const std::vector<std::pair<QString, QString>>& fields,
              std::function<void(const QString&)> done, std::function<void()> failed);
    void writeSendLog();
    void showInbox(const QString& reply);

    QNetworkAccessManager* net_;
};
