#pragma once
#include "shell/navigation_target.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <map>

namespace shell {
struct AppContext;
struct SettingsEntry;
}

// "基础设置": the shared settings, this computer's devices and report
// templates, and the database backups. The boxes are filled from the
// settings in memory when the window is first shown; what the operator types
// reaches memory, the database and data.ini only through "保存修改".
class TSysSetForm : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TSysSetForm(shell::AppContext& context, QWidget* parent = nullptr);
    bool runCommand(shell::NavCommand command) override;

    QPushButton* FlatButton6;   // 保存修改
    QPushButton* FlatButton2;   // 关闭
    QPushButton* FlatButton13;  // 清空部分数据
    QTabWidget* PageControl1;

    // 基本设置
    QComboBox *FlatComboBox2, *FlatComboBox7, *FlatComboBox15;  // name, address, phone
    QComboBox *FlatComboBox3, *FlatComboBox9, *FlatComboBox11;  // code digits, code base, partner digits
    QSpinBox* RzSpinEdit1;                                        // document-number digits
    QComboBox *FlatComboBox4, *FlatComboBox19, *FlatComboBox22;  // price formulas
    QComboBox *FlatComboBox1, *FlatComboBox12;                   // customer and lowest discount
    QComboBox *FlatComboBox5, *FlatComboBox6;                    // stock limits
    QComboBox* FlatComboBox14;                                   // points rate
    QComboBox* FlatComboBox21;                                   // the till's account
    QComboBox *FlatComboBox16, *FlatComboBox18;                  // scale barcode

    // 高级设置 and 打印设置: the option check boxes by flag position.
    std::map<int, QCheckBox*> flagBoxes;

    // 打印设置
    QComboBox* FlatComboBox13;  // printer port
    QComboBox* FlatComboBox8;   // drawer command
    QComboBox* FlatComboBox10;  // display port
    QComboBox* FlatComboBox17;  // second printer
    QPushButton* FlatButton3;   // 发送打开钱箱指令
    QPushButton* FlatButton7;   // 发送显示金额指令

    // 单据设置: one box per template, by objectName.
    std::map<QString, QComboBox*> templateBoxes;
    QPushButton* FlatButton9;   // 单据设置恢复默认值

    // 备份设置
    QLineEdit* RzButtonEdit1;   // backup folder
    QPushButton* RzButtonEdit1Button;
    QTreeWidget* ListView1;
    QPushButton* FlatButton4;   // 手动 备份
    QPushButton* FlatButton1;   // 删除  所选
    QPushButton* FlatButton5;   // 刷      新
    QPushButton* FlatButton8;   // 删除1月前的备份

    void FormShow();
    void FlatButton6Click();
    void FlatButton2Click();
    void FlatButton13Click();
    void FlatButton9Click();
    void FlatButton3Click();
    void FlatButton7Click();
    void FlatComboBox1Exit();
    void FlatComboBox6Enter();
    void FormulaExit(QComboBox* box);

    void RefreshBackupList();  // 刷      新
    void FlatButton4Click();
    void FlatButton1Click();
    void FlatButton8Click();
    void RzButtonEdit1ButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    QWidget* buildBasicPage();
    QWidget* buildAdvancedPage();
    QWidget* buildPrintPage();
    QWidget* buildTemplatePage();
    QWidget* buildBackupPage();
    QCheckBox* flagBox(int pos, QWidget* parent);
    void loadFromMemory();
    void fillTemplateBoxes();
    shell::SettingsEntry entry() const;
    bool loaded_ = false;
};
