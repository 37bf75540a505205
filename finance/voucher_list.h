#pragma once
#include "shell/navigation_target.h"
#include "inventory/transfer_assembly_list.h"

namespace shell {
struct AppContext;
}

// The voucher list (其他收支明细): the saved vouchers of a date range with
// their filters; vouchers are opened in the view, posted and deleted (right
// 73), and the summary and the line query start from here.
class TShouZhiManger : public StockDocumentList, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TShouZhiManger(shell::AppContext& context, QWidget* parent = nullptr);
    bool runCommand(shell::NavCommand command) override;

    // 收支类别, 经手人, 收支单位, 使用人, 附加说明, 摘要
    QComboBox *RzComboBox1, *RzComboBox2, *RzComboBox3, *RzComboBox4, *RzComboBox5, *RzComboBox6;
    QPushButton *FlatButton8, *FlatButton6, *FlatButton11, *FlatButton1;
    QLabel* StatusBar2;
    QAction* N1;   // the grid's menu: 查看收支单详细
    QAction* N17;  // 删除所选收支单

    void FlatButton8Click();   // 查看所选收支单
    void FlatButton6Click();   // 确认有效进账
    void FlatButton11Click();  // 其他收支汇总表
    void FlatButton1Click();   // 收支明细记录查询
    void ToolButton5Click();               // 删除

protected:
    void openList() override;
    void FormShow() override;
    void FormClose() override;
    void openCurrent() override { FlatButton8Click(); }
    void deleteCurrent() override { ToolButton5Click(); }

private:
    shell::AppContext& context_;
};
