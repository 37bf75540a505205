#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_print.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariantMap>
#include <QWidget>
#include <optional>
#include <vector>

namespace shell {
struct AppContext;
}

namespace products {
struct ListStatement;
namespace batch {
struct Listed;
}
}  // namespace products
namespace ui {
class BusyProgress;
}

// The product file: the list of 商品表 with its searches, the view of one
// product in the product window, deletes, the new-product window, printing
// and export, and the regeneration of search codes and sale prices.
// Other windows use it without showing it to open the product window on
// one product.
class TJiaGeForm : public QWidget {
    Q_OBJECT
public:
    explicit TJiaGeForm(shell::AppContext& context, QWidget* parent = nullptr);

    db::Query ADOQuery1;  // the list
    ui::DataGrid* DBGrideh1;
    QLabel* StatusPanels[3];

    // Toolbar.
    QToolButton *ToolButton1, *ToolButton2, *ToolButton14, *ToolButton3, *ToolButton5;
    QToolButton *ToolButton7, *ToolButton8, *ToolButton16, *ToolButton6, *ToolButton10;
    // Title bar.
    QPushButton *FlatButton9, *FlatButton2, *FlatButton4, *MoreButton;
    QMenu* PopupMenu1;
    QAction *N4, *N12, *N1, *N2;

    // Search panel.
    QWidget* Panel6;
    QLineEdit* RzButtonEdit2;  // category; its button shows the tree
    QComboBox *RzComboBox2, *RzComboBox7, *RzComboBox6, *RzComboBox1;
    QComboBox *RzComboBox8, *RzComboBox9, *RzComboBox10;
    QPushButton* RzBitBtn1;
    QTreeWidget* TreeView1;

    // Bottom bar: the batch command box and its button.
    QComboBox* FlatComboBox8;
    QPushButton* FlatButton1;
    void FlatButton1Click();

    void FormShow();
    void FormClose();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton14Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ToolButton16Click();
    void ToolButton6Click();
    void ToolButton10Click();
    void RzBitBtn1Click();
    void TreeView1Click();
    void N4Click();
    void N12Click();
    void FlatButton9Click();
    void FlatButton4Click();
    void N1Click();
    void N2Click();

    // The view action: shows the product window filled from the current row.
    void FlatButton2Click();
    void viewCurrentProduct();
    // Lists exactly the product of `code` and opens it in the product window:
    // how the stock view shows "this product". Unlike the search box, which
    // finds every code containing the text, this matches the whole code, so
    // a caller asking for "01" never gets "1010".
    void viewProductByCode(const QString& code);
    // A document's "show this product": the window reads from `connStr`, its
    // filters are cleared, the code box searches for `code` and the product
    // window opens on the current row.
    void showProductSearched(const QString& connStr, const QString& code);

    // The list as a data set walks it, in the order shown: at the beginning
    // after a load or a move before the first row; at the end only after a
    // move past the last row was tried.
    bool listAtBegin() const { return bof_; }
    bool listAtEnd() const { return eof_; }
    void moveListPrior();
    void moveListNext();
    // The codes of the listed rows, in the order shown.
    QStringList listedProductCodes() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildTitleBar();
    QWidget* buildSearchPanel();
    void buildPopupMenu();
    QWidget* buildBatchBar();
    struct BatchPlan;
    std::optional<BatchPlan> batchPlan(const QString& command);
    std::vector<products::batch::Listed> listedForBatch();
    void showBatchProgress(int done, int total);
    // Opens the list on `statement` and shows it; a database error is shown
    // and leaves the list closed. False on error.
    bool showList(const products::ListStatement& statement);
    void loadGrid();
    int shownRows() const;
    void showCount();
    int currentRecord() const;
    QString currentCode() const;
    QVariantMap currentRow() const;
    void moveTo(int shownRow);
    void focusGridWhenShown();
    void fillTree();
    void fillLists();
    void applyCaptions();
    void openChart(bool purchase);

    ui::GridPrintOptions printOptions_;  // kept for printing once previewed
    bool bof_ = true;
    bool eof_ = true;
    bool moving_ = false;
    bool fillQueued_ = false;  // the fill after showing is on its way
    ui::BusyProgress* batchProgress_ = nullptr;  // of the batch command under way
    shell::AppContext& context_;
};
