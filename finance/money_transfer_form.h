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

// "资金调拨": moves an amount from one cash or bank account to another.
class TMoneyDiaobo : public QDialog {
    Q_OBJECT
public:
    explicit TMoneyDiaobo(shell::AppContext& context, QWidget* parent = nullptr);

    QComboBox* FlatComboBox2;    // 来源帐号 (read-only)
    QLineEdit* RzNumericEdit1;   // 金额: the source's balance now (read-only)
    QComboBox* FlatComboBox1;    // 目标帐号
    QLineEdit* DBNumberEditEh1;  // 调拨金额
    QLineEdit* DBNumberEditEh2;  // 帐号余额 after the transfer (read-only)
    QComboBox* FlatComboBox6;    // 摘要
    QCheckBox* RzCheckBox5;      // a voucher is written (always)
    QPushButton* FlatButton1;    // "确定调拨"
    QPushButton* FlatButton2;    // "关  闭"

    // The cash and bank window's hand-over: the source, its balance now and
    // the accounts to move to, the first of them chosen.
    void handOver(const QString& source, double balance, const QStringList& accounts);

    void FormShow();
    void FlatButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    void showBalance(double balance);
    void showRemainder();

    ui::AmountBox* amount_;
    double balance_ = 0;
};
