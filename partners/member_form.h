#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace shell {
struct AppContext;
}

// The member window "会员管理": lists and searches the customers, issues
// member cards, tops up a customer's prepaid balance (with a printed
// voucher when asked) and adds or removes points by hand. Four panels lie
// in one place; the top bar's buttons bring one to the front.
class TMemberForm : public QWidget {
    Q_OBJECT
public:
    explicit TMemberForm(shell::AppContext& context, QWidget* parent = nullptr);

    QPushButton* SpeedButton1;  // 会员列表
    QPushButton* SpeedButton2;  // 发会员卡
    QPushButton* SpeedButton3;  // 充值消费
    QPushButton* SpeedButton4;  // 积分调整
    QStackedWidget* Pages;

    // 〖会员列表〗
    QWidget* ListPanel;
    QLineEdit* Edit1;  // 模糊查询
    QPushButton* FlatButton1;   // 查询
    QPushButton* FlatButton18;  // 查看客户资料
    QPushButton* FlatButton4;   // 删  除
    QPushButton* Button4;       // 导出下表
    QPushButton* FlatButton12;  // 批量发会员卡
    ui::DataGrid* DBGridEh2;
    db::Query ADOQuery1;

    // 〖发会员卡〗
    QWidget* CardPanel;
    QLineEdit* CardCode;      // 客户编号(卡号)
    QLineEdit* CardDiscount;  // 会员折扣
    QLineEdit* CardName;      // 客户名称
    QLineEdit* CardContact;   // 联 系 人
    QLineEdit* CardPhone;     // 联系方式
    QLineEdit* CardNote;      // 备注信息
    QLineEdit* CardOther;     // 其它资料
    QDateEdit* CardBirthday;  // 客户生日
    QLineEdit* CardOpening;   // 开卡金额
    QPushButton* FlatButton2;  // 确  定
    QPushButton* FlatButton3;  // 清  空

    // 〖会员充值〗
    QWidget* TopUpPanel;
    QLineEdit* TopCode;  // 客户编号; its tool tip holds the code of the last lookup
    QLineEdit* TopName;
    QLineEdit* TopBalance;
    QLineEdit* TopContact;
    QLineEdit* TopPhone;
    QLineEdit* TopDiscount;
    QLineEdit* TopPoints;
    QLineEdit* TopPriceType;
    QLineEdit* TopNote;
    QComboBox* TopAmount;   // 充值金额
    QComboBox* TopAccount;  // 付款方式
    QLineEdit* TopMemo;     // 备    注 (not stored)
    QCheckBox* TopPrint;    // 确定后打印充值凭证
    QPushButton* RzBitBtn1;  // 确  定
    QPushButton* RzBitBtn2;  // 查看客户充值记录

    // 〖积分调整〗
    QWidget* PointsPanel;
    QLineEdit* PtsCode;  // 客户编号; its tool tip holds the code of the last lookup
    QLineEdit* PtsName;
    QLineEdit* PtsPoints;
    QLineEdit* PtsContact;
    QLineEdit* PtsPhone;
    QLineEdit* PtsNote;     // 备注说明
    QComboBox* PtsAmount;   // 加减积分
    QPushButton* RzBitBtn3;  // 确  定
    QPushButton* RzBitBtn4;  // 清  空

    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void FlatButton1Click();
    void FlatButton4Click();
    void Button4Click();
    void FlatButton12Click();
    void FlatButton18Click();
    void DBGridEh2DblClick();
    void CardCodeEnter();
    void CardNameEnter();
    void FlatButton2Click();
    void FlatButton3Click();
    // The lookups behind the two code boxes; false when the code was not found.
    bool loadyue();
    bool readmember();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    bool refusedRight(int position, const QString& refusal);
    // A ledger entry belongs to the member the boxes show: when the code was
    // changed since the last lookup, the lookup runs again first.
    bool lookupIsCurrent(QLineEdit* codeBox, bool (TMemberForm::*lookup)());
    void printVoucher(const QString& amountText, double amount);

    double topBalance_ = 0;  // the member's balance as TopBalance shows it
};
