#pragma once
#include "cashier/till_login.h"
#include "cashier/till_start.h"
#include "shell/data_ini.h"
#include "shell/settings.h"
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
namespace ui {
class EditGrid;
class LineColumns;
class MemTable;
}  // namespace ui

namespace cashier {

class SaleEntry;
class SaleList;
struct ReceiptSetup;
struct SaleBoxes;
class TKessup_KehuADD;

// The cashier window "Kessup": the till's main window and the holder of the
// run's state (the login, the settings read at its start, the default
// customer, the shift). It stays hidden until the login shows it; its start
// refuses a database whose upgrade is pending, opens the shift, loads the
// settings and lists and reserves the sale's number. The counter is worked
// by keyboard and scanner: after every action the barcode box has the focus.
class Tform1 : public QMainWindow, public TillOperator, public shell::SettingsState, public shell::DataIni {
    Q_OBJECT
public:
    explicit Tform1(QWidget* parent = nullptr);
    ~Tform1() override;

    // Set by the login window.
    QString ConnStr;
    QString OemCompanyName;

    // Read at the start and kept for the run: what every sale relies on.
    TillFlags Flags;
    bool HasDisplay = false;       // a pole display port is set
    bool RestaurantMode = false;   // data/zhuohao.ini is there
    QString ShiftStart;            // "yyyy-MM-dd HH:mm:ss"
    QString DefaultCustomerCode = QStringLiteral("0");
    QString DefaultCustomerName = QStringLiteral("临时客户");
    QString DefaultCustomerType;
    QString DefaultCustomerContact;
    QString DefaultCustomerPoints = QStringLiteral("0");
    QString DefaultCustomerBalance = QStringLiteral("0");
    QString DefaultCustomerAddress;
    QString DefaultCustomerPhone;
    QString DefaultCustomerPriceType;
    // Closes without the exit question (a refusal, the login window's
    // close, the session's end, a close request of another program).
    bool CloseWithoutAsking = false;
    // The start ran to its end: the window holds a shift, lists, a number.
    bool Started = false;

    // Header.
    QLabel* RzLabel42;        // company name
    QLabel* RzLabel43;        // "地址:" … " 电话:" …
    QLabel* RzLabel53;        // brand "Bruskel进销存系统"
    QLabel* RzLabel5;         // "单号："; "已锁(按ESC解锁)" while locked
    QLineEdit* RzEdit1;       // the reserved sale number
    QDateEdit* RzDateTimeEdit1;  // the sale's date (hidden)

    // Customer panel (F2).
    QFrame* CustomerPanel;
    QLineEdit* FlatEdit1;     // customer code, also the search text
    QLabel* Label12;          // customer name
    QLabel* Label7;           // balance
    QLabel* Label4;           // points
    QLabel* Label14;          // contact person (hidden)
    QLabel* Label8;           // address (hidden)
    QLabel* Label5;           // contact details (hidden)

    // Sale-level boxes.
    QComboBox* FlatEdit3;     // "业务员:" salesperson
    QComboBox* FlatComboBox1; // "摘要：" ("桌号:" in restaurant mode)
    QLabel* SummaryLabel;     // the caption of FlatComboBox1
    QComboBox* FlatComboBox4; // "附加说明:"
    QLabel* JiaLabel;         // the sale's price type
    QRadioButton* RadioButton1;  // unit price level
    QRadioButton* RadioButton2;  // wholesale level
    QRadioButton* RadioButton3;  // member level

    // Pop-up panels, each in front of the sale list with a "关闭" button.
    QFrame* Panel3;           // "统一折扣："
    QLineEdit* RzEdit2;       // the uniform discount
    QToolButton* SpeedButton4;
    QFrame* Panel5;           // "付款方式："
    QComboBox* edit1;         // the account receiving the payment
    QToolButton* SpeedButton3;
    QFrame* Panel7;           // "发货仓库："
    QComboBox* FlatComboBox2; // the warehouse the sale ships from
    QToolButton* Panel7Close;
    QFrame* PrintFormatPanel; // "打印格式："
    QComboBox* FlatComboBox3; // the receipt template of data/销售单格式/
    QToolButton* PrintFormatClose;

    // The sale.
    SaleList* Sale;           // lines, customer, level, discount and totals
    ui::EditGrid* DBGridEh1;  // the sale grid over the sale list
    ui::MemTable* MemTableEh1;  // the sale's lines
    ui::LineColumns* SaleColumns;  // the grid's captions and editable cells
    // The pick lists of the grid's note, unit and line-note cells.
    QStringList SPbeizhuPickList, danweiPickList, beizhuPickList;

