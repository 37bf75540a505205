/*
 * Takes the program from its start to a logged-in operator: it picks and checks the database,
 * proposes operator names, verifies the password and brings up the main window. FormCreate must
 * run before the window is shown, because FormShow does nothing without a connection.
 * context_.ConnStr is the connection in force and is shared with the main window; ADOQuery1
 * follows it only when its own connection string is set again. Changing the account set passes a
 * refusal check before either switch method alters any state.
 */
#include "shell/login_form.h"
#include "platform/db/engine_kind.h"
#include "platform/db/error.h"
#include "platform/db/server_admin.h"
#include "platform/os/locale_formats.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/scrambled_text.h"
#include "shell/main_window.h"
#include "shell/server_account_sets.h"
#include "shell/server_settings.h"
#include "shell/settings.h"
#include "shell/settings_store.h"
#include "shell/startup_tasks.h"
#include "platform/ui/named_controls.h"
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// The placeholder the password box shows for a remembered login: the
// password itself is never kept.
const QString kRememberedMask = QStringLiteral("********");
// The short form shown in the edit. Paths are compared after resolveAccountSet, not against this
// text.
const QString kDeliveredDatabase = QStringLiteral("data/data.mdb");
const QString kDefaultTitle = QStringLiteral("Velmora商铺进销存系统");

using ui::named;
}  // namespace

// mainWindow must not be null and must outlive this window: its context is held by reference, and
// form1_ is still used in closeEvent.
TLoginForm::TLoginForm(TForm1* mainWindow)
    : QWidget(nullptr, Qt::Window), form1_(mainWindow), context_(mainWindow->context()) {
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("欢迎登陆>>"));
    RzLabel1 = named(new QLabel(QStringLiteral("进销存系统"), this), "RzLabel1");
    QFont titleFont = RzLabel1->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    RzLabel1->setFont(titleFont);
    RzLabel1->setAlignment(Qt::AlignCenter);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = named(new QLabel(QStringLiteral("版本 1.0"), this), "Label2");
    Label5 = named(new QLabel(QStringLiteral("套 账："), this), "Label5");
    RzButtonEdit1 = named(new QLineEdit(this), "RzButtonEdit1");
    QAction* pick = RzButtonEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                             QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, &TLoginForm::RzButtonEdit1ButtonClick);
    // textChanged also fires for setText, so code that fills this edit raises creating_ first to
    // keep its own change from counting as typing.
    connect(RzButtonEdit1, &QLineEdit::textChanged, this, &TLoginForm::RzButtonEdit1Change);
    // QLineEdit has no signal for losing focus that fires in every case, so eventFilter watches
    // for FocusOut and calls RzButtonEdit1Exit.
    RzButtonEdit1->installEventFilter(this);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    // textEdited fires for the user's typing but not for setText. The mask that FormShow puts in
    // therefore leaves remembered_ alone, while the first typed character drops it and the text
    // counts as a real password.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { remembered_.reset(); });
    connect(Edit2, &QLineEdit::returnPressed, this, &TLoginForm::FlatButton1Click);
    RzCheckBox15 = named(new QCheckBox(QStringLiteral("记住密码"), this), "RzCheckBox15");
    FlatButton1 = named(new QPushButton(QStringLiteral("登录"), this), "FlatButton1");
    FlatButton1->setDefault(true);
    connect(FlatButton1, &QPushButton::clicked, this, &TLoginForm::FlatButton1Click);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), ComboBox1);
    form->addRow(QStringLiteral("密　码："), Edit2);
    form->addRow(Label5, RzButtonEdit1);
    form->addRow(QString(), RzCheckBox15);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzLabel1);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addWidget(FlatButton1);
    layout->addWidget(Label2, 0, Qt::AlignRight);
    setTabOrder(ComboBox1, Edit2);
    setTabOrder(Edit2, FlatButton1);
    setMinimumWidth(380);
    ui::FormRegistry::add(QStringLiteral("TLoginForm"), this);
}

