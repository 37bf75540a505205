#pragma once
#include "documents/terminal_file.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/mem_table.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The product chooser of the purchase documents: the products of a search
// text and a category, the SKU rows of the current product, and the lines
// they become in the caller's line table (or one more unit on a listed
// line). Unlike the sales picker it does not look at stock; it shows one
// product's stock on a click. The barcode entry drives it without showing
// it.
//
// A caller sets TargetTable and CallerForm; the caller is shown again when
// the picker closes. In add mode 2 the barcode is the text of the caller's
// barcode box RzButtonEdit2.
class TJinhuo_SelectProduct : public QWidget {
    Q_OBJECT
    Q_PROPERTY(ui::MemTable* TargetTable READ targetTable WRITE setTargetTable)
    Q_PROPERTY(QWidget* CallerForm READ callerForm WRITE setCallerForm)
public:
    // What an add looks for: the current SKU row, every SKU row of the
    // product, or those carrying the caller's barcode.
    enum class AddMode { Product = 0, CurrentSku = 1, Barcode = 2 };

    explicit TJinhuo_SelectProduct(shell::AppContext& context, QWidget* parent = nullptr);

    ui::MemTable* targetTable() const { return table_; }
    void setTargetTable(ui::MemTable* table) { table_ = table; }
    QWidget* callerForm() const { return caller_; }
    void setCallerForm(QWidget* form) { caller_ = form; }
    // Holds for the next add only; every add leaves it at Product.
    void setAddMode(AddMode mode) { addMode_ = mode; }

    QPushButton *SpeedButton1, *FlatButton2, *FlatButton1, *FlatButton7;  // 添加, 列表添加, 重复添加, 查询
    QComboBox* FlatComboBox4;  // the search text
    QTreeWidget* TreeView1;
    QSplitter* Splitter1;
    ui::DataGrid* DBGridEh1;   // products
    ui::DataGrid* DBGridEh2;   // SKU rows of the current product
    QLabel *StatusBar1, *StatusBar2, *StatusBar3;
    db::Query ADOQuery1;  // products
    db::Query ADOQuery2;  // SKU rows

    // 查询; `exact` takes the search text as one whole product code.
    Q_INVOKABLE void FlatButton7Click(bool exact = false);
    Q_INVOKABLE void SpeedButton1Click();  // 添加
    void FlatButton2Click();   // 列表添加
    void FlatButton1Click();   // 重复添加
    void loadkucun();          // the SKU rows of the current product
    void TreeView1Click();
    void DBGridEh1DblClick();
    void DBGridEh1Enter();     // add, then close
    void DBGridEh2DblClick();  // this SKU only
    void FormShow();
    void FormClose();

    // Adds the current product by the add mode, as 添加 does, and says which
    // line it touched (none when nothing was added).
    documents::ScannedLine add();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProducts();
    void productMoved();
    void showStock();
    int appendLine(const QVariantMap& sku);
    void addOneMore(int row);
    QString callerBarcode() const;
    void closePicker();

    shell::AppContext& context_;
    QPointer<ui::MemTable> table_;
    QPointer<QWidget> caller_;
    AddMode addMode_ = AddMode::Product;
    bool stopListAdd_ = false;  // closing ends a running list add
    QTimer skuDelay_;
};
