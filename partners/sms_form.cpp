/*
 * Sends bulk SMS through an HTTP gateway, keeping settings in the database and logs as text files
 * in smsdata. A click handler runs accountRefused and its own checks, then calls post, which locks
 * the gateway buttons and returns before the reply is there. The reply comes later to a callback,
 * where the sms_logic functions turn its code into a message; a successful send extends the day's
 * log and new replies go into msg.txt. The widgets hold the working state: FormShow fills them
 * from the saved settings and the handlers read them directly.
 */
#include "partners/sms_form.h"
#include "partners/sms_logic.h"
#include "platform/db/error.h"
#include "platform/files/folder.h"
#include "platform/files/line_file.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/login_logic.h"
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using ui::named;
namespace sms = partners::sms;

namespace {

QString smsFolder() { return os::programPath(QStringLiteral("smsdata/")); }
QString inboxPath() { return smsFolder() + QStringLiteral("msg.txt"); }
const QString kCaption = QStringLiteral("短信群发管理");

}  // namespace

// buildLayout must run before the connections, because it sets the widget pointers they use. The
// form registers itself last, when its widgets and handlers are ready.
TSMSForm::TSMSForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), net_(new QNetworkAccessManager(this)) {
    setObjectName(QStringLiteral("SMSForm"));
    setWindowTitle(kCaption);
    buildLayout();
    // Started by the finished handler in post, not here, so the lock lasts for the request plus
    // 5000 ms: a reply after 2 seconds frees the buttons after 7.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TSMSForm::Timer1Timer);
    openTextFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    const std::pair<QPushButton*, void (TSMSForm::*)()> handlers[] = {
        {RzButton7, &TSMSForm::RzButton7Click}, {RzButton2, &TSMSForm::RzButton2Click},
        {RzBitBtn2, &TSMSForm::RzBitBtn2Click}, {RzButton3, &TSMSForm::RzButton3Click},
        {RzButton1, &TSMSForm::RzButton1Click}, {RzButton10, &TSMSForm::RzButton10Click},
        {RzButton4, &TSMSForm::RzButton4Click}, {RzButton8, &TSMSForm::RzButton8Click},
        {RzBitBtn1, &TSMSForm::RzBitBtn1Click}, {RzButton6, &TSMSForm::RzButton6Click},
    };
    // clicked carries a bool that these handlers do not take; Qt drops the surplus argument. The
    // double-click connection below loses its list item the same way, so RzButton8Click works from
    // the current row.
    for (const auto& [b, handler] : handlers) connect(b, &QPushButton::clicked, this, handler);
    connect(RzButton11, &QPushButton::clicked, Panel2, &QWidget::hide);
    connect(RzButton9, &QPushButton::clicked, this, [this] {
        Panel3->hide();
        FlatMemo1->show();
    });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &TSMSForm::RzButton8Click);
    connect(FlatMemo1, &QPlainTextEdit::textChanged, this, &TSMSForm::FlatMemo1Change);
    ui::FormRegistry::add(QStringLiteral("TSMSForm"), this);
}

