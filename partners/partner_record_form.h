#pragma once
#include "partners/partner_record_logic.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

class TKeHuForm;

namespace shell {
struct AppContext;
}

// "查看客户资料": one partner of the partner list with its balance and
// points; every field can be changed and saved, and the save carries a new
// code or name into the documents and ledgers. Also the partner's password
// for the till, stepping through the list, and the history tabs: what the
// partner bought and returned, and its after-sales records.
//
// Everything is keyed by OpenedCode, the code the record was opened with,
// also after the code box has been edited.
class TKehu_EDIT : public QWidget {
    Q_OBJECT
public:
    explicit TKehu_EDIT(shell::AppContext& context, QWidget* parent = nullptr);

    QString OpenedCode;
    QString StoredDigest;  // the password digest when opened; empty = none

    QTabWidget* RzPageControl1;
    QLabel* RzPanel1;  // heading
    QLineEdit* FlatEdit3;         // 单位编号
    QLineEdit* FlatEdit6;         // 单位名称
    QLabel* Label15;              // 客户名称已存在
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
    QLineEdit* RzDateTimeEdit1;   // 生日
    QComboBox* FlatComboBox3;     // 消费品牌
    QLineEdit* FlatEdit2;         // QQ号码
    QLineEdit* FlatEdit4;         // MSN号码
    QPlainTextEdit* FlatDBMemo1;  // 简介
    QComboBox* FlatComboBox7;     // 价格类型
    QLineEdit* FlatEdit10;        // 助记码
    QLineEdit* FlatEdit9;         // 期初积分
    QComboBox* FlatComboBox9;     // 业务员
    QLineEdit* FlatEdit8;         // 期初余额
    QLineEdit* FlatEdit12;        // 录入员
    QLineEdit* FlatEdit1;         // 往来余额
    QLineEdit* FlatEdit11;        // 往来积分
    QLabel* Label9;               // 无密码 / 有密码
    QPushButton* FlatButton8;     // 修改客户密码
    QFrame* RzPanel2;             // the password panel
    QLineEdit* FlatEdit13;        // 原密码
    QLineEdit* Edit2;             // 新密码
    QLineEdit* FlatEdit14;        // 新密码 again
    QPushButton* FlatButton9;     // 保存修改 (password)
    QPushButton* FlatButton10;    // 取  消
    QPushButton* FlatButton11;    // 重置密码
    QPushButton* FlatButton6;     // 保存修改
    QPushButton* FlatButton4;     // 清 空
    QPushButton* FlatButton3;     // 关  闭
    QPushButton* FlatButton2;     // 上个
    QPushButton* FlatButton5;     // 下个

    // 销售明细
    ui::DataGrid* DBGrideh1;  // the last lines
    ui::DataGrid* DBGridEh2;  // the favourite products
    QDateEdit* RzDateTimeEdit2;
    QDateEdit* RzDateTimeEdit3;
    QCheckBox* RzCheckBox3;   // 查询销售数量汇总
    QPushButton* FlatButton89;
    // 退货明细
    QDateEdit* RzDateTimeEdit4;
    QDateEdit* RzDateTimeEdit5;
    QCheckBox* RzCheckBox1;   // 显示商品明细数据
    QPushButton* FlatButton7;
    // 售后服务
    ui::DataGrid* DBGridEh3;
    QPushButton* FlatButton35;  // 添加记录
    QPushButton* FlatButton36;  // 刷新
    QPushButton* FlatButton34;  // 导出
    QPushButton* FlatButton12;  // 删除
    QPushButton* FlatButton15;  // 全部提醒取消
    QPushButton* FlatButton16;  // 取消所选提醒
    QFrame* RzPanel4;           // the entry panel
    QLineEdit* FlatEdit17;      // 单号
    QComboBox* FlatComboBox10;  // 服务内容
    QComboBox* FlatComboBox11;  // 服务结果
    QDateEdit* cxDateEdit1;     // 服务日期
    QComboBox* FlatComboBox13;  // 业务员
    QLineEdit* FlatEdit15;      // 提前几天提醒
    QPushButton* FlatButton13;  // 保存添加
    QPushButton* FlatButton14;  // 取  消

    // Fills the record from the list's current row, with its balance and
    // points, and shows it.
    void openFrom(TKeHuForm* list);

    void FormShow();
    void FlatButton6Click();
    void FlatButton4Click();
    void FlatButton8Click();
    void FlatButton9Click();
    void FlatButton11Click();
    void FlatButton2Click();
    void FlatButton5Click();
    void checkNameInUse();

    void Button1Click();  // reloads the two sales lists
    void FlatButton36Click();
    void FlatButton89Click();
    void FlatButton7Click();
    void FlatButton35Click();
    void FlatButton13Click();
    void FlatButton14Click();
    void FlatButton12Click();
    void FlatButton15Click();
    void FlatButton16Click();
    void FlatButton34Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    QWidget* buildHistoryTab();
    QWidget* buildReturnsTab();
    QWidget* buildAfterSalesTab();
    void tabChanged(int tab);
    void closeLists();
    partners::PartnerRecord typedRecord() const;
    void showResult(const QString& title, const QString& sql, const QVariantHash& params);
    qint64 currentAfterSalesId() const;

    TKeHuForm* list_ = nullptr;
    bool openingLogArmed_ = false;
    bool salesListsOpen_ = false;
    bool afterSalesOpen_ = false;
};
