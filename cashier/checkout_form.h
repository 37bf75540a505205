#pragma once
#include "cashier/checkout.h"
#include "cashier/sale_list.h"
#include "platform/ui/close_requests.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// The checkout ("请确认"): the sale's totals, the payment typed and the
// change, and the customer's password where the prepaid credit may pay.
// It stays on top without blocking the cashier window; its OK hands the
// sale to the cashier window's commit, which closes it.
class TShowPrice : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TShowPrice(QWidget* parent = nullptr);

    // Open, it holds a sale at its checkout with its payment being typed.
    bool holdsUnsavedWork() const override { return sale_ != nullptr; }

    QLineEdit* RzEdit2;     // 原价总额
    QLineEdit* RzEdit1;     // 本次总额
    QLineEdit* FlatEdit25;  // 优惠金额
    QLineEdit* kehuEdit1;   // 客户支付
    QLineEdit* FlatEdit27;  // 应找金额
    QFrame* RzPanel2;       // the customer's password
    QLabel* Label1;
    QLineEdit* Edit2;
    QPushButton* RzBitBtn3;  // 确认密码
    QPushButton* RzBitBtn4;  // 取消
    QPushButton* RzBitBtn2;  // 确定(Enter)
    QPushButton* RzBitBtn1;  // 取消(Esc)
    QLabel* StatusBar1;

    // Opens for `sale`, which it works on until the next opening: the
    // payment set to the amount due, no change. `discountAllowed`: the
    // operator may give a discount amount here.
    void openFor(cashier::SaleList& sale, bool discountAllowed);
    // Stands centred on `window` (the cashier window), within its screen.
    void placeOver(const QWidget* window);
    // The password state of the sale's customer; the commit resets it.
    const cashier::CustomerPassword& password() const { return password_; }
    void resetPassword();

    void RzBitBtn2Click();  // OK
    void RzBitBtn3Click();  // the password
    void RzBitBtn4Click();  // the password panel's cancel

signals:
    // OK found the sale ready to commit, with the customer's password
    // given rightly when one was asked.
    void commitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showAmounts();
    void paymentTyped();
    void discountEdited();
    void hidePasswordPanel();  // and its texts cleared
    void closePasswordPanel();

    cashier::SaleList* sale_ = nullptr;
    cashier::CustomerPassword password_;
    bool committing_ = false;  // OK runs; Enter held down does not start it again
};