void TSMSForm::buildLayout() {
    const auto button = [this](const char* text, const char* name) { return named(new QPushButton(QString::fromUtf8(text), this), name); };
    FlatEdit1 = named(new QLineEdit(this), "FlatEdit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    FlatEdit7 = named(new QLineEdit(this), "FlatEdit7");
    FlatMemo1 = named(new QPlainTextEdit(this), "FlatMemo1");
    Label5 = named(new QLabel(QStringLiteral("00000"), this), "Label5");
    Label6 = named(new QLabel(QStringLiteral("000"), this), "Label6");
    RzButton7 = button("保  存", "RzButton7");
    RzButton2 = button("查询余额", "RzButton2");
    RzButton1 = button("修改密码", "RzButton1");
    RzButton3 = button("查询回复", "RzButton3");
    RzButton4 = button("发送记录", "RzButton4");
    RzBitBtn2 = button("开始发送", "RzBitBtn2");
    RzBitBtn1 = button("清空内容", "RzBitBtn1");
    RzButton6 = button("群发手机号过滤和修正", "RzButton6");

    Panel2 = named(new QWidget(this), "Panel2");
    Edit3 = named(new QLineEdit(Panel2), "Edit3");
    Edit4 = named(new QLineEdit(Panel2), "Edit4");
    Edit3->setEchoMode(QLineEdit::Password);
    Edit4->setEchoMode(QLineEdit::Password);
    RzButton10 = named(new QPushButton(QStringLiteral("修改密码"), Panel2), "RzButton10");
    RzButton11 = named(new QPushButton(QStringLiteral("取消"), Panel2), "RzButton11");
    auto* pw = new QGridLayout(Panel2);
    pw->addWidget(new QLabel(QStringLiteral("老密码：")), 0, 0);
    pw->addWidget(Edit3, 0, 1);
    pw->addWidget(new QLabel(QStringLiteral("新密码：")), 1, 0);
    pw->addWidget(Edit4, 1, 1);
    pw->addWidget(RzButton10, 2, 0);
    pw->addWidget(RzButton11, 2, 1);
    // Hidden explicitly, since a child widget that was not hidden would appear together with its
    // window.
    Panel2->hide();

    Panel3 = named(new QWidget(this), "Panel3");
    ListView1 = named(new QListWidget(Panel3), "ListView1");
    RzButton8 = named(new QPushButton(QStringLiteral("查看记录"), Panel3), "RzButton8");
    RzButton9 = named(new QPushButton(QStringLiteral("取消查看"), Panel3), "RzButton9");
    auto* records = new QVBoxLayout(Panel3);
    records->addWidget(new QLabel(QStringLiteral("文件名")));
    records->addWidget(ListView1);
    auto* recordButtons = new QHBoxLayout;
    recordButtons->addWidget(RzButton8);
    recordButtons->addWidget(RzButton9);
    records->addLayout(recordButtons);
    Panel3->hide();

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("帐号：")), 0, 0);
    form->addWidget(FlatEdit1, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("密码：")), 0, 2);
    form->addWidget(Edit2, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("手机号之间用逗号隔开，如：13800000000,13900000000,13700000000")), 1, 0, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("手机号：")), 2, 0);
    form->addWidget(FlatEdit7, 2, 1, 1, 2);
    form->addWidget(Label6, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("内容：")), 3, 0);
    // FlatMemo1, Panel2 and Panel3 share this one grid cell. The handlers have to hide, show or
    // raise them in step, or they would be drawn over one another.
    form->addWidget(FlatMemo1, 3, 1, 1, 2);
    form->addWidget(Panel2, 3, 1, 1, 2);
    form->addWidget(Panel3, 3, 1, 1, 2);
    form->addWidget(Label5, 3, 3);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {RzButton7, RzButton2, RzButton1, RzButton3, RzButton4, RzBitBtn2, RzBitBtn1, RzButton6})
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bar);
    layout->addWidget(new QLabel(QStringLiteral(
        "注意：\n1.每条短信最多60字符,超出按多条计算费用，每次最多发送给500个手机号。\n"
        "2.短信内容会因为敏感禁发词而被服务商屏蔽，请先测试发给自己收到再群发。\n"
        "3.根据短信服务商的服务器繁忙不同，接收的短信有时会有延迟。")));
}

void TSMSForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window. Reloading then would overwrite what the person has typed, so FormShow runs just for
    // shows made by the program.
    if (!event->spontaneous()) FormShow();
}

void TSMSForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// The buttons that post disables and Timer1Timer enables again; both use this list, so a button
// added here is locked and freed alike. RzButton7 and RzButton4 send nothing to the gateway but
// are locked with the rest.
QList<QPushButton*> TSMSForm::gatewayButtons() const {
    return {RzButton7, RzButton2, RzButton1, RzButton3, RzButton4, RzBitBtn2};
}

void TSMSForm::Timer1Timer() {
    // Matters when FormShow calls this while the timer still runs from an earlier request: a late
    // timeout would enable the buttons that FormShow disables for an empty account.
    Timer1->stop();
    setWindowTitle(kCaption);
    for (QPushButton* b : gatewayButtons()) b->setEnabled(true);
}

