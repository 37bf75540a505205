#pragma once
#include "platform/ui/close_requests.h"
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace shell {
struct AppContext;
}

// The dialog "新增往来单位": adds one customer, member, wholesale customer or
// supplier to 客户表. While the new sales document is showing, a saved
// partner becomes that document's customer and the dialog closes;
// otherwise it empties itself for the next partner.
class TKehu_ADD : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TKehu_ADD(shell::AppContext& context, QWidget* parent = nullptr);

    // A partner typed in and not saved.
    bool holdsUnsavedWork() const override { return ui::typedIntoBoxes(this); }

    QTabWidget* PageControl1;
    QLineEdit* FlatEdit3;         // 单位编号
    QLineEdit* FlatEdit6;         // 单位名称
    QComboBox* FlatComboBox8;     // 单位类型
    QComboBox* FlatComboBox4;     // 区域
    QComboBox* FlatComboBox1;     // 地址
    QLineEdit* FlatEdit7;         // 联系人
    QLineEdit* FlatComboBox2;     // 联系方式
    QLineEdit* RzNumericEdit1;    // 电子邮箱
    QLineEdit* FlatEdit5;         // 传真
    QComboBox* FlatComboBox6;     // 备注
    QLineEdit* DBNumberEditEh2;   // 默认折扣
    QLineEdit* DBNumberEditEh1;   // 银行帐号
    QComboBox* FlatComboBox5;     // 兴趣爱好
    QDateEdit* RzDateTimeEdit1;   // 生日
    QComboBox* FlatComboBox3;     // 消费品牌
    QLineEdit* FlatEdit2;         // QQ号码
    QLineEdit* FlatEdit4;         // MSN号码
    QPlainTextEdit* FlatDBMemo1;  // 简介
    QComboBox* FlatComboBox7;     // 价格类型
    QLineEdit* FlatEdit10;        // 助记码
    QLineEdit* FlatEdit8;         // 期初余额
    QLineEdit* FlatEdit9;         // 期初积分
    QComboBox* FlatComboBox9;     // 业务员
    QLabel* Label8;               // "客户名称已存在"
    QPushButton* FlatButton6;     // "确定保存"
    QPushButton* FlatButton4;     // "清  空"
    QPushButton* FlatButton3;     // "关  闭"
    QPushButton* FlatButton5;     // "批量新增"

    // Brings the dialog up for a new partner of `type` (客户, 供应商 …).
    void openForType(const QString& type);
    void FormShow();
    void FlatButton6Click();
    void FlatButton4Click();
    void FlatButton5Click();
    void FlatEdit6KeyUp();
    void checkNameInUse();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    bool handOverToSalesDocument();
    bool nameCheckArmed_ = false;
};
