#pragma once
#include "platform/ui/grid_edit.h"
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWidget>

namespace shell {
struct AppContext;
}

// "款式设定 用于自动添加颜色尺码": the style templates of 款式表, edited in
// the grid. A stored row is written as soon as a cell changes; a row added
// here is stored when it is posted (保存, or leaving the grid).
class TKuanshiForm : public QWidget {
    Q_OBJECT
public:
    explicit TKuanshiForm(shell::AppContext& context, QWidget* parent = nullptr);

    enum ColumnIndex { Style, Yanse, Chima, Tiaoma, Pici, ColumnCount };

    ui::EditGrid* DBGridEh1;  // the 尺码 column's footer says "合计"
    QStandardItemModel* Rows;  // the row's 编号 rides on its 款式 cell
    QPushButton *FlatButton3, *FlatButton1, *FlatButton2, *FlatButton89, *FlatButton6;  // 添加一行 保存 删除 刷新 关闭
    QStringList YansePickList, ChimaPickList;

    void FormShow();
    void FlatButton3Click();
    void FlatButton1Click();
    void FlatButton2Click();
    void FlatButton89Click();
    void DBGridEh1Exit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeRow(int row);
    bool loading_ = false;
    int pendingRow_ = -1;  // a row added here and not stored yet
    shell::AppContext& context_;
};
