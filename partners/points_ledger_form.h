#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
struct AppContext;
}

// "客户积分明细账": every entry behind one customer's points (the
// point-earning sales, the manual changes, the opening points), unscaled,
// with their total; manual changes are added and deleted here. Other
// windows open it on a customer through openForCustomer.
class TKehuJF_Form : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CustCode MEMBER CustCode)
    Q_PROPERTY(QString CustName MEMBER CustName)
public:
    explicit TKehuJF_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QString CustCode;
    QString CustName;

    QLabel* Panel1;               // the customer's name
    QLineEdit* RzNumericEdit2;    // 操作积分
    QDateEdit* RzDateTimeEdit1;   // 操作日期
    QComboBox* ComboBox1;         // 备    注
    QPushButton* FlatButton6;     // 确 定
    QPushButton* FlatButton2;     // 刷 新
    QPushButton* FlatButton4;     // 删除所选行
    QPushButton* FlatButton5;     // 积分清零
    QLabel* Label3;               // 当前积分余额：
    ui::DataGrid* DBGridEh1;
    QLabel* StatusPanel0;
    db::Query ADOQuery1;

    void openForCustomer(const QString& code, const QString& name);

    void FormShow();
    void FlatButton1Click();  // loads the ledger and the balance line
    void FlatButton2Click();
    void FlatButton4Click();
    void FlatButton5Click();
    void FlatButton6Click();
    void N1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    void openLedger();
};
