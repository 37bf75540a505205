#pragma once
#include "shell/schema_upgrade.h"
#include "platform/db/query.h"
#include "platform/db/read_off_thread.h"
#include "shell/app_context.h"
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class QSystemTrayIcon;
class QAction;
class QComboBox;
class QFrame;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
namespace shell {
struct NavEntry;
struct DropdownItem;
struct CaptionRename;
}  // namespace shell

// The back office's main window, built on the run's context (the
// connection, the operator, the settings, data/data.ini and the lookup
// lists), which the program's start makes and keeps for the whole run. The
// window shows the lists, figures and closing the context asks for.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(shell::AppContext& context, QWidget* parent = nullptr);
    ~TForm1() override;

    shell::AppContext& context() const { return context_; }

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
    // Fires at the next midnight: the date panes and the day's sales figures
    // follow the clock while the back office runs for days.
    QTimer* DayTimer;
    QSystemTrayIcon* RzTrayIcon1 = nullptr;

    void SaveLocaleFormat();
    // "更新调整数据库" (N41): brings the database to the current layout.
    void upgradeDatabase();
    bool N41Marked = false;  // a conversion was offered: upgrades end without their box
    // Converts a database of the earlier layout into the current one; the
    // program then ends, and the person starts it again on the new layout.
    // True when it ran to its end (N93Done). N93Click is the menu's.
    bool convertOldDatabase();
    void N93Click();
    bool N93Done = false;  // the conversion ran to its end
    shell::UpgradeOptions upgradeOptions();

    void FormShow();
    void FormActivate();
    void FormResize();
    void Image1DblClick();
    void Image1MouseUp(Qt::MouseButton button);
    void DogTimerTimer();
    void Timer1Timer();
    void TixingTimerTimer();
    void FormClose();

    // The start-up task's steps and the other programs (main_window_tasks.cpp).
    void N26Click();                       // registers the operator's shift
    void N21Click();                       // the update checker
    void N70Click();                       // the restore tool
    void MoveToServerClick();              // moves the shop's file to the server
    void FlatButton30Click();              // the till
    // Ends the running program of the suite holding the lock `instance`,
    // started from the program folder's `file`.
    void EndProcess(const QString& instance, const QString& file);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUpdateChecker(bool hidden);
    bool offerCompaction();
    void makeDailyBackup();
    void showLoginProgress(int marks);
    // Today's date and weekday and the lunar date in the status bar, shown
    // again by DayTimer at the next midnight.
    void showToday();
    void releaseOpenReservations();
    void loadBanner(const QString& file);
    bool shown_ = false;
    bool closed_ = false;

    // ===== Navigation, menus, quick buttons, lookup lists and sales panel =====
    // Widgets: main_window_layout.cpp; handlers: main_window_nav.cpp.
