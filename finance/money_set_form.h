#pragma once
#include <QDialog>

namespace shell {
struct AppContext;
}

class QComboBox;
class QLineEdit;
class QPushButton;
namespace ui {
class AmountBox;
}

// "期初金额调整": sets one account's opening amount.
class TMoneySetForm : public QDialog {
    Q_OBJECT
public:
    explicit TMoneySetForm(shell::AppContext& context, QWidget* parent = nullptr);

    QComboBox* FlatComboBox2;    // 帐号名称 (read-only)
    QLineEdit* RzNumericEdit1;   // 期初金额, the current amount (read-only)
    QLineEdit* DBNumberEditEh1;  // 新期初金
    QComboBox* FlatComboBox6;    // 摘要, for the operator's reference only
    QPushButton* FlatButton1;    // "保存修改"
    QPushButton* FlatButton2;    // "关  闭"

    // The opener's hand-over: the account and its present opening amount.
    void setAccount(const QString& name, double opening);
    double newAmount() const;

    void FormShow();
    void FlatButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    ui::AmountBox* newAmount_;
    double opening_ = 0;
};