// Each path that returns false has already closed the window, so the caller must stop there. True
// means the login can be shown, also when the operator declined to convert an old database.
bool TLoginForm::FormCreate() {
    creating_ = true;
    // A provisional value: the real connection string replaces it below, once the path is
    // resolved.
    context_.ConnStr = kDeliveredDatabase;
    RzButtonEdit1->setText(kDeliveredDatabase);
    context_.DataFileName = kDeliveredDatabase;
    creating_ = false;
    accountSetPath_ = shell::resolveAccountSet(kDeliveredDatabase);

    if (shell::isNetworkPath(os::executablePath())) {
        close();
        return false;
    }
    context_.ConnStr = shell::connectionStringFor(accountSetPath_);
    ADOQuery1.setConnectionString(context_.ConnStr);
    form1_->TEMPADO.setConnectionString(context_.ConnStr);
    if (db::isServer(context_.ConnStr)) {
        onServer_ = true;
        // Both names start equal. Later switches change serverAccountSet_ alone, so the configured
        // name stays known as the one RzButtonEdit1Exit lets anybody return to.
        configuredServerAccountSet_ = serverAccountSet_ = db::serverDatabaseName(context_.ConnStr);
        showAccountSetInUse();
    }

    // A clock showing 2012 ends the start here; 2013 passes. Later steps use the clock, such as
    // the check whether an operator is still online.
    if (os::now().date().year() < 2013) {
        ui::showMessage(QStringLiteral("电脑时间不正确，请双击屏幕右下角的时间处更改后再打开软件。"));
        close();
        return false;
    }

    // Before anything opens the file for work (which switches its journal).
    if (const QString refusal = shell::databaseRefusal(accountSetPath_, kDeliveredDatabase);
        !refusal.isEmpty()) {
        // An empty refusal means the file is accepted; any other text is the reason to show before
        // the program ends.
        ui::showMessage(refusal);
        form1_->close();
        close();
        return false;
    }

    // Looks up one default value by its 类别. No row gives nullopt, which the caller can tell apart
    // from a row whose value is empty. It reuses ADOQuery1, so each call replaces the result of
    // the one before.
    const auto oem = [this](const QString& key) -> std::optional<QString> {
        ADOQuery1.setSql(QStringLiteral("select * from 缺省值设定表 where 类别=:key"));
        ADOQuery1.bind(QStringLiteral("key"), key);
        ADOQuery1.open();
        if (ADOQuery1.eof()) return std::nullopt;
        return shell::getstr(ADOQuery1.field(QStringLiteral("默认值")).asString(),
                             shell::getstrKey());
    };
    std::optional<QString> softwareName;
    try {
        // The first query on the chosen database, so one that cannot be read shows itself here and
        // the start ends through endUnopened.
        softwareName = oem(QStringLiteral("OEM软件名称"));
    } catch (const db::DbError& e) {
        endUnopened(e);
        return false;
    }
    if (softwareName) {
        RzLabel1->setText(*softwareName);
        ui::setApplicationTitle(*softwareName);
        context_.OemCompanyName = oem(QStringLiteral("OEM公司名称")).value_or(QString());
        Label1->setText(context_.OemCompanyName);
        context_.OemWebsite = oem(QStringLiteral("OEM公司网址")).value_or(QString());
    }
    // The software name alone is not enough: with an empty company name, the title set just above
    // is replaced by the default one.
    if (context_.OemCompanyName.isEmpty()) {
        RzLabel1->setText(kDefaultTitle);
        ui::setApplicationTitle(kDefaultTitle);
    }

    bool oldLayout = false;
    try {
        oldLayout = shell::isOldLayout(context_.ConnStr);
    } catch (const db::DbError& e) {
        endUnopened(e);
        return false;
    }
    if (oldLayout) {
        const ui::Answer a = ui::ask(
            QStringLiteral("数据库格式不正确,是否要把数据转接到专业版数据库吗,升级过程请不要有其他操作。"));
        if (a == ui::Answer::Yes) {
            // A successful conversion ends this run. If the operator declines, or the conversion
            // returns false, the login goes on with the database as it is.
            if (form1_->convertOldDatabase()) {
                form1_->close();
                close();
                return false;
            }
        }
    }
    return true;
}

// Tells a missing file from one that exists but cannot be opened. The file test is made only when
// no server connection is configured, since accountSetPath_ means nothing for a server.
void TLoginForm::endUnopened(const db::DbError& error) {
    RzLabel1->setText(QStringLiteral("加载中..."));
    ui::setApplicationTitle(QStringLiteral("无法连接..."));
    // On a server there is no file to miss: the server's own words say why.
    if (shell::serverConnectionString().isEmpty() && !QFileInfo::exists(accountSetPath_))
        ui::showMessage(shell::missingDatabaseMessage());
    else
        // The file is there but cannot be read (locked, damaged, not a
        // database): nothing can be done with it, so say so and end.
        ui::showMessage(shell::unopenedDatabaseMessage(kDeliveredDatabase, error));
    form1_->close();
    close();
}

