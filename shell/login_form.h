#pragma once
#include "platform/db/query.h"
#include "shell/login_logic.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <optional>

class TForm1;
namespace shell {
struct AppContext;
}

// The login window: at its creation it decides which database file the run
// works on; when shown it lists the operators; its button logs one in.
class TLoginForm : public QWidget {
    Q_OBJECT
public:
    explicit TLoginForm(TForm1* mainWindow);

    QLabel* RzLabel1;        // title
    QLabel* Label1;          // company
    QLabel* Label2;          // version
    QLabel* Label5;          // "套 账："
    QLineEdit* RzButtonEdit1;  // account set: database file in use
    QComboBox* ComboBox1;    // operator name
    QLineEdit* Edit2;        // password
    QCheckBox* RzCheckBox15; // remember password
    QPushButton* FlatButton1;  // log in
    db::Query ADOQuery1;

    // What the main window shows of the login window: its title (the
    // installation's brand) and the version line.
    QString brandTitle() const { return RzLabel1->text(); }
    QString versionText() const { return Label2->text(); }

    // Returns false when the program must end (the window has been closed).
    bool FormCreate();
    void FormShow();
    void FlatButton1Click();
    void RzButtonEdit1ButtonClick();
    void RzButtonEdit1Change();
    void RzButtonEdit1Exit();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False, with the refusal shown, for a file that is not this program's
    // database or cannot be written: the account set in use stays.
    bool switchAccountSet(const QString& path);
    // On a server an account set is one of its shop databases, by name.
    bool switchServerAccountSet(const QString& name);
    void chooseServerAccountSet();
    // The account set a text of the edit names, the one in use, and the
    // delivered one: a database file, or on a server a database's name.
    QString accountSetOf(const QString& text) const;
    QString accountSetInUse() const;
    QString deliveredAccountSet() const;
    void showAccountSetInUse();
    // Ends the start on a database that cannot be read, saying why.
    void endUnopened(const db::DbError& error);
    void fillOperators();
    // What the update checker left behind: an installed update, staged files.
    void runUpdateSteps();
    TForm1* form1_;
    shell::AppContext& context_;  // the main window's
    bool creating_ = false;
    // The path whose connection string is in force; a typed path takes its
    // place only after the same check as the account-set button.
    QString accountSetPath_;
    // Where the shop's data is on a server: the database in use there and
    // the one the settings name.
    bool onServer_ = false;
    QString serverAccountSet_;
    QString configuredServerAccountSet_;
    // The remembered login offered in the password box, until the box is edited.
    std::optional<shell::RememberedLogin> remembered_;
};
