#pragma once
#include "shell/navigation_target.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The list of stocktaking sheets (reserved numbers included) for a date
// range and five filters. Sheets are opened in TPandian_Look, deleted one
// by one or all listed at once, and two reports run through the date-range
// window. The main window runs its 新增 and its summary report
// (runCommand).
class TPandianManger : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TPandianManger(shell::AppContext& context, QWidget* parent = nullptr);
    bool runCommand(shell::NavCommand command) override;

    QFrame* Panel3;
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox *RzComboBox1, *RzComboBox2, *RzComboBox3, *RzComboBox4, *RzComboBox5;  // warehouse, kind, counter, method, summary
    QPushButton* SpeedButton1;  // 开始查询

    // 首条, 末条, 刷新, 新增, 删除, 打印, 预览, 导出, 查 询, 今天, 本月, 上月, 今年, 全部.
    QToolButton *ToolButton1, *ToolButton2, *ToolButton14, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton4,
        *ToolButton11, *ToolButton6, *ToolButton12, *ToolButton13, *ToolButton17, *ToolButton18, *ToolButton19;
    QPushButton *FlatButton3, *FlatButton1, *FlatButton10;  // 查看所选盘点单, 盘点明细汇总表, 盘点明细记录查询
    QMenu* PopupMenu1;
    QAction *N2, *N1, *N3;  // 所选删除, 列表单据全部删除, 导出EXCEL

    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;
    QLabel* StatusPanels[2];

    void SpeedButton1Click();  // run the list from the filters
    void ToolButton3Click();   // 新增
    void FlatButton3Click();   // open the current sheet
    // Moves the current row by `step` (not past either end) and opens that
    // sheet; the saved sheet's window calls it for 上页 and 下页.
    void showNeighbour(int step);
    void ToolButton5Click();   // delete the current sheet
    void N1Click();            // delete every listed sheet
    void ToolButton14Click();  // 刷新
    void FlatButton1Click();   // 盘点明细汇总表
    void FlatButton10Click();  // 盘点明细记录查询
    void setDates(QDate from, QDate to);
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;
    void buildFilters();
    void buildCommands();
    void connectHandlers();
    void runReport(const char* title, const char* head, const char* tail, const char* filter);
    int currentRecord() const;
    QString currentValue(const char* field) const;
};
