#pragma once
#include "shell/navigation_target.h"
#include "platform/ui/amount_box.h"
#include "partners/partner_entries.h"
#include "partners/settlement.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/mem_table.h"
#include "shell/data_ini.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace shell {
struct AppContext;
class ReservedNumber;
}

namespace partners {

// What the customer and the supplier settlement windows say and read
// differently.
struct SettlementTexts {
    const SettlementLedger* ledger;
    QDate rangeStart;             // the first date listed by default
    QString moneyPrefix;          // before the shown payment total
    QString missingPartner;       // the partner's row is gone
    QString nothingOwed;          // no document listed, balance 0
    QString zeroBalance;          // documents listed, balance 0
    QString questionTail;         // after the amount in the commit's question
    QString balloon;              // the hint when no partner is chosen
    QString remarkList;           // 属性设置表 类别 of the remark box
    QString templateFolder;       // under data/
    QString shell::DataIni::*templateFile;
    bool supplierSearch;          // an empty keyword lists the suppliers, else every other partner
    bool listMarker;              // a commit of one row allocates again only when the list was not touched
    int discountRight;
    QString discountRefusal;
    QString discountLog;
};

// The batch settlement window of one ledger: the partner, the payment and
// the working copy of the partner's unpaid documents, with the automatic and
// manual allocation and the commit. The windows of each ledger add their
// account records and statement print.
//
// Other windows open it on a partner through openForPartner.
class SettlementForm : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
public:
    SettlementForm(shell::AppContext& context, const SettlementTexts& texts, QWidget* parent = nullptr);

    // Opened from the main window: no partner yet.
    bool startBatchSettlement(const QString& caption, const QString& title) override;

    QLabel* Panel1;               // the title
    QLineEdit* Label12;           // partner name, also the search keyword
    QPushButton* Label12Button;   // its search button
    QLabel* Label15;              // partner code
    QLabel* Label7;               // balance
    QLineEdit* RzNumericEdit2;    // payment total
    QLabel* Label9;               // the hint while the payment total has the focus
    QComboBox* FlatComboBox6;     // account
    QComboBox* FlatDBEdit1;       // remark
    QDateEdit* RzDateTimeEdit3;   // payment date
    QLineEdit* RzEdit1;           // payment number (read-only)
    QDateEdit *cxDateEdit1, *cxDateEdit2;  // documents dated from, to
    QPushButton *FlatButton1, *AllocateButton, *CommitButton, *CancelButton, *FlatButton2, *FlatButton5;
    QComboBox* ComboBox1;         // statement template
    QLabel* StatusLabel;

    // The unpaid documents.
    ui::MemTable* MemTable1;
    QTableView* DBGridEh5;
    QLabel* PayFooter;            // the 本次支付 sum
    QMenu* ListMenu;
    QAction *ViewDocumentAction, *PayAllAction, *DiscountAction, *ExportListAction;

    // The partner search.
    QFrame* SearchKehu;
    ui::DataGrid* SearchGrid;

    // Where the account records go, beside the list.
    QStackedWidget* Views;

    // Shows the window on `partner`, whose unpaid documents it then lists.
    void openForPartner(const SettlementPartner& partner);

    void FormShow();
    void FormActivate();
    void FormClose();
    void searchPartner();          // button or Enter in the name box
    void choosePartner();          // a found row
    void FlatButton1Click();       // 查询未清款
    void allocateClick();          // 自动分摊
    void commitClick();            // 确  定
    void totalReturnPressed();     // Enter: allocate, then commit
    void totalDoubleClicked();     // the amount owed, allocated
    void rowDoubleClicked();       // toggle the current row
    void PayAllClick();            // 列表全部清款
    void DiscountClick();          // 更改所选单的优惠金额
    void ExportListClick();
    void FlatButton2Click();       // the account records or the list
    void PreviewClick();           // the statement in the preview
    // The statement as the preview shows it: empty when made, else what the
    // person is to be told.
    [[nodiscard]] virtual QString prepareStatementReport(report::Report& report, ui::GridModel& rows) = 0;
    // The deferred re-sum of 本次支付 into the payment total.
    void Timer1Timer();

    const SettlementTexts& texts() const { return texts_; }
    // The payment total the box shows.
    Units paymentTotal() const { return toUnits(paymentBox_->value()); }
    void setPaymentTotal(Units amount) { paymentBox_->setValue(fromUnits(amount)); }
    bool listTouched() const { return listTouched_; }

protected:
    shell::AppContext& context_;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The account records: shown instead of the list, and closed with the window.
    virtual void showAccountRecords() = 0;
    virtual void closeAccountRecords() = 0;
    virtual void openSelectedDocument() = 0;

    bool granted(int position) const;
    // The current row of the working copy; false when the list is empty.
    bool currentDocument(QString& number);
    void addLog(const QString& text) const;
    QString balanceText() const { return Label7->text(); }
    // The partner's balance as loaded; nothing when it could not be read.
    std::optional<Units> balance() const { return balance_; }
    bool accountRecordsShown() const { return Views->currentIndex() != 0; }

private:
    void buildLayout();
    void connectHandlers();
    void showPartner(const QString& title, const QString& code, const QString& name);
    void scheduleResum();
    void loadBalance();
    bool commit();
    void writeCommit(const std::vector<SettlementRow>& rows, Units amount);
    Units owed() const { return -balance_.value_or(0); }

    SettlementTexts texts_;
    shell::ReservedNumber* number_;
    ui::AmountBox* paymentBox_;
    std::optional<Units> balance_;  // what Label7 shows
    QTimer* resumTimer_;
    QTimer* balloonTimer_;
    db::Query search_;
    bool listTouched_ = false;
    bool partnerMissing_ = false;
    bool committing_ = false;     // the commit's own questions are up
    bool leftForDialog_ = false;  // the window lost the focus to one of its dialogs
};

}  // namespace partners
