#pragma once
#include "platform/ui/mem_table.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVariantMap>
#include <QWidget>

namespace shell {
struct AppContext;
}

// A saved stocktaking sheet, posted or draft. It opens locked; "编 辑"
// unlocks it for an operator with right 58, and "保存修改" writes header and
// lines back under the same number in one transaction. Its warehouse never
// changes, and the book quantities stay those the sheet was counted against.
//
// The list opens a sheet with openSheet(header row); "上  页" and "下  页"
// ask the list (TPandianManger.showNeighbour) for the previous or next one.
class TPandian_Look : public QWidget {
    Q_OBJECT
public:
    explicit TPandian_Look(shell::AppContext& context, QWidget* parent = nullptr);

    QLineEdit* RzEdit1;          // number (read-only)
    QDateEdit* RzDateTimeEdit1;  // date
    QComboBox *FlatComboBox2, *FlatComboBox3, *FlatComboBox1, *FlatComboBox4, *FlatComboBox5;  // warehouse, kind, counter, summary, method
    QLineEdit *DBNumberEditEh1, *RzNumericEdit2, *DBNumberEditEh2, *RzNumericEdit1;  // gain qty, loss qty, gain, loss
    QLineEdit* Label2;           // the operator who saved it
    QComboBox* ComboBox1;        // print template

    // 上  页, 下  页, 编 辑, 添 加, 删 除, 打印, 预览.
    QToolButton *ToolButton1, *ToolButton2, *ToolButton8, *ToolButton6, *ToolButton9, *ToolButton3, *ToolButton5;
    QPushButton *FlatButton2, *FlatButton1, *Button1;  // 保存修改, 取消, 锁定 (hidden)
    QAction* N1;  // 导出列表到EXCEL

    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;

    // Loads the sheet of a header row of 盘点记录表 (its columns by name),
    // locks it and shows the window. False, with a message, when its lines
    // cannot be read.
    bool openSheet(const QVariantMap& header);
    void Button1Click();  // lock

    void ToolButton1Click();  // 上  页
    void ToolButton2Click();  // 下  页
    void ToolButton8Click();  // 编 辑
    void ToolButton6Click();  // 添 加
    void ToolButton9Click();  // 删 除
    void FlatButton2Click();  // 保存修改
    void FormShow();
    void FormClose();

    bool unlocked() const { return unlocked_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;
    void buildWindow();
    void setLocked(bool locked);
    void printSheet(bool preview);

    bool unlocked_ = false;
};
