#pragma once
#include "shell/navigation_target.h"
#include "inventory/transfer_assembly_list.h"

namespace shell {
struct AppContext;
}

// The transfer list: the transfer headers of a date range (reserved ones
// included) filtered by warehouses, reason, note and handler; transfers are
// opened in the view, posted, deleted and reported on from here.
class TDiaoboManger : public StockDocumentList, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TDiaoboManger(shell::AppContext& context, QWidget* parent = nullptr);
    bool runCommand(shell::NavCommand command) override;

    QComboBox *RzComboBox1, *RzComboBox2, *RzComboBox3, *RzComboBox4, *RzComboBox5;  // target, source, reason, note, handler
    QPushButton *FlatButton1, *FlatButton2, *FlatButton10, *FlatButton3;

    void FlatButton1Click();   // 查看所选调拨单
    void FlatButton2Click();   // 确认有效进账
    void FlatButton10Click();  // 调拨明细记录查询
    void FlatButton3Click();   // 调拨明细汇总表
    void ToolButton5Click();               // 删除

protected:
    void openList() override;
    void FormShow() override;
    void FormClose() override;
    void openCurrent() override { FlatButton1Click(); }
    void deleteCurrent() override { ToolButton5Click(); }

private:
    shell::AppContext& context_;
};
