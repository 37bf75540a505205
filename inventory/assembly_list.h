#pragma once
#include "shell/navigation_target.h"
#include "inventory/transfer_assembly_list.h"

namespace shell {
struct AppContext;
}

// The assembly list: the assembly and breakdown headers of a date range
// (reserved ones included) filtered by warehouse, kind, explanation and
// operator; documents are opened in the view, deleted and reported on here.
class TCaiZhuangMange : public StockDocumentList, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TCaiZhuangMange(shell::AppContext& context, QWidget* parent = nullptr);
    bool runCommand(shell::NavCommand command) override;

    QComboBox *RzComboBox1, *RzComboBox3, *RzComboBox4, *RzComboBox5;  // warehouse, kind, explanation, operator
    QPushButton *FlatButton3, *FlatButton10, *FlatButton1;
    QLabel* StatusBar2;

    void FlatButton3Click();   // 查看所选拆装单
    void FlatButton10Click();  // 拆装明细记录查询
    void FlatButton1Click();   // 拆装明细汇总表
    void ToolButton3Click();               // 新增
    void ToolButton5Click();               // 删除

protected:
    void openList() override;
    void FormShow() override;
    void FormClose() override;
    void openCurrent() override { FlatButton3Click(); }
    void deleteCurrent() override { ToolButton5Click(); }

private:
    shell::AppContext& context_;
};
