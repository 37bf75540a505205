#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/mem_table.h"
#include "products/picker_caller.h"
#include "products/picker_scan.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The stock-aware product picker shared by the sales, stocktake, transfer
// and assembly documents: one warehouse's SKUs with their derived stock,
// filtered by a search text or a category; the chosen row becomes a line of
// the calling document (or one more unit on the line of the same SKU), or
// fills a product slot of the assembly document.
//
// A caller sets the kind, its line table and what it hands over
// (products::PickerCaller) before each use. The picker reads the warehouse,
// and for a new sales document its price level and discount, through what
// was handed over, and writes into the caller's line table or, for a product
// slot, through the handed function. A caller may choose how the next
// query reads the search box FlatComboBox4 and the hidden boxes
// (setSearchMode) and set it back to the like-search afterwards.
class TSales_SelectPro : public QWidget {
    Q_OBJECT
public:
    explicit TSales_SelectPro(shell::AppContext& context, QWidget* parent = nullptr);

    // Setting the kind starts a new use: the previous result is dropped.
    QString callerKind() const { return kind_; }
    void setCallerKind(const QString& kind);
    ui::MemTable* targetTable() const { return table_; }
    void setTargetTable(ui::MemTable* table) { table_ = table; }
    void setCaller(products::PickerCaller caller) { caller_ = std::move(caller); }
    // The document `window` is the one served now.
    bool serves(const QWidget* window) const { return window && caller_.window == window; }

    QComboBox* FlatComboBox4;  // the search text
    QLineEdit *RzEdit1, *RzEdit2, *RzEdit5, *RzEdit6;  // hidden: barcode, batch, colour, size
    QTreeWidget* TreeView1;
    QSplitter* Splitter1;
    ui::DataGrid* DBGrideh1;
    QPushButton *SpeedButton1, *FlatButton2, *FlatButton1, *FlatButton7;
    QCheckBox* ZeroShowCheck;
    QLabel *StatusBar1, *StatusBar2;
    // The result; callers read its record count and current row.
    db::Query ADOQuery1;

    // What the picker, as it stands, narrows a search for `kind` to; a
    // document's scan looks up with the same filters (products/picker_scan.h):
    // 小于1不显示 where it applies to the kind, and the chosen category
    // (empty: every one).
    products::PickerFilters scanFilters(const QString& kind) const;
    bool hidesZeroStockFor(const QString& kind) const;
    QString chosenCategory() const;
    // A code a document looked up by itself becomes the search text, as
    // though searched here: the picker's next search for any document
    // starts from it.
    void rememberScan(const QString& code);
    // Shows what a document's lookup found, for the person to choose a row
    // into `lines`.
    void showFound(const QString& kind, ui::MemTable* lines, products::PickerCaller caller, db::Query found);
    // Searches for `code` as typed into the search box, in plain mode, and
    // returns how many rows were found.
    int searchTyped(const QString& code);
    // Shows the result for the person to choose, the grid focused when it
    // has rows.
    void showForChoice();
    // Adds the current row as 添加 does.
    void addCurrentRow();
    void setSearchMode(products::SearchMode mode) { searchMode_ = mode; }

    void FlatButton7Click();   // 查询
    // Lists the products of the filters anew, for the caller's warehouse.
    void listProducts();
    void SpeedButton1Click();  // 添加
    void FlatButton2Click();   // 列表添加
    void FlatButton1Click();   // 添加两条
    void TreeView1Click();
    void ZeroShowCheckClick();
    void DBGrideh1DblClick();
    void DBGrideh1Enter();  // Enter in the grid: add, then close
    void N1Click();         // 导出到EXCEL
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const products::CallerKind* requireKind() const;
    // What the caller's function `read` gives; empty once the caller is gone.
    QString fromCaller(const std::function<QString()>& read) const;
    void showResult();
    void cursorMoved();
    void addtoadolist();
    void addToHeader(const QVariantMap& row);
    void addToLines(const products::CallerKind& kind, const QVariantMap& row);
    products::PickerFilters filtersFor(const products::CallerKind& kind) const;
    void closePicker();

    QString kind_;
    QPointer<ui::MemTable> table_;
    products::PickerCaller caller_;
    bool listAdding_ = false;  // 列表添加 runs
    products::SearchMode searchMode_ = products::SearchMode::Like;
    // 添加两条's second add runs: it appends a line of its own even where
    // the SKU has one.
    bool secondOfTwo_ = false;
    QTimer addDelay_;
    shell::AppContext& context_;
};