// Lifts the lock first and checks the account last. The other way round, Timer1Timer would enable
// the buttons that the check has just disabled.
void TSMSForm::FormShow() {
    Timer1Timer();
    try {
        const sms::Settings s = sms::readSettings(context_.ConnStr);
        FlatEdit1->setText(s.account);
        Edit2->setText(s.password);
        FlatEdit7->setText(s.numbers);
        FlatMemo1->setPlainText(s.content);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("短信设置未能读取。")), e.message());
    }
    // Tests the field rather than the settings read, so the check also works after a failed read,
    // on whatever the field held before.
    if (FlatEdit1->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("您没有开通短信功能，请联系软件客服充值。"));
        // RzButton7 is left out of this list, so an account can still be typed in and saved.
        for (QPushButton* b : {RzButton2, RzButton1, RzButton3, RzButton4, RzBitBtn2}) b->setEnabled(false);
    }
}

// Puts the shared cell back to the content editor, so the next show does not begin with a panel
// left open.
void TSMSForm::FormClose() {
    Panel3->hide();
    Panel2->hide();
    FlatMemo1->show();
}

void TSMSForm::RzButton7Click() {
    QDir().mkpath(smsFolder());
    QFile::remove(smsFolder() + QStringLiteral("smsset.ini"));
    try {
        // The fields are stored as they stand, untrimmed and unchecked; an empty account is
        // accepted here and refused later by accountRefused.
        sms::saveSettings(context_.ConnStr,
                          {FlatEdit1->text(), Edit2->text(), FlatEdit7->text(), FlatMemo1->toPlainText()});
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("保存失败，短信设置未保存。")), e.message());
    }
    ui::showMessage(QStringLiteral("保存成功！"));
}

// Returns true when the request must not go out, after telling the person why, so callers return
// at once on true. Trimming is for the test alone: blanks count as empty, but post sends the
// account text as typed.
bool TSMSForm::accountRefused() {
    if (FlatEdit1->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("帐号不能为空。"));
        return true;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("密码不能为空。"));
        return true;
    }
    return false;
}

// Adds the account and the password digest in front of the caller's fields, so callers pass just
// what is special to their path. It returns as soon as the request is queued; what depends on the
// reply belongs in the callbacks.
void TSMSForm::post(const char* path, const std::vector<std::pair<QString, QString>>& fields,
                    std::function<void(const QString&)> done, std::function<void()> failed) {
    const QString base = sms::gatewayAddress();
    // Checked before the buttons are locked, because without a request no finished signal would
    // start the timer that frees them. Neither callback runs in this case.
    if (base.isEmpty())
        return ui::showMessage(QStringLiteral("没有设置短信平台地址，请在 data/program.ini 的 [Sms] 段填写 Gateway。"));
    for (QPushButton* b : gatewayButtons()) b->setEnabled(false);
    setWindowTitle(QStringLiteral("请稍后5秒钟..."));
    std::vector<std::pair<QString, QString>> all{{QStringLiteral("uid"), FlatEdit1->text()},
                                                 {QStringLiteral("pwd"), shell::passwordDigest(Edit2->text())}};
    all.insert(all.end(), fields.begin(), fields.end());
    // The paths begin with a slash, so one trailing slash of the base is cut off: a base ending in
    // "sms/" and "/tx/" give "sms/tx/", not "sms//tx/".
    QUrl url(base.endsWith(u'/') ? base.chopped(1) + QString::fromLatin1(path) : base + QString::fromLatin1(path));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // With Manual, cookies in the reply are not put into the manager's cookie jar.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A transfer that stalls for 30 seconds is aborted and ends in finished with an error. Without
    // a limit, a silent server could hold the buttons locked for as long as the connection stays
    // open.
    request.setTransferTimeout(30000);
    QNetworkReply* reply = net_->post(request, sms::formBody(all));
    // path is captured as a bare pointer and read after post has returned, so callers must pass a
    // string literal or other text that lives that long. With this as the context object, the
    // handler does not run once the form is destroyed.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done, failed, path] {
        reply->deleteLater();
        // Started before the error test, so that success and failure both lead to the end of the
        // lock.
        Timer1->start();
        if (reply->error() != QNetworkReply::NoError) {
            // The address and the error go to the log; the fields (the
            // password's digest among them) never do.
            os::debugLog(QStringLiteral("SMS gateway %1 failed: %2").arg(QString::fromLatin1(path), reply->errorString()));
            return failed();
        }
        const QByteArray body = reply->readAll();
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        // The type was lower-cased above, so "charset=GB2312" and "charset=gbk" both match and the
        // body is read as GBK. Without such a charset it is read as UTF-8.
        done(type.contains(QStringLiteral("charset=gb")) ? text::fromGbk(body) : QString::fromUtf8(body));
    });
}