public:
    // Navigation bar: title, the five group buttons, the low-stock button.
    QFrame* RzPanel6;
    QLabel* RzPanel5;
    QToolButton *FlatButton1, *FlatButton3, *FlatButton2, *FlatButton5, *FlatButton4;
    QToolButton* SpeedButton1;
    // Centre: title, one quick-button panel and one list panel per group.
    QLabel* RzPanel4;
    QWidget *JinHuoPanel1, *SalesPanel1, *KucunPanel1, *CaiwuPanel1, *SysPanel1;
    QWidget *JinHuoPanel2, *SalesPanel2, *KucunPanel2, *CaiwuPanel2, *SysPanel2;
    QListWidget *JinhuoList1, *SalesList1, *KucunList1, *CaiwuList1, *Qitalist1;
    QToolButton *FlatButton23, *FlatButton8, *FlatButton6, *FlatButton14, *FlatButton16, *FlatButton30;
    QToolButton *FlatButton18, *FlatButton11, *FlatButton12, *FlatButton9, *FlatButton19, *FlatButton7;
    QToolButton *FlatButton20, *FlatButton17, *FlatButton15;
    // Right: the sales panel, the quick list, the promotion panel.
    QFrame* RzPanel3;
    QLabel *Label1, *Label5, *Label2, *Label6, *Label4;
    QLabel* RzPanel2;
    QListWidget* ListView1;
    QFrame* RzPanel7;
    QPushButton* RzBitBtn1;
    // Hidden lookup lists that other windows copy (items and current text).
    QComboBox* FlatComboBox2;   // warehouses
    QComboBox* FlatComboBox6;   // cash and bank accounts
    QComboBox* FlatComboBox5;   // staff; its text is the operator
    QComboBox* FlatEdit1;       // product names
    QComboBox* FlatComboBox8;   // 规格
    QComboBox* FlatComboBox11;  // 单位
    QComboBox* FlatComboBox10;  // 品牌
    QComboBox* FlatComboBox9;   // 备注
    QComboBox* FlatComboBox1;   // 进货单附加说明
    QComboBox* FlatComboBox3;   // 进货单摘要
    QComboBox* FlatComboBox4;   // 销售单附加说明
    QComboBox* FlatComboBox7;   // 销售单摘要
    QTreeWidget* TreeView1;     // categories, two levels
    QAction* N36;               // "查看在线帮助"
    QMenu* MiniMenu;            // the tray icon's menu

    void FlatButton1Click();
    void FlatButton3Click();
    void FlatButton2Click();
    void FlatButton5Click();
    void FlatButton4Click();
    void LoadListItem(const QString& group);
    // Bound to both the click and the double click of their lists.
    void ListView1DblClick();
    void JinhuoList1DblClick();
    void SalesList1DblClick();
    void KucunList1DblClick();
    void CaiwuList1DblClick();
    void Qitalist1DblClick();
    void FlatButton23Click();
    void FlatButton8Click();
    void FlatButton6Click();
    void FlatButton14Click();
    void FlatButton16Click();
    void FlatButton18Click();
    void FlatButton11Click();
    void FlatButton12Click();
    void FlatButton9Click();
    void FlatButton19Click();
    void FlatButton7Click();
    void FlatButton20Click();
    void FlatButton17Click();
    void FlatButton15Click();
    void RzPanel3Click();
    void SpeedButton1Click();
    void RzBitBtn1Click();
    void N36Click();      // online help
    void N237Click();     // "退出系统(&O)"
    void N242Click();     // the product picture folder
    void N248Click();     // calculator
    void N253Click();     // about box
    void N254Click();     // the web site
    void MenuItem3Click();  // tray: show
    void N58Click();        // tray: minimise
    void MenuItem7Click();  // tray: exit

    void LoadList_cangku();
    void LoadList_zhanghao();
    void LoadList_yuangong();
    void LoadTree_leibie();
    void LoadList_pinming();
    void LoadList_guige();
    void LoadList_danwei();
    void LoadList_pinpai();
    void LoadList_other();
    void UpdateLabel();
    void RefreshSalesInfo();
    // Whether the sales panel's figures are being read (it shows the last
    // ones meanwhile).
    bool figuresBeingRead() const { return figures_.running(); }

private:
    shell::AppContext& context_;
    // The sales panel's figures: the low-stock count sums the stock of
    // every product in every warehouse, and the counts of documents read a
    // large shop's file for a second before its pages are at hand. They are
    // read on a thread of their own at the start and after every save, and
    // the panel shows them when they come; the person works on meanwhile.
    db::ReadOffThread figures_{this};
    // Shows a lookup list the context read again in its hidden box.
    void showList(shell::Lookup list);
    // What an entry whose window or program is not part of the build yet says.
    static void sayNotProvided();
    QWidget* buildNavigation();
    QMenuBar* buildMenus();
    void connectMenuItem(QAction* item);
    QAction* menuItem(const QString& caption) const;
    void chooseGroup(int group);
    void runEntry(const shell::NavEntry& entry);
    void runListItem(QListWidget* list, const std::vector<shell::NavEntry>& table);
    void runQuickButton(const char* button);
    void openDropdownList(const shell::DropdownItem& item);
    void renameCaption(const shell::CaptionRename& rename);
    // ===== end of navigation =====
};

// The one main window of the run.
TForm1* Form1();
