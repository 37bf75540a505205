#pragma once
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

namespace shell {
struct AppContext;
}

// "批量粘贴客户区域": spreadsheet cells pasted into a grid, one value a
// row, then appended to the customer-region list.
class TKehuQuyuEXCEL : public QWidget {
    Q_OBJECT
public:
    explicit TKehuQuyuEXCEL(shell::AppContext& context, QWidget* parent = nullptr);

    // A value holds at most this many bytes of its GBK form.
    static constexpr int kValueBytes = 50;

    QTableView* DBGridEh1;
    QStandardItemModel* Rows;  // one column, "数据值"
    QMenu* PopupMenu1;
    QAction* N1;               // "粘贴数据(&V)"
    QPushButton* FlatButton1;  // "添加"
    QPushButton* FlatButton2;  // "删除"
    QPushButton* FlatButton3;  // "保存"
    QPushButton* FlatButton4;  // "刷新"
    QPushButton* FlatButton5;  // "清空"

    // Pastes `text` (the clipboard's, by default) from the current row on,
    // overwriting and then appending rows; each row's first cell is its value.
    void N1Click();
    void paste(const QString& text);
    void FlatButton1Click();
    void FlatButton2Click();
    void FlatButton3Click();
    void FlatButton4Click();
    void FlatButton5Click();

private:
    shell::AppContext& context_;
};
