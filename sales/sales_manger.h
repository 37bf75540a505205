#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace sales {
struct SalesListFilter;
}

// The list of saved sales documents: filtered by date range, warehouse,
// salesman, customer, texts, number, posted and cleared state, with period
// and all-time totals; documents are opened, posted, deleted, printed and
// exported from here. Other windows set the filter controls (by these
// names) and press SpeedButton1.
class TSales_Manger : public QWidget {
    Q_OBJECT
public:
    explicit TSales_Manger(QWidget* parent = nullptr);

    // Filters.
    QFrame* Panel3;
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox *RzComboBox1, *RzComboBox2;  // warehouse, salesman
    QLineEdit* RzButtonEdit2;              // customer; Enter searches
    QPushButton* CustomerButton;           // its search button
    QComboBox *RzComboBox3, *RzComboBox4, *RzComboBox5;  // note, summary, number
    QComboBox* RzComboBox6;                // cleared state
    QCheckBox* YouxiaoCheck;
    QPushButton* SpeedButton1;             // 开始查询

    // Commands.
    QPushButton *FlatButton1, *FlatButton2, *FlatButton10, *FlatButton5;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton14, *ToolButton3, *ToolButton5, *ToolButton7,
        *ToolButton6, *ToolButton12, *ToolButton13, *ToolButton17, *ToolButton18, *ToolButton19;
    QMenu* PopupMenu1;
    QAction* N5;  // 查看销售单不显示均价进价, read by the saved document's window
    QAction *ExportItem, *PreviewItem;

    // The list. ADOQuery1 holds the rows the grid shows, in the same order.
    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;

    // Totals panel.
    QFrame* RzPanel3;
    QLabel *PeriodCount, *PeriodReceived, *PeriodSales, *PeriodReturns, *PeriodDiscount;
    QLabel *AllCount, *AllReceived, *AllSales, *AllReturns, *AllDiscount, *AllOpening;
    QPushButton* RzBitBtn1;  // 刷新这里的数据
    QLabel* StatusPanels[2];

    // Customer search panel.
    QFrame* SearchKehu;
    ui::DataGrid* DBGridEh2;
    QPushButton *AddCustomerButton, *SearchRefreshButton, *SearchAllButton, *SearchCloseButton;
    db::Query ADOQuery2;

    // What other windows call.
    Q_INVOKABLE void SpeedButton1Click();  // run the list query from the filters
    Q_INVOKABLE void FlatButton1Click();   // open the current document

    void FormShow();
    void FormClose();
    void RzBitBtn1Click();     // the totals again
    void FlatButton2Click();   // post the current document
    void ToolButton5Click();   // delete the current document
    void FlatButton10Click();  // batch settlement of the current customer
    void FlatButton5Click();   // every customer's balance
    void ToolButton3Click();   // a new document
    void ToolButton14Click();  // run the query again
    void ToolButton7Click();   // print the list
    void setDates(QDate from, QDate to);  // the date buttons
    void RzButtonEdit2ButtonClick();  // customer search
    void DBGridEh2DblClick();         // take the found customer
    void closeSearch();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilters();
    void buildGrid();
    void buildTotals();
    void buildSearchPanel();
    void connectHandlers();
    sales::SalesListFilter filter() const;
    bool right(int position) const;
    // The current row's record, -1 when the list is empty.
    int currentRecord() const;
    QString currentValue(const char* field) const;
};
