#pragma once
#include "platform/ui/grid_edit.h"
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWidget>

namespace shell {
struct AppContext;
}

// 期初建账-固定资产数据录入: an editable grid over every asset, typed in or
// pasted from spreadsheet rows in the paste layout. A row is written as it
// is left, on 保存 and before 新增; a row that cannot be written stays in
// the grid, marked unstored, for correction. Entering needs right 80 (the
// grid is read-only without it), deleting and 清空 right 82; 清空 backs the
// database up first and is logged.
class TQCGuDing : public QWidget {
    Q_OBJECT
public:
    explicit TQCGuDing(shell::AppContext& context, QWidget* parent = nullptr);

    QPushButton *FlatButton4, *FlatButton2, *FlatButton1, *FlatButton3, *FlatButton5;  // 新增, 删除, 清空, 保存, 刷新
    QCheckBox* RzCheckBox1;  // 新增时自动复制最后一行数据到新增的行
    QLabel* Label1;          // 记录总数：
    QLabel* StatusText;
    ui::EditGrid* DBGrideh1;
    QStandardItemModel* Rows;  // the paste layout's columns; a row's ID rides on its first cell
    QMenu* PopupMenu1;

    void FormShow();
    void FlatButton4Click();  // 新增
    void FlatButton2Click();  // 删除
    void FlatButton1Click();  // 清空
    void FlatButton3Click();  // 保存
    void FlatButton5Click();  // 刷新
    // Spreadsheet rows appended as new assets, their cells in the paste
    // layout; each pasted row is stored, and the first that cannot be stays
    // unstored, the rest left out.
    void paste(const QString& clipboardText);
    // Stores every row changed since it was last written; false when one
    // could not be (said), which stays unstored.
    bool storeChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    bool canEnter() const;
    bool isBlankNewRow(int row) const;
    bool storeRow(int row);
    void markChanged(int row, bool changed);
    bool isChanged(int row) const;
    void showTotals();
    bool loading_ = false;  // the model is being filled from the table
};
