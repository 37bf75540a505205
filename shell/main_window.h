#pragma once
#include "platform/db/query.h"
#include <QLabel>
#include <QMainWindow>

// The back office's main window. It holds the run's connection string, the
// logged-in operator and the settings in memory; every other window reaches
// them through the one instance (Form1()).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Set by the start-up (login window's creation) and the account-set switch.
    QString ConnStr;
    QString DataFileName;
    QString OemCompanyName;
    QString OemWebsite;

    // The logged-in operator, set only by a successful login.
    QString CurUserName;
    QString CurUserRights;
    QString DefaultWarehouse;
    QString CurUserEmpNo;
    QString CurUserPosition;
    QString CurUserLastOnline;
    // The password as typed, kept in memory only (never written anywhere);
    // empty after a login by remembered password.
    QString CurUserPassword;

    // Settings the login window loads.
    int StockAlertTop = 100;
    int StockAlertBottom = 1;
    QString MemberDiscount;
    QString MinDiscount;
    QString DanjiaFormula, PifajiaFormula, HuiyuanjiaFormula;
    QString DanjiaFormulaNum, PifajiaFormulaNum, HuiyuanjiaFormulaNum;
    QString SysSetFlags;
    bool StartMaximized = false;

    // The user's own date and time formats, restored when the window closes.
    QString SavedShortDate;
    QString SavedTimeFormat;

    // The shared query of the shared helpers and the forms' writes.
    db::Query TEMPADO;

    void SaveLocaleFormat();
    // Converts an old database file into the current layout.
    void N93Click();
    bool N93Done = false;  // the conversion ran to its end

    void FormShow();

    QLabel* StatusLabel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The one main window of the run.
TForm1* Form1();
