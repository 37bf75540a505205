#pragma once
#include "platform/ui/close_requests.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

// "新建客户资料": a customer made at the counter. It is not chosen for the
// sale; the cashier picks it in the customer search.
namespace cashier {

// What the till read at its start that the window uses.
struct NewCustomerSetup {
    QString connStr;
    QString operatorName;
    QString memberDiscount;  // the setting "会员打折"
    QString codeDigits;      // the setting "客户编号位数"
    QString danjiaCaption, pifajiaCaption, huiyuanjiaCaption;
};

class TKessup_KehuADD : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TKessup_KehuADD(QWidget* parent = nullptr);

    // A customer typed in and not saved.
    bool holdsUnsavedWork() const override { return ui::typedIntoBoxes(this); }

    void setSetup(const NewCustomerSetup& setup) { setup_ = setup; }

    QTabWidget* PageControl1;
    // 基本信息
    QLineEdit *codeEdit, *nameEdit, *contactEdit, *phoneEdit, *faxEdit, *emailEdit, *qqEdit, *msnEdit,
        *mnemonicEdit, *discountEdit;
    QComboBox *priceTypeBox, *typeBox, *regionBox, *addressBox, *noteBox;
    // 附加资料
    QLineEdit *hobbyEdit, *otherEdit;
    QDateEdit* birthdayEdit;
    QComboBox* brandBox;
    QPlainTextEdit* introMemo;
    QPushButton *FlatButton3, *FlatButton1, *FlatButton2;  // 清空, 确定保存, 关闭

    void FormShow();
    void FlatButton1Click();  // 确定保存
    void FlatButton3Click();  // 清空
    void nameTyped();         // a key released in the name box
    void priceTypeExit();
    void typeExit();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList(QComboBox* box, const QString& list, bool showFirst);

    NewCustomerSetup setup_;
};

}  // namespace cashier
