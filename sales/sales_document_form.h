#pragma once
#include "documents/barcode_entry.h"
#include "documents/sales_lines_entry.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/mem_table.h"
#include "products/picker_caller.h"
#include "sales/sales_hand_over.h"
#include "sales/sales_line_rules.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <span>
#include <optional>

namespace partners {
struct NewCustomer;
}
namespace shell {
struct AppContext;
struct Numbering;
class ReservedNumber;
}
namespace ui {
class AmountBox;
}
namespace sales {
struct SalesPrintHeader;
}

// The new sales document: a sale to a customer, or a return (negative
// quantities), entered before it is saved. Showing reserves a number; the
// save fills it. A new partner becomes its customer through takeNewCustomer;
// other windows hand lines over by appending to MemTableEh1, whose rules run
// for every line however it comes in.
class TSales_Dan : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TSales_Dan(shell::AppContext& context, QWidget* parent = nullptr);

    // A document with lines that is not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1->holdsLines(); }
    ~TSales_Dan() override;

    // Header.
    QLineEdit* RzEdit1;            // number
    QDateEdit* RzDateTimeEdit1;    // date
    QLineEdit* RzButtonEdit1;      // customer name; Enter searches
    QPushButton* CustomerButton;   // its search button
    QLabel* Label9;                // customer code (hidden)
    QLineEdit *FlatEdit1, *FlatEdit2, *FlatDBEdit3;  // address, phone, contact
    QLabel* JiaLabel;              // price type
    QLabel *Label6, *Label1;       // balance, points
    QComboBox *FlatComboBox2, *FlatComboBox5, *FlatComboBox4, *edit1, *FlatComboBox6, *RzComboBox1;
    QLineEdit* DBNumberEditEh2;    // freight
    QLineEdit* FlatEdit4;          // document discount
    // The three amount boxes show the document's amounts (below); typing
    // into the discount amount or the paid box sets them.
    QLineEdit* RzNumericEdit2;     // discount amount
    QLineEdit* text2;              // paid
    QLineEdit* RzNumericEdit1;     // total
    QCheckBox* RzCheckBox1;        // posted
    QLineEdit* RzButtonEdit2;      // barcode entry
    QComboBox* ComboBox1;          // print template
    QLabel* HintLabel;             // the hint of the box with the focus
    QPushButton *SpeedButton1, *FlatButton1;  // save, cancel
    QPushButton *FlatButton3, *FlatButton4, *FlatButton5, *FlatButton8;  // price buttons

    // Toolbar and menus.
    QToolButton *ToolButton2, *ToolButton6, *ToolButton5, *ToolButton3, *ToolButton1, *ToolButton9,
        *ToolButton8;
    QAction *N3, *N4, *N18, *N21;  // 打印此单, 打印预览, 导入文本, 导入文本(逗号间隔)
    QAction *N5, *N7, *N8, *N10, *N11, *N12, *N1, *N13, *N14, *N15, *N16, *N17, *N9;

    // Lines.
    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;
    QLabel* FooterLabel;  // 合计: the sums of quantity and subtotal

    // Customer search panel.
    QFrame* SearchKehu;
    QTimer* Timer2;  // once, 300 ms after showing: the customer box's hint balloon
    QComboBox* RzComboBox5;
    QPushButton *FlatButton6, *FlatButton7, *FlatButton9, *FlatButton2;
    ui::DataGrid* DBGridEh2;
    db::Query ADOQuery1;

    sales::SalesLineRules* rules() const { return rules_; }
    // What the stock-aware picker reads of this document and does to it.
    products::PickerCaller pickerCaller();

    // What other windows call.
    void ToolButton2Click();         // 清空
    void RzButtonEdit1ButtonClick(); // customer search
    void DBGridEh2DblClick();        // choose the found customer
    void FlatButton2Click();         // close the search
    void dozhekou();                 // the document discount onto every line
    void MemTableEh1AfterPost();     // the total again
    // Lines another document hands over, each a map of line fields to
    // values, appended in order with their prices as handed.
    void appendHandedLines(const QVariantList& lines);
    // A partner just saved in the new-partner dialog becomes the customer:
    // its discount runs over the lines; it has no balance or points yet.
    void takeNewCustomer(const partners::NewCustomer& customer);
    // A purchase document's lines (documents::appendSalesLines): shows the
    // document, sets its warehouse and appends them as handed lines.
    void appendSalesLines(const QString& warehouse, std::span<const documents::SalesLine> lines);
    // A saved sales document handed over (sales::handOverToNewDocument):
    // its header boxes, its lines as handedLines made them, and its customer.
    void takeHandedDocument(const sales::HandedHeader& header, const QVariantList& lines, sales::HandOver kind);
    // The chosen customer's balance as read (none: no customer, or none to
    // read, which shows as 0); Label6 shows it.
    void showBalance(const std::optional<db::Field>& balance);

    void FormShow();
    void FormClose();
    // Gives back the reserved number while the window is open with a document
    // not saved yet (its save button enabled).
    void releaseUnsavedReservation();
    void Timer2Timer();
    void SpeedButton1Click();  // save
    void FlatButton1Click();   // cancel
    void FlatButton6Click();   // 新增客户
    void RzButtonEdit2ButtonClick();  // barcode entry
    void ToolButton6Click();   // 添加
    void FlatComboBox2Change();  // another warehouse
    void ToolButton5Click();   // 删除
    void ToolButton8Click();   // 退货换货
    void ToolButton9Click();   // 销售提示
    void ToolButton1Click();   // 转进货单
    void N18Click();           // 导入文本
    void N21Click();           // 导入文本(逗号间隔)
    void N5Click();            // 查看所选商品资料
    void N7Click();            // 商品售价查询
    void N8Click();            // 所选客户商品售价查询
    void N1Click();            // 导出列表到EXCEL
    void RzNumericEdit2Change();
    void RzNumericEdit1Change();
    void RzEdit1Exit();        // a typed number
    // The price buttons F2 … F5.
    void FlatButton3Click();
    void FlatButton4Click();
    void FlatButton5Click();
    void FlatButton8Click();
    // Printing: "打印" prints this document, "预览" previews it.
    void printDocument(const QString& kind);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void buildSearchPanel();
    void offerLineChoices();
    // The designed editable columns, with the product columns when
    // the installation allows them.
    void setEditableColumns(bool productColumns);
    void focusMoved(QWidget* now);
    // Each sets an amount and shows it in its box; a box shown this way runs
    // no rule of a typed amount.
    void setTotal(double total);
    void setDiscountAmount(double amount);
    void setPaid(double amount);
    double discountAmount() const;
    double paid() const;
    // What is still typed in the amount boxes counts, or is refused and said.
    bool acceptTypedAmounts();
    void paidExit();
    // Pairs of a line field and its column caption.
    void setColumnCaptions(const QStringList& fieldCaptionPairs);
    void connectHandlers();
    void refreshFooter();
    void chooseCustomerRow(int record);
    sales::PricingSettings pricing() const;
    shell::Numbering numbering() const;
    bool right(int position) const;
    QString lineSumText() const;
    sales::SalesPrintHeader printHeader() const;
    void fillLists();
    void importFile(const QString& title, const QString& separator);
    void enterBarcode(const QString& entry);
    bool saveChecks();

    shell::AppContext& context_;
    sales::SalesLineRules* rules_;
    shell::ReservedNumber* number_;
    // The document's amounts, kept as numbers: what the boxes show, what
    // the rules, the save and the print read.
    double total_ = 0;  // 本次总额
    ui::AmountBox *freight_, *discountAmount_, *paid_;  // 运费, 优惠金额, 已付金额 as typed or handed over
    double balance_ = 0;  // the customer's balance, read when the customer was chosen
    documents::BarcodeEntry barcodeEntry_;  // whether the box's next entry is a quantity, and of which line
    bool costColumnsRemoved_ = false;
    // On while a handed-over document's customer is searched and chosen:
    // the search takes the exact name and the lines keep their discounts.
    bool customerHandedOver_ = false;
    bool settingNumber_ = false;
    // The lists the grid's cells offer; they live as long as the grid.
    QStringList remarkChoices_, unitChoices_, nameChoices_, categoryChoices_;
    QMetaObject::Connection focusWatch_;
};
