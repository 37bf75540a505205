#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "documents/document_list_logic.h"
#include "platform/ui/entry_point.h"
#include "shell/app_context.h"
#include "shell/navigation_target.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <span>

namespace documents {

// One designed column of a document list: field, title, footer sum, shown.
struct ListColumn {
    const char* field;
    const char* title;
    bool sum;
    bool shown;
};

// What tells the sales list and the purchase list apart.
struct DocumentListSetup {
    const char* objectName;
    const char* caption;
    const char* layoutSection;  // of data/dbgirdset.ini
    const char* showLog;        // the log line of each showing
    const char* warehouseLabel;
    const char* staffLabel;
    const char* partnerLabel;
    const char* openCaption, *settleCaption, *balancesCaption, *addPartnerCaption;
    const char* noun;           // 销售 / 进货, in the totals' captions
    const char* paidNoun;       // 收款 / 付款
    const char* discountNoun;   // 优惠总额 / 优惠金额
    const char* statusNote, *statusHint;
    // Opens a saved document of the list's kind with the listed numbers.
    const ui::EntryPoint<void(const QString& number, const QStringList& listed)>* openDocument;
    const char* printTitle;
    const char* exportName;
    std::span<const ListColumn> columns;
    shell::DocumentTables tables;
    const char* openingCondition;  // which partners' opening balances count
    bool allKeepsFilters;  // "全部" keeps the partner keyword and the cleared state
    int largeCount;        // above this many posted documents a year-end close is advised; 0: never
};

// The list of saved documents of one kind: filtered by date range,
// warehouse, staff, partner, texts, number, posted and cleared state, with
// period and all-time totals; documents are opened, posted, deleted, printed
// and exported from here, each through the saved-document window its setup
// names. The main window opens the unpaid view (showUnpaidDocuments).
class DocumentListForm : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
public:
    DocumentListForm(shell::AppContext& context, const DocumentListSetup& setup, QWidget* parent);

    // Filters.
    QFrame* Panel3;
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox *RzComboBox1, *RzComboBox2;  // warehouse, staff
    QLineEdit* RzButtonEdit2;              // partner; Enter searches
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

    // The list. ADOQuery1 holds the rows the grid shows, in the same order.
    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;

    // Totals panel.
    QFrame* RzPanel3;
    QLabel *PeriodCount, *PeriodPaid, *PeriodAmount, *PeriodReturns, *PeriodDiscount;
    QLabel *AllCount, *AllPaid, *AllAmount, *AllReturns, *AllDiscount, *AllOpening;
    QPushButton* RzBitBtn1;  // 刷新这里的数据
    QLabel* StatusPanels[2];

    // Partner search panel.
    QFrame* SearchKehu;
    ui::DataGrid* DBGridEh2;
    QPushButton *AddCustomerButton, *SearchRefreshButton, *SearchAllButton, *SearchCloseButton;
    db::Query ADOQuery2;

    // What other windows call.
    void SpeedButton1Click();  // run the list query from the filters
    void FlatButton1Click();   // open the current document

    void FormShow();
    void FormClose();
    void RzBitBtn1Click();     // the totals again
    void ToolButton14Click();  // run the query again
    void ToolButton7Click();   // print the list
    void setDates(QDate from, QDate to);  // the date buttons
    bool showUnpaidDocuments() override;
    void RzButtonEdit2ButtonClick();  // partner search
    void DBGridEh2DblClick();         // take the found partner
    void closeSearch();

    virtual void FlatButton2Click() = 0;   // post the current document
    virtual void ToolButton5Click() = 0;   // delete the current document
    virtual void FlatButton10Click() = 0;  // batch settlement of the current partner
    virtual void FlatButton5Click() = 0;   // every partner's balance
    virtual void ToolButton3Click() = 0;   // a new document

protected:
    // Opens `q` on the list's rows. Throws db::DbError.
    virtual void openList(db::Query& q, const documents::DocumentListFilter& filter) = 0;
    // Opens `q` on the partners the keyword finds. Throws db::DbError.
    virtual void searchPartners(db::Query& q, const QString& keyword) = 0;
    // The fields the grid may show; every designed column by default.
    virtual QStringList listFields() const;
    // What a showing does before the list is read for this month.
    virtual void prepareShow() {}
    // The rows of the list filtered so the number must match whole.
    void setExactNumber(bool exact) { exactNumber_ = exact; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool right(int position) const;
    // The current row's record, -1 when the list is empty.
    int currentRecord() const;
    QString currentValue(const char* field) const;
    QToolButton* addToolButton(const char* name, const char* caption);
    // The numbers of every listed document, in list order.
    QStringList listedNumbers() const;
    // Runs `sql` once for every listed document (its number bound as :n,
    // and what `values` adds for the row), in one transaction, with the
    // progress in the status bar; then `rowLog` + number is logged for each
    // (nothing for an empty rowLog). False after a failure, which is shown
    // as "<what>失败" and changed nothing.
    // "<what>失败，数据没有改变。" for a change that left the data as it was.
    static void changeFailed(const QString& what, const QString& detail);
    bool updateListed(const QString& sql, const QString& what, const QString& rowLog,
                      const std::function<void(QVariantHash& values, int record)>& values = {});

    shell::AppContext& context_;
    const DocumentListSetup& setup_;

private:
    void buildFilters();
    void buildGrid();
    void buildTotals();
    void buildSearchPanel();
    void connectHandlers();
    documents::DocumentListFilter filter() const;

    QHBoxLayout* toolbar_;
    bool exactNumber_ = false;
};

}  // namespace documents
