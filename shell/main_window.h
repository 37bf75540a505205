#pragma once
#include "platform/db/query.h"
#include "shell/settings.h"
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

class QSystemTrayIcon;

// The back office's main window and the holder of the run's shared state:
// the connection string, the logged-in operator and the settings in memory.
// Every other window reaches it through Form1().
class TForm1 : public QMainWindow, public shell::SettingsState {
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

    // The user's own date and time formats, restored when the window closes.
    QString SavedShortDate;
    QString SavedTimeFormat;

    // The shared queries of the shared helpers and the forms' writes.
    db::Query TEMPADO;
    db::Query ADOQuery1;

    // Banner, status bar and timers.
    QWidget* Panel3;
    QLabel* Image2;
    QLabel* RzLabel53;
    QLabel* RzStatusPane1;
    QLabel* StatusPanels[3];
    QTimer* DogTimer;
    QTimer* Timer1;
    QTimer* TixingTimer;
    QSystemTrayIcon* RzTrayIcon1 = nullptr;
    QString BannerFile;

    void SaveLocaleFormat();
    void AddLog(const QString& action);
    // Converts an old database file into the current layout.
    void N93Click();
    bool N93Done = false;  // the conversion ran to its end

    void FormShow();
    void FormActivate();
    void FormResize();
    void Image1DblClick();
    void Image1MouseUp(Qt::MouseButton button);
    void DogTimerTimer();
    void Timer1Timer();
    void TixingTimerTimer();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLoginProgress(int marks);
    void releaseOpenReservations();
    void loadBanner(const QString& file);
    bool shown_ = false;
    bool closed_ = false;
};

// The one main window of the run.
TForm1* Form1();