    // Barcode row and buttons.
    QLineEdit* RzButtonEdit2;      // "条码：" where the scanner's codes arrive
    QAction* RzButtonEdit2AltBtn;  // its button: the product picker
    QToolButton* SpeedButton2;     // the entry of the barcode box's text
    QPushButton* SpeedButton1;     // "结  帐"
    QPushButton* FlatButton1;      // "清 空"
    QPushButton* FlatButton18;     // "↑" restaurant tables
    QPushButton* RzBitBtn3;        // "下班"
    QPushButton* RzBitBtn9;        // "挂单" (hidden)
    QPushButton* RzBitBtn10;       // "取单" (hidden)
    QPushButton* RzBitBtn12;       // "开钱箱 Break"
    QPushButton* RzBitBtn13;       // "打印上单"
    QToolButton* RzLabel26;        // "挂单[00]：" the held-sale count, the F7 caption

    // Help bar: a caption and its key per action, both clickable.
    QFrame* HelpBar;
    // Runs `action` when either label of the help bar's pair for `key`
    // ("F1", "Alt+C", "Break" …) is clicked; the action leaves the focus
    // where its work goes on (the barcode box, or the box it opened).
    void onHelpPair(const QString& key, const std::function<void()>& action);

    // Right-hand panel: "全部" and one tab per top-level category.
    QTabWidget* RzPageControl1;
    QListWidget* RzListView1;

    // Status bar panels: hint, clock, customer.
    QLabel* StatusPanels[3];

    // Popup menu of the sale grid.
    QMenu* PopupMenu1;
    QAction* N1;    // "【确 定 结 帐】"
    QAction* N2;    // "增加1数量(+键)"
    QAction* N3;    // "减少1数量(F9键)"
    QAction* N011;  // "删除所选商品(Delete)"
    QAction* N19;   // "锁屏(主界面锁定)"
    QAction* N4;    // "下班交接"
    QAction* N6;    // "新增客户"
    QAction* N17;   // "打印预览"
    QAction* N7;    // "直接打印小票"
    QAction* N11;   // "更改打印格式文件"
    QAction* N5;    // "打印方式开钱箱(Home键)"
    QMenu* N12;     // "更改界面风格"
    QAction* N8;    // "全部使用单价       Alt+1"
    QAction* N9;    // "全部使用批发价     Alt+2"
    QAction* N10;   // "全部使用会员价     Alt+3"
    QAction* N22;   // "查看商品图片"
    QAction* N18;   // "直接确认交易(隐藏)"

    QTimer* OnLineTime;  // the heartbeat, 380 s
    QTimer* Timer2;      // the clock, 1 s

    // The start when the login shows the window; false when it refused
    // (the window is closing).
    bool FormShow();
    void loadGuadanNumber();
    // Fills the right-hand panel: "全部" and a tab per top-level category,
    // each listing product names with their codes.
    void loadHotProducts();
    void OnLineTimeTimer();
    void Timer2Timer();
    // Reserves the sale's number for the date box's date.
    void reserveNumber();
    // Closes the window as its owner asks: without the exit question.
    void closeWithoutAsking();
    // The barcode box takes the focus: where every action ends.
    void focusBarcode();

    // Skin n (0–7, -1 none) from now on, and at the next start.
    void chooseSkin(int number);

    // Cash drawer and pole display.
    void RzBitBtn12Click();
    void N5Click();
    // Shows `amount` on the pole display, when one is set; never waits.
    void ShowMoney(const QString& amount);

    // Sale lines, barcodes, the picker and customers.
    void SpeedButton2Click();          // the barcode box's entry
    void RzButtonEdit2KeyPress();      // Enter in the barcode box
    void RzButtonEdit2AltBtnClick();   // the product picker (F1)
    void RzEdit2KeyPress(int key);     // Enter or Esc in the uniform discount box
    void WarehouseKeyPress(int key);   // Enter or Esc in the warehouse box
    void FlatComboBox2Exit();          // the warehouse box left
    void edit1Change();                // the caption names warehouse and account
    void loadmember();                 // Enter in the customer box: the search
    void toggleCustomerPanel();        // F2
    void N2Click();                    // 增加1数量
    void N3Click();                    // 减少1数量
    void N011Click();                  // 删除所选商品
    void N22Click();                   // 查看商品图片
    void N6Click();                    // 新增客户
    void N8Click();                    // 全部使用单价
    void N9Click();                    // 全部使用批发价
    void N10Click();                   // 全部使用会员价
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();

    // Checkout, commit and receipts.
    void SpeedButton1Click();  // 结帐 (F12): the checkout window
    void N18Click();           // the commit, when the checkout's OK finds the sale ready
    void FlatButton1Click();   // 清空 (F11): the next sale, under a new number
    void RzBitBtn13Click();    // 打印上单 (F10)
    void N7Click();            // 直接打印小票
    void N17Click();           // 打印预览
    // The sale's last commit went unanswered and whether it took is not
    // known yet: its next confirmation learns that first.
    bool CommitInDoubt = false;

