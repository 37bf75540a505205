#pragma once
#include <QDialog>

namespace shell {
struct AppContext;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace ui {
class AmountBox;
}

// "资金银行余额修改": brings one account's balance to a new figure by a
// voucher of the difference.
class TMoney_Change_Form : public QDialog {
    Q_OBJECT
public:
    explicit TMoney_Change_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QComboBox* FlatComboBox2;    // 帐号名称 (read-only)
    QLineEdit* RzNumericEdit1;   // 原来金额: the balance now (read-only)
    QLineEdit* DBNumberEditEh1;  // 新的金额
    QLineEdit* DBNumberEditEh2;  // 差额: 原来金额 − 新的金额 (read-only)
    QLineEdit* FlatEdit1;        // 摘要, always "修改资金银行" (read-only)
    QCheckBox* RzCheckBox5;      // a voucher is written (always)
    QPushButton* FlatButton1;    // "确定修改"
    QPushButton* FlatButton2;    // "关  闭"

    // The cash and bank window's hand-over: the account and its balance now,
    // which is also the new figure to start from.
    void handOver(const QString& account, double balance);

    void FlatButton1Click();

private:
    shell::AppContext& context_;

    void showBalance(double balance);
    void showDifference();

    ui::AmountBox* newBalance_;
    double balance_ = 0;
};
