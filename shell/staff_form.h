#pragma once
#include "platform/ui/data_grid.h"
#include "shell/staff_logic.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The staff window: the operators' records, an edit panel for one of them,
// the default-password reset, and the list's export and print preview.
//
// The edit panel follows the grid's current row; entering the grid drops an
// edit or addition not yet saved and shows the current row again.
class THumanManger : public QWidget {
    Q_OBJECT
public:
    explicit THumanManger(shell::AppContext& context, QWidget* parent = nullptr);

    ui::DataGrid* DBGrideh1;
    QPushButton* FlatButton2;   // 删除
    QPushButton* FlatButton4;   // 新增
    QPushButton* FlatButton5;   // 刷新
    QPushButton* SpeedButton1;  // 导出
    QPushButton* FlatButton11;  // 重置密码
    QPushButton* FlatButton12;  // 权限设置
    QPushButton* FlatButton1;   // 打印预览
    QPushButton* FlatButton6;   // 修改自己的密码

    QFrame* Panel1;                // the edit panel
    QLineEdit* FlatDBEdit6;        // 姓名
    QLineEdit* FlatDBEdit1;        // 工号
    QComboBox* FlatDBComboBox2;    // 默认仓库
    QComboBox* FlatDBComboBox1;    // 性别
    QLineEdit* FlatDBEdit2;        // 职位
    QLineEdit* FlatDBEdit3;        // 住址
    QLineEdit* FlatDBEdit4;        // 联系方式
    QComboBox* FlatDBComboBox3;    // 学历
    QLineEdit* FlatDBEdit5;        // 证件号码
    QDateEdit* DBDateTimeEditEh1;  // 出生日期; its minimum shows blank: none
    QCheckBox* DBCheckBoxEh1;      // 可登录软件
    QLineEdit* FlatDBEdit7;        // 提成率
    QPushButton* FlatButton7;      // 保存
    QPushButton* FlatButton8;      // 关闭

    void FormShow();
    void FormClose();
    void FlatButton4Click();
    void FlatButton7Click();
    void FlatButton8Click();
    void FlatButton2Click();
    void FlatButton5Click();
    void SpeedButton1Click();
    void FlatButton11Click();
    void FlatButton12Click();
    void FlatButton1Click();
    void FlatButton6Click();
    void DBGrideh1DblClick();
    void DBGrideh1Enter();
    void DBCheckBoxEh1Exit();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    // Lists the rows again, the one of `keepId` (else the first) current.
    void openRows(qint64 keepId = 0);
    // The edit panel shows the grid's current row (nothing when there is none).
    void showCurrentRow();
    shell::StaffRecord panelRecord() const;
    qint64 currentId() const;
    QString currentField(const char* field) const;

    qint64 nextNumber_ = 0;
    // The row the panel edits: its ID, 0 for a new one, -1 for none.
    qint64 editing_ = -1;
};
