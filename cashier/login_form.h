#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DbError;
}

namespace cashier {

class Tform1;

// The till's login window: it opens data/data.mdb (or the server database
// the settings name) for the run, lists the operators who may log in and
// logs one in. It offers at most the name of the remembered login, never a
// password.
class TLoginForm : public QWidget {
    Q_OBJECT
public:
    explicit TLoginForm(Tform1* cashierWindow);

    QLineEdit* RzButtonEdit1;  // "套 账：" the database in use (read only)
    QComboBox* ComboBox1;      // operator name
    QLineEdit* Edit2;          // password
    QPushButton* FlatButton1;  // "登录"
    QLabel* Label1;            // footer: the reseller's name

    // Opens the database and fills the window; false when the program must
    // end (said to the user where there is something to say).
    bool FormShow();
    void FlatButton1Click();
    // "Kessup doit <name>": logs the handed-over operator in with
    // `password`, as if typed and "登录" pressed.
    void doit(const QString& name, const QString& password);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Ends the run: the cashier window closes without its question.
    void endRun();
    // Ends the run on a database that cannot be worked on: the caption
    // "连接数据库出错" and `message`; the engine's text goes to the debug log.
    void endUnopened(const db::DbError& error, const QString& message);
    Tform1* form1_;
};

}  // namespace cashier
