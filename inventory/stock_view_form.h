#pragma once
#include "inventory/stock_view_logic.h"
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
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariantMap>
#include <QWidget>

namespace shell {
struct AppContext;
}

// 库存信息: the derived stock per warehouse and SKU (or per product when
// merged) for a date range, with the low and excess selections; from its
// current row the product file, the ledger of the SKU, the corrections and
// the purchase document. The reminders window drives it without showing
// it: showStock, selectProductRow, addToPurchaseDocument.
class TKuCunForm : public QWidget {
    Q_OBJECT
public:
    explicit TKuCunForm(shell::AppContext& context, QWidget* parent = nullptr);

    // Filters.
    QFrame* Panel6;
    QComboBox* RzComboBox1;      // warehouse
    QLineEdit* RzButtonEdit2;    // category
    QPushButton* CategoryButton; // shows or hides the tree
    QTreeWidget* TreeView1;
    QComboBox *RzComboBox3, *RzComboBox7, *RzComboBox2, *RzComboBox6, *RzComboBox8, *RzComboBox9,
        *RzComboBox10;  // 商品编号, 品名, 助记码, 规格, 备注, 品牌, 条码
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QCheckBox* ZeroKucunCheck;  // 小于1不显示
    QCheckBox* RzCheckBox1;     // 重叠库存
    QRadioButton *RadioButton1, *RadioButton2;  // low / excess stock mark, never shown
    QPushButton* RzBitBtn1;     // 开始查询

    // Commands.
    QToolButton *ToolButton1, *ToolButton2, *ToolButton14, *ToolButton7, *ToolButton16, *ToolButton13,
        *ToolButton5, *ToolButton6, *ToolButton9, *ToolButton10;
    QPushButton *FlatButton3, *FlatButton1, *FlatButton4, *FlatButton2, *FlatButton5, *FlatButton6,
        *FlatButton7;
    QMenu* PopupMenu1;
    QAction *N2, *N1, *N8, *N5, *N7, *N14;

    // The rows; the grid reads the rest of a long result as it is looked at.
    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;
    QLabel* StatusPanels[3];
    QTimer* HintTimer;

    // The rows of `filter` per SKU, as 开始查询 lists them with the boxes
    // set from it; the view's lists are read first, as on showing.
    void showStock(const inventory::StockViewFilter& filter);
    // Makes the listed row of the product `code` in `warehouse` the current
    // one, letter case aside; false when none is listed.
    bool selectProductRow(const QString& code, const QString& warehouse);
    // The current row's SKU as a line of the open purchase document.
    void addToPurchaseDocument();

    void FormShow();
    void RzBitBtn1Click();  // 开始查询
    void N2Click();         // 添加到进货单
    void FormClose();
    void ToolButton14Click();           // the same statement again
    void ToolButton7Click();            // print
    void ToolButton16Click();           // export
    void ToolButton13Click();           // filter panel, boxes emptied
    void setPeriod(QDate from, QDate to);  // 本月, 上月, 今年, 全部
    void setMark(QRadioButton* mark);   // 库存不足 / 库存过多 (nullptr clears)
    void FlatButton4Click();            // every warehouse and category
    void TreeView1Click();
    void FlatButton2Click();            // product file
    void FlatButton5Click();            // ledger of the SKU
    // Corrections (stock_view_form_corrections.cpp).
    void FlatButton6Click();  // all stock to the default warehouse
    void N8Click();           // one barcode for the product
    void N5Click();           // blank SKU for the product
    void N7Click();           // delete the product record

    // What an action on the current row says when there is none.
    static const QString kNoRow;
    // The current row by field; empty when the result holds no row.
    QVariantMap currentRow() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;
    void buildFilters();
    void buildGrid();
    void connectHandlers();
    void applyColumns();
    void emptyProductBoxes();
    void emptyAllBoxes();
    void showSums();
    void showStatus();
    // Refuses (true) an action on an empty or unopened result.
    bool noRow() const;
    inventory::StockViewFilter filter() const;
    void setFilter(const inventory::StockViewFilter& filter);
    inventory::StockViewMode mode() const;
    // Opens the shown filter and mode into the grid; `failure` tells a
    // statement that does not run.
    void load(const QString& failure);

    bool hintShown_ = false;
    // What the shown rows were run with: a refresh and the footer's sums
    // use the same.
    inventory::StockViewFilter shownFilter_;
    inventory::StockViewMode shownMode_;
};
