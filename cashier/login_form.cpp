/*
 * Takes the till from an unopened database to a logged-in operator. FormShow has to run first: it
 * settles the connection string, checks that the database can be worked on and copies the login
 * settings into the cashier window, where both windows find them. FlatButton1Click, reached by the
 * button, by Enter or through doit, then has tillLogin check the typed name and password and swaps
 * this window for the cashier window. A refused path or a database error in FormShow ends the run,
 * while a refused login leaves the window open for another try.
 */
#include "cashier/login_form.h"
#include "cashier/cashier_window.h"
#include "cashier/till_login.h"
#include "cashier/till_skins.h"
#include "platform/db/engine_kind.h"
#include "platform/db/error.h"
#include "platform/db/server_admin.h"
#include "platform/os/debug_log.h"
#include "platform/os/locale_formats.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/scrambled_text.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include "shell/settings.h"
#include "shell/settings_store.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashier {
namespace {
// Relative to the program folder: FormShow resolves it with os::programPath, while the window and
// the messages show it in this short form.
const QString kDatabase = QStringLiteral("data/data.mdb");
}

using ui::named;

// Only builds the controls; the database is first touched in FormShow. `cashierWindow` is
// borrowed, not owned, and must outlive this window: closeEvent and endRun both use it.
TLoginForm::TLoginForm(Tform1* cashierWindow) : QWidget(nullptr, Qt::Window), form1_(cashierWindow) {
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("欢迎登陆>>"));
    auto* title = new QLabel(QStringLiteral("Kessup"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    RzButtonEdit1 = named(new QLineEdit(kDatabase, this), "RzButtonEdit1");
    RzButtonEdit1->setReadOnly(true);
    // Shows the database in use and takes no focus, so the keyboard moves between name, password
    // and button only.
    RzButtonEdit1->setFocusPolicy(Qt::NoFocus);
    ComboBox1 = ui::editableCombo(this, "ComboBox1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    // A default button answers Enter only inside a QDialog, and this is a plain QWidget, so Enter
    // in the password box needs its own connection.
    connect(Edit2, &QLineEdit::returnPressed, this, &TLoginForm::FlatButton1Click);
    FlatButton1 = named(new QPushButton(QStringLiteral("登录"), this), "FlatButton1");
    FlatButton1->setDefault(true);
    connect(FlatButton1, &QPushButton::clicked, this, &TLoginForm::FlatButton1Click);
    Label1 = named(new QLabel(QStringLiteral("前台收银系统"), this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), ComboBox1);
    form->addRow(QStringLiteral("密　码："), Edit2);
    form->addRow(QStringLiteral("套 账："), RzButtonEdit1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(FlatButton1);
    layout->addWidget(Label1);
    setTabOrder(ComboBox1, Edit2);
    setTabOrder(Edit2, FlatButton1);
    setMinimumWidth(360);
}

// Works in a fixed order: path checks, connection string, a first look at the database, then the
// window's contents. By the time it returns false, endRun has already hidden this window and
// closed the cashier window, so the caller only has to stop.
bool TLoginForm::FormShow() {
    // The till always works on the program folder's own database.
    if (shell::isNetworkPath(os::executablePath())) {
        endRun();
        return false;
    }
    const QString path = os::programPath(kDatabase);
    // An empty text means the path is accepted. The check stands before ConnStr is set, so a
    // refused path is never connected to.
    if (const QString refusal = shell::databaseRefusal(path, kDatabase); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        endRun();
        return false;
    }
    form1_->ConnStr = shell::connectionStringFor(path);
    // A shop on a server works on the database the settings name, not on the file.
    if (db::isServer(form1_->ConnStr)) RzButtonEdit1->setText(db::serverDatabaseName(form1_->ConnStr));
    // A missing file is thrown as a DbError so that it leaves by the same handler as a failed
    // read. The result of isOldLayout is not used; the call matters for the error it raises when
    // the file cannot be read.
    try {
        // A till whose shop works on a server has no database file.
        if (!db::isServer(form1_->ConnStr) && !QFileInfo::exists(path))
            throw db::DbError(shell::missingDatabaseMessage());
        // The back office's look at the file before anything is written to
        // it: a file damaged where the start reads ends the run as there
        // (an earlier layout is the back office's to convert).
        shell::isOldLayout(form1_->ConnStr);
    } catch (const db::DbError& e) {
        // A file that is there and cannot be read is damaged (or no
        // database): said in the back office's words.
        const bool damaged = (e.kind() == db::DbError::Kind::Other || e.kind() == db::DbError::Kind::Damaged) &&
                             !db::isServer(form1_->ConnStr) &&
                             QFileInfo::exists(path);
        // The damaged wording needs a local file that exists and an error of kind Other or
        // Damaged. For a missing file the exists test fails, `damaged` is false and e.forPerson
        // supplies the text; a server's error goes the same way.
        endUnopened(e, damaged ? shell::unopenedDatabaseMessage(kDatabase, e)
                               : e.forPerson(QStringLiteral("连接数据库失败。")));
        return false;
    }
    // An error halfway leaves some values already copied to the cashier window; they need no
    // undoing because the handler ends the run.
    try {
        ComboBox1->clear();
        ComboBox1->addItems(shell::loginOperatorNames(form1_->ConnStr));
        if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
        // A remembered login proposes its operator; the password is typed.
        if (const auto remembered = shell::storedRememberedLogin(form1_->ConnStr, os::machineId())) {
            // findText gives -1 for a name that is not in the list, and the first operator then
            // stays selected.
            const int i = ComboBox1->findText(remembered->name);
            if (i >= 0) ComboBox1->setCurrentIndex(i);
        }
        Edit2->clear();
        // The settings are loaded into a local state, from which just the three values below are
        // handed on.
        const shell::SettingsState login = [this] {
            shell::SettingsState s;
            shell::loadLoginSettings(form1_->ConnStr, s);
            return s;
        }();
        form1_->MinDiscount = login.MinDiscount;
        form1_->SysSetFlags = login.SysSetFlags;
        form1_->StartMaximized = login.StartMaximized;
        const int skin =
            skinNumber(shell::readSetting(form1_->ConnStr, QStringLiteral("Kessup皮肤风格")).value_or(QString()));
        // A negative number means no skin, and the window keeps its look and height. The 10 is
        // added to the current minimum height, so calling FormShow again would add it again;
        // startKessup calls it once.
        if (skin >= 0) {
            applySkin(form1_, skin);
            form1_->setMinimumHeight(form1_->minimumHeight() + 10);
        }
        // The name is stored scrambled and getstr turns it back. A blank setting skips that step
        // and leaves OemCompanyName as it was.
        const QString oem = shell::readSetting(form1_->ConnStr, QStringLiteral("OEM公司名称")).value_or(QString());
        if (!oem.trimmed().isEmpty()) form1_->OemCompanyName = shell::getstr(oem, shell::getstrKey()).trimmed();
    } catch (const db::DbError& e) {
        endUnopened(e, e.forPerson(QStringLiteral("连接数据库失败。")));
        return false;
    }
    // Without a name the footer keeps the text the constructor gave it.
    if (!form1_->OemCompanyName.isEmpty()) Label1->setText(form1_->OemCompanyName);
    if (QFileInfo::exists(shell::programFile(QStringLiteral("Ostrand")))) Label1->hide();
    // The cashier window is still hidden here; the state takes effect when FlatButton1Click shows
    // it.
    form1_->setWindowState(form1_->StartMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    Edit2->setFocus();
    return true;
}

// Needs the ConnStr that FormShow has set. The outcome holds either the operator or a refusal with
// its caption and message; a refusal clears the password but keeps the name.
void TLoginForm::FlatButton1Click() {
    os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
    os::setTimeFormat(QStringLiteral("HH:mm:ss"));
    setWindowTitle(QStringLiteral("验证中,请稍候"));
    LoginOutcome outcome;
    try {
        outcome = tillLogin(form1_->ConnStr, ComboBox1->currentText(), Edit2->text(), os::now());
    } catch (const db::DbError& e) {
        // Neither box is cleared, so the same login can be tried again once the database answers.
        ui::showFailure(e.forPerson(QStringLiteral("登录失败，无法读取操作员资料，请检查数据库后重试。")), e.message());
        return;
    }
    if (!outcome.loggedIn) {
        setWindowTitle(outcome.refusal.caption);
        ui::showMessage(outcome.refusal.message);
        Edit2->clear();
        Edit2->setFocus();
        return;
    }
    FlatButton1->setEnabled(false);
    // Assigns only the TillOperator part of the cashier window; members Tform1 declares itself
    // keep their values. It comes before show and FormShow so that the window opens with its
    // operator in place.
    static_cast<TillOperator&>(*form1_) = *outcome.loggedIn;
    setWindowTitle(QStringLiteral("验证通过，请稍候"));
    // Hidden rather than closed: closeEvent would find the cashier window not yet visible and end
    // the run.
    hide();
    form1_->show();
    if (form1_->FormShow()) ui::bringUp(form1_);
}

// Must follow FormShow, which empties the password box. The combo is editable, so a name missing
// from the list still reaches tillLogin, and a refusal leaves the window ready for typing.
void TLoginForm::doit(const QString& name, const QString& password) {
    ComboBox1->setEditText(name);
    Edit2->setText(password);
    FlatButton1Click();
}

void TLoginForm::endUnopened(const db::DbError& error, const QString& message) {
    os::debugLog(QStringLiteral("till: database not opened: ") + error.message());
    setWindowTitle(QStringLiteral("连接数据库出错"));
    ui::showMessage(message);
    endRun();
}

// hide() raises no close event, so closeWithoutAsking is not called a second time from closeEvent.
void TLoginForm::endRun() {
    hide();
    form1_->closeWithoutAsking();
}

void TLoginForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Before a login the run ends with the login window.
    if (!form1_->isVisible()) form1_->closeWithoutAsking();
}

}  // namespace cashier
