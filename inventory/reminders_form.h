#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

namespace inventory {
enum class Reminder;
}

// 自动提醒: six reminders with their counts (low and excess stock, debtors,
// staff and customer birthdays, after-sales services); the grid shows the
// rows of the chosen one. A stock reminder's row goes to the purchase
// document through the stock view.
class TTiXingorm : public QWidget {
    Q_OBJECT
public:
    explicit TTiXingorm(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* Header;
    QListWidget* ListView1;
    ui::DataGrid* DBGridEh1;
    db::Query ADOQuery1;
    QPushButton *FlatButton2, *FlatButton3, *FlatButton89;  // 添加到进货单, 关闭, 导出EXCEL
    QCheckBox* RzCheckBox4;  // 启动软件时弹出本窗口

    void FormShow();
    void ListView1Click();
    void FlatButton2Click();
    void FlatButton89Click();
    // Loads one reminder into the grid; its item shows the count when it
    // found rows. False when the load failed (and said so).
    bool load(inventory::Reminder reminder);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    shell::AppContext& context_;
    void countStockReminders();
    // A reminder that found rows shows how many in its item, in red.
    void showCount(inventory::Reminder reminder, int count);
    void setColumnWidths();
    bool afterSalesAdded_ = false;
};
