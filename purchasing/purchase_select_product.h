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
#include <functional>

namespace shell {
struct AppContext;
}

namespace purchasing {

// What a purchase document hands the product chooser when it opens it: the
// chooser reads the document's barcode and appends lines through the
// document's own line calls, so that its line values and rules hold. A
// function a document lacks stays empty: the chooser then adds no line.
struct PurchasePickerCaller {
    // The document served: shown again when the chooser closes. Once it is
    // gone the chooser calls none of the functions below.
    QPointer<QWidget> window{};
    // The document's barcode entry as it stands (add mode Barcode).
    std::function<QString()> barcode{};
    // A line from a product row and a SKU row: the row it took, -1 for none.
    using LineCall = std::function<int(const QVariantMap& product, const QVariantMap& sku)>;
    LineCall addProductLine{};
    LineCall addOrCountSku{};  // the same, or one more on the line of that SKU
};

}  // namespace purchasing

// The product chooser of the purchase documents: the products of a search
// text and a category, the SKU rows of the current product, and the lines
// they become in the caller's line table (or one more unit on a listed
// line). Unlike the sales picker it does not look at stock; it shows one
// product's stock on a click. The barcode entry drives it without showing
// it.
//
// A caller sets its line table and what it hands over; the caller is shown
// again when the picker closes.
class TJinhuo_SelectProduct : public QWidget {
    Q_OBJECT
public:
    // What an add looks for: the current SKU row, every SKU row of the
    // product, or those carrying the caller's barcode.
    enum class AddMode { Product = 0, CurrentSku = 1, Barcode = 2 };

    explicit TJinhuo_SelectProduct(shell::AppContext& context, QWidget* parent = nullptr);

    ui::MemTable* targetTable() const { return table_; }
    void setTargetTable(ui::MemTable* table) { table_ = table; }
    void setCaller(purchasing::PurchasePickerCaller caller) { caller_ = std::move(caller); }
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
    void FlatButton7Click(bool exact = false);
    void SpeedButton1Click();  // 添加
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
    // The current product with `sku` handed to the caller's `add`.
    int callerAdds(const purchasing::PurchasePickerCaller::LineCall& add, const QVariantMap& sku);
    int appendLine(const QVariantMap& sku);
    void addOneMore(int row);
    QString callerBarcode() const;
    void closePicker();

    shell::AppContext& context_;
    QPointer<ui::MemTable> table_;
    purchasing::PurchasePickerCaller caller_;
    AddMode addMode_ = AddMode::Product;
    bool stopListAdd_ = false;  // closing ends a running list add
    QTimer skuDelay_;
};
