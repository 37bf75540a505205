#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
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
#include <functional>

namespace shell {
struct AppContext;
}
namespace ui {
class AmountBox;
}

// A saved sales document: its header and lines as saved, with the average
// cost of every line at the time it was sold. It opens locked; "编  辑"
// unlocks it for an operator with the right, and "保存修改" writes it back
// in place under its number. Its payment panel lists, adds, changes and
// deletes the document's payments and refunds.
//
// The opener calls openDocument() with a number; with DocumentNumbers set
// (the list it was opened from, in order) "上  页" and "下  页" walk that
// list. The lines are a sales line table (MemTableEh1) under the sales line
// rules, which change prices only while the document is being edited.
class TSales_Dan_Look : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList DocumentNumbers READ documentNumbers WRITE setDocumentNumbers)
public:
    explicit TSales_Dan_Look(shell::AppContext& context, QWidget* parent = nullptr);

    // Header.
    QLineEdit* FlatPanel2;          // number (read-only)
    QDateEdit* RzDateTimeEdit1;     // date
    QLineEdit* FlatComboBox1;       // customer code
    QComboBox* FlatComboBox3;       // customer name; leaving it looks the customer up
    QLineEdit *RzEdit1, *FlatDBEdit2, *RzEdit2;  // address, phone, contact
    QComboBox *FlatComboBox2, *RzComboBox2;      // warehouse, salesman
    // The amount boxes show the document's amounts (below); typing into the
    // discount, the paid or the freight box sets them, a total typed
    // returns at once.
    QLineEdit* RzNumericEdit4;      // discount amount
    QLineEdit* DBNumberEditEh2;     // total after the discount
    QLineEdit* RzNumericEdit3;      // paid
    QLineEdit* FlatEdit1;           // freight
    QComboBox *FlatEdit7, *RzComboBox1, *edit1, *RzComboBox4;  // account, note, summary, shipping
    QLabel* JiaLabel;               // price type
    QLineEdit* text2;               // what the customer handed over (hidden)
    QLabel* RzComboBox3;            // the operator who entered it
    QCheckBox *RzCheckBox1, *RzCheckBox2;  // 有效, 已清款
    QComboBox* ComboBox1;           // print template
    QLabel* HintLabel;              // " 提示：还要修改付款记录"

    // Toolbar and buttons.
    QToolButton *ToolButton1, *ToolButton2, *ToolButton8, *ToolButton5, *ToolButton9, *ToolButton3,
        *ToolButton11, *ToolButton10, *ToolButton6;
    QAction *N3, *N4;  // 打  印, 预  览 under ToolButton3
    QPushButton *RzBitBtn1, *FlatButton1, *FlatButton2, *RzBitBtn2, *Button1;
    QAction *N1, *N6, *N7, *N8;  // 导出列表到EXCEL, 列表改为单价/批发价/会员价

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

    // Opens the saved document `number` (locked) and shows the window.
    // False, with a message, when it cannot be read.
    bool openDocument(const QString& number);
    void Button1Click();  // lock

    void FormShow();
    void FormClose();
    void ToolButton1Click();  // 上  页
    void ToolButton2Click();  // 下  页
    void ToolButton8Click();  // 编  辑
    void ToolButton5Click();  // 添  加
    void ToolButton9Click();  // 删  除
    void ToolButton6Click();  // 提 示
    void FlatButton2Click();  // 保存修改
    void RzBitBtn2Click();    // 取  消
    void N1Click();           // export
    void FlatComboBox3Exit(); // customer lookup
    void sortLines(const QString& field);  // a title click
    void MemTableEh1AfterPost();
    void RzNumericEdit4Change();

    // Payments.
    void RzBitBtn1Click();   // 查看付款记录
    void FlatButton4Click(); // 添加付款
    void FlatButton6Click(); // 修改金额
    void FlatButton7Click(); // 删除所选
    void FlatButton3Click(); // 刷  新
    void FlatButton5Click(); // 关闭

    bool editing() const { return editing_; }
    // The document's amounts as it holds them.
    double total() const { return total_; }
    double discountAmount() const;
    double paid() const;
    double freight() const;
    double customerPaid() const { return customerPaid_; }
    // What is still typed in the amount boxes counts, or is refused and said.
    bool acceptTypedAmounts();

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
    QString lineSumText() const;
    void loadPayments();
    bool selectedOwnPayment(qint64& id);
    void changePaymentRow(const std::function<bool()>& change, const QString& failure, const QString& logText);
    bool right(int position) const;
    // Each sets an amount and shows it in its box; a box shown this way runs
    // no rule of a typed amount.
    void setTotal(double total);
    void setDiscountAmount(double amount);
    void setPaid(double amount);
    void deriveTotal();  // the line sum less the discount
    sales::PricingSettings pricing() const;

    shell::AppContext& context_;
    sales::SalesLineRules* rules_;
    QStringList numbers_;
    bool editing_ = false;
    double total_ = 0;  // 本次总额
    ui::AmountBox *discountAmount_, *paid_, *freight_;  // 优惠金额, 已付金额, 运费 as saved or typed
    double customerPaid_ = 0;  // 客户支付, as saved
};