namespace {

void transportFailure() { ui::showMessage(QStringLiteral("短信平台连接失败，请稍后再试。")); }

}  // namespace

void TSMSForm::RzButton2Click() {
    if (accountRefused()) return;
    // A reply that balanceMessage does not know gives an empty text, and then no message appears.
    post("/mm/", {}, [](const QString& reply) {
        if (const QString text = sms::balanceMessage(reply); !text.isEmpty()) ui::showMessage(text);
    }, [] { ui::showMessage(QStringLiteral("查询出错，请稍后再试。")); });
}

void TSMSForm::RzBitBtn2Click() {
    if (accountRefused()) return;
    if (FlatEdit7->text().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("手机号不能为空。"));
    if (FlatMemo1->toPlainText().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("内容不能为空。"));
    // Trimmed at the ends but not cleaned: the number filter runs from RzButton6Click, not as part
    // of sending.
    const QString numbers = FlatEdit7->text().trimmed();
    const QString content = FlatMemo1->toPlainText().trimmed();
    post("/tx/", {{QStringLiteral("mobile"), numbers}, {QStringLiteral("content"), content}},
         [this](const QString& reply) {
             const QString text = sms::sendMessage(reply);
             if (!text.isEmpty()) ui::showMessage(text);
             // An exact comparison, like the lookup in sendMessage, so a reply that shows the
             // success message is the same one that writes the log.
             if (reply == QStringLiteral("100")) writeSendLog();
         },
         transportFailure);
}

// Collects the sends of one day in one file named by the date. The file is read, extended in
// memory and written back whole, so earlier entries survive just because they are read first.
void TSMSForm::writeSendLog() {
    QDir().mkpath(smsFolder());
    const QString path = smsFolder() + os::now().date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
    QStringList lines = files::readGbkLines(path);
    lines << sms::sendLogLines(os::now().time().toString(QStringLiteral("HH:mm:ss")), FlatEdit7->text(),
                               FlatMemo1->toPlainText());
    if (!files::writeGbkLines(path, lines)) ui::showMessage(QStringLiteral("发送记录未能写入：") + path);
}

void TSMSForm::RzButton3Click() {
    if (accountRefused()) return;
    QDir().mkpath(smsFolder());
    // The inbox is created with its heading line before the request, because showInbox opens it
    // even when there is nothing new. If it cannot be created, no request is made.
    if (!QFileInfo::exists(inboxPath()) && !files::writeGbkLines(inboxPath(), {QStringLiteral("收件箱")}))
        return ui::showMessage(QStringLiteral("收件箱文件未能建立：") + inboxPath());
    post("/rx/", {}, [this](const QString& reply) { showInbox(reply); }, transportFailure);
}

// Handles three replies: "100" with records, "101" for a refused login, and a blank one for
// nothing new. Other replies pass without a message.
void TSMSForm::showInbox(const QString& reply) {
    if (reply.startsWith(QStringLiteral("100"))) {
        // Drops the first six characters and the last one, the same cut inboxLines makes: of a
        // 20-character reply, the 13 from index 6 to 18 remain.
        ui::showMessage(QStringLiteral("收到新的回复：") + reply.mid(6, reply.size() - 7) +
                        QStringLiteral(",点击确定查看回复记录。"));
        const QStringList records = sms::inboxLines(reply);
        // Old lines come first and new records last. The file is rewritten just when there are
        // records; if that fails, the inbox is not opened.
        if (!records.isEmpty() && !files::writeGbkLines(inboxPath(), files::readGbkLines(inboxPath()) + records))
            return ui::showMessage(QStringLiteral("收件箱文件未能写入：") + inboxPath());
        return openTextFile(inboxPath());
    }
    if (reply.startsWith(QStringLiteral("101"))) return ui::showMessage(QStringLiteral("验证失败。"));
    if (reply.trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("没有新的回复记录,点击确定查看回复记录。"));
        openTextFile(inboxPath());
    }
}

