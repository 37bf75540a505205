#pragma once
#include "finance/account_balances.h"
#include <QDate>
#include <QWidget>
#include <vector>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
namespace ui {
class DataGrid;
}
namespace shell {
struct AppContext;
}

// "资金银行": every cash and bank account with its balance for a period,
// where accounts are added, renamed and deleted, opening amounts set, the
// money-flow ledger of one account shown, and transfers and corrections
// started.
class TMoneyATMForm : public QWidget {
    Q_OBJECT
public:
    explicit TMoneyATMForm(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* RzPanel1;
    QDateEdit* RzDateTimeEdit1;  // 开始
    QDateEdit* RzDateTimeEdit2;  // 结束
    QPushButton* FlatButton8;    // "统计"
    QPushButton* FlatButton3;    // "查看所选帐号钱流明细账"
    QPushButton* FlatButton6;    // "修改资金余额"
    ui::DataGrid* DBGrideh1;
    QPushButton* SpeedButton1;   // "增加帐号"
    QPushButton* FlatButton4;    // "修改名称"
    QPushButton* FlatButton5;    // "删除所选"
    QPushButton* FlatButton1;    // "刷  新"
    QPushButton* FlatButton2;    // "期初金额调整"
    QPushButton* FlatButton7;    // "资金调拨"
    QMenu* PopupMenu1;
    QAction* N1;                 // "查询所选帐号的钱流明细账"

    // The balances the grid shows, one per row in record order.
    const std::vector<finance::AccountBalance>& balances() const { return balances_; }

    void FormShow();
    void FlatButton8Click();
    // Balances again for the period last counted, then the main window's
    // account list; also called by a transfer or correction that saved.
    void FlatButton1Click();
    // 刷  新 of the window when it is open: a transfer or correction saved.
    static void refreshIfOpen();
    void SpeedButton1Click();
    void FlatButton4Click();
    void FlatButton5Click();
    void FlatButton3Click();
    void FlatButton2Click();
    void FlatButton6Click();
    void FlatButton7Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    void showBalances(QDate from, QDate to);
    void fitColumns();
    // The current row's account; nothing when the grid is empty.
    const finance::AccountBalance* selected() const;

    std::vector<finance::AccountBalance> balances_;
    QDate shownFrom_;
    QDate shownTo_;
};
