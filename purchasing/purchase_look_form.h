#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/mem_table.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace shell {
struct AppContext;
}
namespace ui {
class AmountBox;
}
namespace purchasing {
class PurchaseLineRules;
struct PurchasePrintHeader;
}

// A saved purchase document: its header and lines as saved. It opens
// locked; "编  辑" unlocks it for an operator with the right, and "保存修改"
// writes it back in place under its number. Its payment panel lists, adds,
// changes and deletes the document's supplier payments; "退  货", "转进货"
// and "转销售" hand its lines to a new purchase or sales document.
//
// The opener calls openDocument() with a number; with DocumentNumbers set
// (the list it was opened from, in order) "上  页" and "下  页" walk that
// list. The lines are a purchase line table (MemTableEh1) under the
// purchase line rules.
class TJinHuoDan_Look : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList DocumentNumbers READ documentNumbers WRITE setDocumentNumbers)
public:
    explicit TJinHuoDan_Look(shell::AppContext& context, QWidget* parent = nullptr);

    // Header.
    QLineEdit* FlatPanel2;          // number (read-only)
    QDateEdit* RzDateTimeEdit1;     // date
    QLineEdit* FlatComboBox1;       // supplier code (hidden)
    QComboBox* FlatComboBox3;       // supplier name; leaving it looks the supplier up
    QLineEdit *RzComboBox1, *FlatDBEdit2, *RzEdit1;  // address, phone, contact
    QComboBox *FlatComboBox2, *FlatComboBox5, *FlatEdit7, *Label8, *edit1;  // warehouse, purchaser, account, note, summary
    QLabel* FujiaLabel;             // the note's caption
    QLineEdit* FlatEdit1;           // freight
    QLineEdit* RzNumericEdit1;      // discount amount
    QLineEdit* DBNumberEditEh2;     // total after the discount
    QLineEdit* RzNumericEdit3;      // paid
    QLabel* RzComboBox2;            // the operator who entered it
    QCheckBox* RzCheckBox1;         // posted
    QComboBox* ComboBox1;           // print template

    // Toolbar and buttons.
    QToolButton *ToolButton1, *ToolButton2, *ToolButton8, *ToolButton5, *ToolButton10, *ToolButton3,
        *ToolButton9, *ToolButton11, *ToolButton6, *ToolButton12;
    QPushButton *RzBitBtn1, *FlatButton2, *FlatButton1, *Button1;
    QAction* EXCEL1;  // 导出到EXCEL

    // Lines.
    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;
    QLabel* FooterLabel;

    // Payment panel.
    QFrame* SearchKehu;
    ui::DataGrid* DBGridEh2;
    QPushButton *FlatButton4, *FlatButton6, *FlatButton7, *FlatButton3, *FlatButton5;
    db::Query ADOQuery1;

    QStringList documentNumbers() const { return numbers_; }
    void setDocumentNumbers(const QStringList& numbers) { numbers_ = numbers; }

    // Opens the saved document `number` (locked) and shows the window;
    // unsaved edits of the document shown are given up only when the
    // operator agrees. False, with a message, when it cannot be read or the
    // operator keeps the edits.
    bool openDocument(const QString& number);
    void Button1Click();  // lock

    void FormShow();
    void FormClose();
    void ToolButton1Click();   // 上  页
    void ToolButton2Click();   // 下  页
    void ToolButton8Click();   // 编  辑
    void ToolButton5Click();   // 添  加
    void ToolButton10Click();  // 删  除
    void FlatButton2Click();   // 保存修改
    void FlatButton1Click();   // 取  消
    void EXCEL1Click();
    void FlatComboBox3Exit();  // supplier lookup
    void MemTableEh1AfterPost();
    void RzNumericEdit1Change();

    // Payments.
    void RzBitBtn1Click();   // 查看付款记录
    void FlatButton4Click(); // 添加付款
    void FlatButton6Click(); // 修改金额
    void FlatButton7Click(); // 删除所选
    void FlatButton3Click(); // 刷  新
    void FlatButton5Click(); // 关闭

    // Return, copies and printing.
    void ToolButton11Click();  // 退  货
    void ToolButton6Click();   // 转进货
    void ToolButton12Click();  // 转销售
    void ToolButton3Click();   // 打  印
    void ToolButton9Click();   // 预  览

    bool editing() const { return editing_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void buildPaymentPanel();
    void connectHandlers();
    void fillLists();
    void setEditable(bool on);
    void applyRights();
    void refreshChoices();
    QStringList fieldNames() const;
    void loadPayments();
    bool selectedPayment(qint64& id);
    void paymentChanged(bool done, const QString& logText);
    void handOverToPurchase(bool asReturn);
    void print(bool preview);
    purchasing::PurchasePrintHeader printHeader() const;
    bool right(int position) const;
    bool acceptTypedAmounts();

    shell::AppContext& context_;
    purchasing::PurchaseLineRules* rules_;
    // The document's amounts, kept as numbers; the boxes only show them.
    ui::AmountBox *freight_, *discount_, *total_, *paid_;
    double loadedPaid_ = 0;  // 已付金额 as the document was read
    QStringList numbers_;
    bool editing_ = false;
    bool pricesChanged_ = false;  // a line's cost or sale price changed since "编  辑"
    QStringList colourChoices_, sizeChoices_;  // the drop-downs of the current line's colour and size
};
