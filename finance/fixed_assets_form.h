#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace finance {
enum class AssetList;
}

namespace shell {
struct AppContext;
}

// 固定资产管理: the asset list. Assets are added and shown through the
// generic record forms, their repair record through the memo form; the
// list is searched, scrapped and unscrapped one asset at a time, printed
// and exported.
class TGudingForm : public QWidget {
    Q_OBJECT
public:
    explicit TGudingForm(shell::AppContext& context, QWidget* parent = nullptr);

    QPushButton *FlatButton7, *FlatButton11, *FlatButton4, *FlatButton6;  // 查看资产详细, 仅显示未报废, 仅显示已报废, 最近固定资产
    QFrame* Panel3;  // 查 询 条 件
    QComboBox *RzComboBox1, *RzComboBox2, *RzComboBox3, *RzComboBox4, *RzComboBox5, *RzComboBox6;
    QPushButton* SpeedButton1;  // 开始查询
    // 首条, 末条, 刷新, 新增, 删除, 打印, 预览, 导出
    QToolButton *ToolButton1, *ToolButton2, *ToolButton14, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton8,
        *ToolButton16;
    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;
    QPushButton *FlatButton1, *FlatButton5, *FlatButton3, *FlatButton2;  // 所有数据, 查看维修记录, 设为已报废资产, 改为未报废资产
    QLabel* StatusPanels[2];

    void FormShow();
    void FormClose();
    void showList(finance::AssetList list);
    void SpeedButton1Click();   // search
    void ToolButton14Click();   // 刷新
    void ToolButton3Click();    // 新增
    void ToolButton5Click();    // 删除
    void FlatButton7Click();    // detail
    void FlatButton5Click();    // repair record
    void FlatButton3Click();    // scrap
    void FlatButton2Click();    // unscrap
    void ToolButton7Click();    // 打印
    void ToolButton8Click();    // 预览

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    void connectHandlers();
    void showRows();
    int currentRecord() const;
    QVariant current(const char* field) const;
    // Moves the current row by `step`; false at either end of the list.
    bool moveCurrent(int step);
    ui::GridPrintOptions printOptions_;  // none until 预览 sets them
};