// Reads from ADOQuery1's connection, not from context_.ConnStr, so after a switch the caller must
// set that connection first. Database errors go on to the caller. The first operator is selected
// until a remembered login picks another.
void TLoginForm::fillOperators() {
    ComboBox1->clear();
    ComboBox1->addItems(shell::loginOperatorNames(ADOQuery1.connectionString()));
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TLoginForm::FormShow() {
    // Without a connection nothing below runs, the update steps included.
    if (!form1_->TEMPADO.hasConnection()) return;
    try {
        fillOperators();
        remembered_ = shell::storedRememberedLogin(ADOQuery1.connectionString(), os::machineId());
        if (remembered_) {
            // The box gets eight asterisks, not a password. FlatButton1Click must therefore check
            // remembered_ before it treats this text as typed.
            Edit2->setText(kRememberedMask);
            RzCheckBox15->setChecked(true);
            // findText gives -1 when the remembered operator is no longer listed. The first name
            // then stays selected, and the remembered login does not apply to it because the names
            // differ.
            const int i = ComboBox1->findText(remembered_->name);
            if (i >= 0) ComboBox1->setCurrentIndex(i);
        } else {
            Edit2->clear();
        }
        shell::loadLoginSettings(ADOQuery1.connectionString(), context_);
        form1_->setWindowState(context_.StartMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
    // The test keeps a second show from adding the prefix again: 版本 1.0 becomes 单机版本 1.0 once and
    // then stays so.
    if (!Label2->text().startsWith(QStringLiteral("单机")))
        Label2->setText(QStringLiteral("单机") + Label2->text());
    // With an operator proposed the person types the password first, and
    // Enter there logs in; the account-set box is for the rare switch.
    if (ComboBox1->currentText().isEmpty())
        ComboBox1->setFocus();
    else
        Edit2->setFocus();
    runUpdateSteps();
}

void TLoginForm::runUpdateSteps() {
    // The upgrade is passed as a callback, so takeInstalledUpdate decides whether it runs.
    shell::takeInstalledUpdate(os::now().date(), [this] {
        form1_->DogTimer->setInterval(5000);
        form1_->upgradeDatabase();
    });
    // mkpath also succeeds when the folder is already there, so this can run at every show.
    QDir().mkpath(os::programPath(QStringLiteral("update")));
    // True asks for another attempt at replacing the file; any answer other than Retry gives up.
    const auto retry = [] {
        return ui::Dialogs::current().message(
                   QStringLiteral("提示：文件可能在使用中"),
                   QStringLiteral("更新替换旧的[ Tovrel.exe ]文件失败，请检查是否退出了软件，再重试"),
                   ui::Buttons::RetryCancel, ui::Icon::Warning) == ui::Answer::Retry;
    };
    // The install is tried only when a staged checker is wanted. If it fails, the voucher step is
    // skipped as well.
    if (shell::stagedCheckerWanted() && !shell::installStagedChecker(retry)) return;
    shell::installStagedVoucher();
}

void TLoginForm::FlatButton1Click() {
    // Must come before the two format calls below, or the program's own formats would be saved in
    // place of the ones found.
    form1_->SaveLocaleFormat();
    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    os::setTimeFormat(QStringLiteral("HH:mm:ss"));
    setWindowTitle(QStringLiteral("验证中,请稍候"));
    // The switch methods change context_.ConnStr but not this query, so it is brought into line
    // before the login.
    ADOQuery1.setConnectionString(context_.ConnStr);

    const QString name = ComboBox1->currentText();
    const QString password = Edit2->text();
    if (shell::nameHasForbiddenText(name)) {
        ui::showMessage(QStringLiteral("姓名含有特殊符号，不能登录，请修改姓名。"));
        return;
    }
    std::optional<shell::OperatorRow> row;
    try {
        row = shell::findLoginOperator(context_.ConnStr, name);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    if (!row) {
        ui::showMessage(QStringLiteral("该用户不存在或者没有在人员管理里面选中[可登录]的选项。"));
        return;
    }
    // lastOnline is the time written at login further down. A recent one blocks a second login
    // under the same name, and after a crash the operator has to wait until it is old enough.
    if (shell::stillOnline(row->lastOnline, os::now())) {
        ui::showMessage(QStringLiteral("该用户已登录，不能重复登录，如是意外关闭，请等待3分钟再登录。"));
        return;
    }
    // Applies only while the password box is unedited and the chosen name is the remembered one.
    // The box then holds the mask, so CurUserPassword is left empty and the stored login is
    // checked against the operator's current digest and this machine's id. Otherwise the digest of
    // the typed password must equal the stored one.
    const bool byRemembered = remembered_ && remembered_->name == name;
    context_.CurUserPassword = byRemembered ? QString() : password;
    const bool passwordRight =
        byRemembered ? shell::rememberedLoginValid(*remembered_, row->name, row->passwordDigest, os::machineId())
                     : row->passwordDigest == shell::passwordDigest(password);

    // The name found is compared again because this comparison is exact, including upper and lower
    // case, whatever the database lookup accepted.
    if (row->name != name || !passwordRight) {
        setWindowTitle(QStringLiteral("密码错误！"));
        // The default password is not named here: whoever tries names at the
        // login would learn the password of every operator who never changed it.
        ui::showMessage(QStringLiteral("密码错误！"));
        // The next try is typed into an empty box, not after the wrong
        // password; a remembered login that failed is not offered again.
        remembered_.reset();
        // clear() does not fire textEdited, which is why remembered_ is reset separately.
        Edit2->clear();
        Edit2->setFocus();
        return;
    }
    // Keeps a second click from starting another login during the writes; a failed write enables
    // the button again.
    FlatButton1->setEnabled(false);
    // Assigns through the OperatorState base, so only the operator's part of the context is
    // replaced and the rest, shared with the main window, stays.
    static_cast<shell::OperatorState&>(context_) = shell::operatorStateOf(*row);
    setWindowTitle(QStringLiteral("验证通过，请稍候"));
    try {
        db::Query q(context_.ConnStr);
        // Uses the database's clock for the online time. The query is a local one, so ADOQuery1 is
        // not disturbed.
        q.setSql(QStringLiteral("update 员工资料表 set 上线时间=now() where 姓名=:name"));
        q.bind(QStringLiteral("name"), name);
        q.exec();
        // Written at every login: with the box unticked, 否 overwrites a login remembered earlier.
        // What is kept is made from the name, the password digest and the machine id, not from the
        // typed password.
        shell::writeSetting(context_.ConnStr, QStringLiteral("记住密码"),
                            RzCheckBox15->isChecked()
                                ? shell::encodeRemembered(name, row->passwordDigest, os::machineId())
                                : QStringLiteral("否"));
    } catch (const db::DbError& e) {
        FlatButton1->setEnabled(true);
        ui::showMessage(e.message());
        return;
    }
    shell::writeDataPathIni(RzButtonEdit1->text());
    // fileName() keeps what follows the last slash: data/data.mdb gives data.mdb, and a server
    // name without a slash stays whole.
    form1_->setWindowTitle(QFileInfo(RzButtonEdit1->text()).fileName());
    // Once the main window is visible, closeEvent no longer closes it along with this one.
    ui::bringUp(form1_);
    hide();
}

// The check comes before any change, so a refused path leaves both the path and the connection as
// they were. ADOQuery1 keeps its old connection; RzButtonEdit1Exit or the login sets it later.
bool TLoginForm::switchAccountSet(const QString& path) {
    if (const QString refusal = shell::databaseRefusal(path, path); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        return false;
    }
    accountSetPath_ = path;
    context_.ConnStr = shell::connectionStringFor(path);
    return true;
}

// The server counterpart of switchAccountSet, with the same order: refusal first, then name and
// connection string together.
bool TLoginForm::switchServerAccountSet(const QString& name) {
    if (const QString refusal = shell::serverAccountSetRefusal(name); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        return false;
    }
    serverAccountSet_ = name;
    context_.ConnStr = shell::serverConnectionString(name);
    return true;
}

void TLoginForm::chooseServerAccountSet() {
    QStringList sets;
    try {
        sets = shell::serverAccountSets(ADOQuery1.connectionString());
    } catch (const db::DbError& e) {
        ui::showMessage(e.forPerson(QStringLiteral("读取不到服务器上的账套。")));
        return;
    }
    const std::optional<QString> chosen = ui::Dialogs::current().chooseItem(
        QStringLiteral("选择账套"), QStringLiteral("服务器上的账套："), sets, serverAccountSet_);
    // A cancelled dialog gives no value and changes nothing. A refused choice has already shown
    // its reason and also leaves the edit as it was.
    if (!chosen || !switchServerAccountSet(*chosen)) return;
    showAccountSetInUse();
}

// Brings typed text into the form accountSetInUse returns, so the two can be compared directly: a
// trimmed name on a server, otherwise a resolved path.
QString TLoginForm::accountSetOf(const QString& text) const {
    return onServer_ ? text.trimmed() : shell::resolveAccountSet(text);
}

QString TLoginForm::accountSetInUse() const { return onServer_ ? serverAccountSet_ : accountSetPath_; }

QString TLoginForm::deliveredAccountSet() const {
    return onServer_ ? configuredServerAccountSet_ : shell::resolveAccountSet(kDeliveredDatabase);
}

// Puts the edit back in step with the state, under creating_ so that it does not count as typing.
// The delivered file appears as data/data.mdb, any other by its resolved path.
void TLoginForm::showAccountSetInUse() {
    creating_ = true;
    if (onServer_)
        RzButtonEdit1->setText(serverAccountSet_);
    else
        RzButtonEdit1->setText(accountSetPath_ == shell::resolveAccountSet(kDeliveredDatabase) ? kDeliveredDatabase
                                                                                      : accountSetPath_);
    creating_ = false;
}

void TLoginForm::RzButtonEdit1ButtonClick() {
    // The operator's right to switch is checked before any list or file dialog opens.
    const QString refusal = shell::accountSetRefusal(ADOQuery1.connectionString(),
                                                     ComboBox1->currentText(), Edit2->text());
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    if (onServer_) {
        chooseServerAccountSet();
        return;
    }
    const QString chosen = ui::Dialogs::current().openFile(
        QString(), os::programPath(QStringLiteral("data/")), QStringLiteral("*.mdb|*.mdb"));
    // An empty string means the dialog was cancelled. The path is resolved before the switch, so
    // when the edit later loses focus it matches the one in use and is not checked a second time.
    if (chosen.isEmpty() || !switchAccountSet(shell::resolveAccountSet(chosen))) return;
    creating_ = true;  // the edit shows the choice; the switch is made here
    RzButtonEdit1->setText(chosen);
    creating_ = false;
}

// Typing closes the open query, while the connection in force stays until RzButtonEdit1Exit
// accepts the text.
void TLoginForm::RzButtonEdit1Change() {
    // A typed path is only a proposal until the edit is left.
    if (!creating_) ADOQuery1.close();
}

void TLoginForm::RzButtonEdit1Exit() {
    // With another file in use, typing data/data.mdb resolves to the delivered set: no operator
    // check is made, but the switch method still checks the database itself.
    const QString chosen = accountSetOf(RzButtonEdit1->text());
    // A typed path is compared by the file it names, so typing the delivered
    // path back really switches back.
    if (chosen != accountSetInUse()) {
        // Typing a path switches to another database only for an operator
        // who could switch it with the button.
        const QString refusal =
            chosen == deliveredAccountSet()
                ? QString()
                : shell::accountSetRefusal(ADOQuery1.connectionString(), ComboBox1->currentText(), Edit2->text());
        if (!refusal.isEmpty()) ui::showMessage(refusal);
        // The switch is tried only when there is no refusal, and it shows its own message when it
        // fails. Either way the edit goes back to the account set still in use.
        if (!refusal.isEmpty() || !(onServer_ ? switchServerAccountSet(chosen) : switchAccountSet(chosen))) {
            showAccountSetInUse();
            return;
        }
    }
    // Runs for unchanged text too. After a switch it moves ADOQuery1 to the new database, so that
    // fillOperators lists that database's operators.
    ADOQuery1.setConnectionString(context_.ConnStr);
    try {
        fillOperators();
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TLoginForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window is a spontaneous show; running FormShow then would refill the
    // operator list and overwrite a half-typed password.
    if (!event->spontaneous()) FormShow();
}

void TLoginForm::closeEvent(QCloseEvent* event) {
    // Closing the login window before a login ends the program.
    event->accept();
    // After a login the main window is visible and must stay open when this window closes.
    if (!form1_->isVisible()) form1_->close();
}

bool TLoginForm::eventFilter(QObject* watched, QEvent* event) {
    // FocusOut also arrives when another window takes the focus, not just on Tab. The event is
    // passed on afterwards, so the edit still handles its own loss of focus.
    if (watched == RzButtonEdit1 && event->type() == QEvent::FocusOut) RzButtonEdit1Exit();
    return QWidget::eventFilter(watched, event);
}