void TSMSForm::RzButton1Click() {
    // The same button opens and closes the panel.
    if (Panel2->isVisible()) return Panel2->hide();
    Panel2->show();
    // The panel lies in the cell of the content editor, so it must be brought to the front to be
    // seen and used.
    Panel2->raise();
    Edit3->setFocus();
}

void TSMSForm::RzButton10Click() {
    if (accountRefused()) return;
    if (Edit3->text().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("老密码不能为空。"));
    if (Edit4->text().trimmed().isEmpty()) return ui::showMessage(QStringLiteral("新密码不能为空。"));
    // Compared exactly, without trimming, against the password field of the form; a mismatch is
    // caught here before a request is made.
    if (Edit3->text() != Edit2->text()) return ui::showMessage(QStringLiteral("老密码和上面的密码不相同。"));
    post("/pw/", {{QStringLiteral("newpwd"), Edit4->text()}},
         [this](const QString& reply) {
             if (const QString text = sms::passwordMessage(reply); !text.isEmpty()) ui::showMessage(text);
             // Closes the panel after a reply of whatever kind. On a transport failure it stays
             // open with its entries, ready for another try.
             Panel2->hide();
         },
         transportFailure);
}

// Toggles between the content editor and the record list, which is read afresh from the folder at
// each opening.
void TSMSForm::RzButton4Click() {
    if (Panel3->isVisible()) {
        Panel3->hide();
        FlatMemo1->show();
        return;
    }
    FlatMemo1->hide();
    Panel2->hide();
    ListView1->clear();
    for (const QString& path : files::GetAllFile(smsFolder(), QStringLiteral(".txt"))) {
        const QString name = QFileInfo(path).fileName();
        // msg.txt is the inbox and lies in the same folder as the send logs, so it is kept out of
        // the list.
        if (name.compare(QStringLiteral("msg.txt"), Qt::CaseInsensitive) != 0) ListView1->addItem(name);
    }
    // Selecting a row gives RzButton8Click a current item at once; with an empty list it has none
    // and says so.
    if (ListView1->count() > 0) ListView1->setCurrentRow(0);
    Panel3->show();
    RzButton8->setFocus();
}

void TSMSForm::RzButton8Click() {
    // Only a name the list shows, which the folder gave.
    const QListWidgetItem* item = ListView1->currentItem();
    if (!item) return ui::showMessage(QStringLiteral("没有发送记录。"));
    openTextFile(smsFolder() + item->text());
}

void TSMSForm::RzBitBtn1Click() {
    FlatEdit7->clear();
    FlatMemo1->clear();
}

// Fills in and cleans the numbers but sends nothing. FormShow loads the saved numbers into the
// same field, so a caller should show the window first and call this afterwards.
void TSMSForm::sendTo(const QString& numbers) {
    FlatEdit7->setText(numbers);
    RzButton6Click();
}

void TSMSForm::RzButton6Click() {
    const sms::CleanNumbers clean = sms::cleanNumbers(FlatEdit7->text());
    FlatEdit7->setText(clean.text);
    Label6->setText(QString::number(clean.count));
}

void TSMSForm::FlatMemo1Change() {
    // Setting the shortened text emits textChanged again, so this method re-enters itself. For
    // 1200 characters the inner call sees 999, passes the test and updates Label5, and the outer
    // call returns with nothing left to do.
    if (FlatMemo1->toPlainText().size() > 999) {
        QString text = FlatMemo1->toPlainText().left(999);
        FlatMemo1->setPlainText(text);
        return;
    }
    const sms::ContentCount count = sms::countContent(FlatMemo1->toPlainText());
    Label5->setText(QString::number(count.characters));
    Label5->setStyleSheet(count.long_ ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
}