    // Held sales and the screen lock.
    bool EditingHeldSale = false;  // the sale is a held sale read back, under its own number
    bool Locked = false;           // the screen lock: the window disabled until the password
    bool SessionEnding = false;    // the desktop session ends: even a locked till closes
    void RzBitBtn9Click();         // 挂单 (F7, Insert)
    void RzBitBtn10Click();        // 取单 (F8, Page Down): the held-sale list
    // The list's held sale `number` becomes the sale, as it was held.
    void readHeldSale(const QString& number);
    // Held sales were deleted from the list; the sale being edited may be one.
    void heldSalesDeleted(const QStringList& numbers);
    void N19Click();               // 锁屏 (Alt+L)
    void showUnlock();             // Esc while locked: the unlock window
    void unlock();                 // the operator's password was given
    void endSession();
    // Shift end (下班, Alt+X) and restaurant tables.
    void RzBitBtn3Click();            // 下班: the settlement, then the till closes
    QFrame* Panel12;                  // the table panel at the bottom of the sale area
    QTableWidget* AdvStringGrid1;     // a floor's tables, 8 rows of 5
    QPushButton* TableFloorButtons[3];  // "一楼", "二楼", "三楼"
    QPushButton* ClearTablesButton;   // "一键清场"
    QPushButton* Panel12Close;        // "关闭"
    void FlatButton18Click();         // "↑": the table panel shown or hidden
    void loadFloor(QChar floor);      // fills the grid with floor '1', '2' or '3'
    void AdvStringGrid1DblClick();    // the selected table into the "桌号:" box
    void AdvStringGrid1RightClick();  // the selected table marked as left
    void ClearTablesButtonClick();    // 一键清场

    // Keys, the help bar, hot products and the panels.
    void toggleHotProducts();  // Alt+A: hides the right-hand panel, or shows it reloaded
    void editLastQuantity();   // F5
    void askToClear();         // End: 清空 after a question

signals:
    // The window has closed: the run ends.
    void closed();
    // A product of the right-hand panel was double-clicked: it is entered
    // as if its code had been scanned.
    void hotProductChosen(const QString& code, const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window sees every key before the focused control does: keys with
    // Alt or Ctrl, and Delete, act when pressed, function and editing keys
    // when released.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    static bool altTypesNothing(int key, Qt::KeyboardModifiers plain);
    void keyReleased(int key);
    bool deletePressed();
    // The help bar, the menu's and buttons' commands, the hot products' entry.
    void connectPanels();
    void buildLayout();
    QWidget* buildHeader();
    QWidget* buildSaleBoxes();
    QWidget* buildBarcodeRow();
    void buildHelpBar();
    void buildPopupMenu();
    void buildPanels();
    void buildRightPanel();
    // Shows or hides a pop-up panel; a shown one takes the focus.
    void togglePanel(QFrame* panel, QWidget* box);
    void closePanel(QFrame* panel);

    bool start();
    void applySettings(const TillSettingsRead& read);
    void fillLists();
    void showDefaultCustomer(const DefaultCustomer& customer);
    // The sale grid: its design, then at the start the shop's names, the
    // kept layout and the editing rights; its footers.
    void designGrid();
    void arrangeGrid();
    void connectGrid();
    void showFooters();
    void saveGridLayout();
    void chooseHotProduct(const QListWidgetItem* item);
    // One entry of the barcode box; with a product name (a hot product) its
    // code is looked up as that product's.
    void enterBarcode(const QString& productName);
    // The focus went from the barcode box to another box of the window.
    void leaveBarcodeBox();
    // The picker inserted line `row` into the sale.
    void pickerInsertedLine(int row);
    // The sale's handlers, and its settings once read.
    void connectSale();
    void startSale();
    // The customer panel, level buttons and JiaLabel as the sale holds them.
    void showSale();
    void chooseLevel(int tier);
    TKessup_KehuADD* configureNewCustomer();
    bool saleKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    bool saleKeyReleased(int key);
    // The checkout, the commit and the receipts.
    void connectCheckout();
    void postEditedLine();
    bool checkoutKeyReleased(int key);
    SaleBoxes saleBoxes() const;
    ReceiptSetup receiptSetup() const;
    void logDrawer();
    // The shift end and the restaurant tables.
    void connectShiftEnd();
    void previewSettlement(const std::vector<qint64>& counted);
    void buildTablePanel();
    void hideTablePanel();
    // The table of the grid's selected cell; empty when the cell is.
    QString selectedTable() const;

    // Held sales and the screen lock.
    void connectHeld();
    void connectLock();
    // Every key while locked: Esc released asks for the password, the rest
    // go nowhere.
    bool lockedKey(QObject* watched, QEvent* event);

    std::unique_ptr<SaleEntry> entry_;
    // The help bar's clickable labels by key text: caption, then key.
    std::map<QString, std::pair<QToolButton*, QToolButton*>> helpPairs_;
};

}  // namespace cashier
