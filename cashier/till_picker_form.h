#pragma once
#include "cashier/sale_list.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "products/picker_scan.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

// The till's product picker: the SKUs of the sale's warehouse with their
// derived stock, searched by a text or a category, the chosen one put into
// the sale (or one more unit on the line of the same SKU and cost). It
// writes only into the till's sale; the barcode box hands it what a scan
// found when the scan was not unique.
namespace cashier {

// What the till read at its start that the picker uses.
struct PickerSetup {
    QString connStr;
    bool hideZero = false;     // SysSetFlags position 4: stock below 1 hidden
    bool costByBatch = false;  // position 42: one row per cost
    // The display names of 单价, 品名, 规格, 备注, 颜色, 尺码, 条码 and 批次.
    QStringList captions;
    bool indicator = false;  // position 9: the grid's row indicator
};

class TSales_SelectPro : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget* CallerForm READ callerForm WRITE setCallerForm)
public:
    explicit TSales_SelectPro(QWidget* parent = nullptr);

    void setSetup(const PickerSetup& setup) { setup_ = setup; }
    // TargetTable: the sale whose lines the picker adds to.
    void setSale(SaleList* sale) { sale_ = sale; }
    // The warehouse the cashier window ships from, as its box shows it.
    void setWarehouse(const QString& warehouse) { warehouse_ = warehouse; }
    QWidget* callerForm() const { return caller_; }
    void setCallerForm(QWidget* form) { caller_ = form; }

    QComboBox* FlatComboBox4;  // 模糊查询
    QTreeWidget* TreeView1;
    ui::DataGrid* DBGrideh1;
    QPushButton *FlatButton7, *SpeedButton1, *FlatButton2, *FlatButton1;
    QLabel *StatusBar1, *StatusBar2;
    db::Query ADOQuery1;

    // The filters a scan in the cashier window looks up with: stock below
    // 1 hidden as set, and the category chosen while the picker is shown.
    products::PickerFilters filters() const;
    // Shows what a scan of `code` found (taken from `found`) for the person
    // to choose; the search box holds the code, as if it had been searched.
    void showFound(db::Query& found, const QString& code);
    // The category tree from 类别表, under "所有类别", once loaded.
    void loadCategories();
    bool categoriesLoaded() const { return TreeView1->topLevelItemCount() > 0; }

    void FlatButton7Click();   // 查询
    void SpeedButton1Click();  // 添加
    void FlatButton2Click();   // 列表添加
    void FlatButton1Click();   // 添加两条
    void TreeView1Click();
    void DBGrideh1Enter();     // Enter in the grid: add, then close
    void FormShow();
    void FormClose();

signals:
    // A line was inserted into the sale at `row` (not one more unit of a
    // line it had).
    void lineInserted(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResult();
    void add(products::Listed listed);
    void closePicker();

    PickerSetup setup_;
    QPointer<SaleList> sale_;
    QPointer<QWidget> caller_;
    QString warehouse_;
    bool stopListAdd_ = false;  // set by a close during 列表添加
};

}  // namespace cashier
