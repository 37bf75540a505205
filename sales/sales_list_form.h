#pragma once
#include "documents/document_list_form.h"

namespace shell {
struct AppContext;
}

// The list of saved sales documents: filtered by date range, warehouse,
// salesman, customer, texts, number, posted and cleared state, with period
// and all-time totals; documents are opened, posted, deleted, printed and
// exported from here, and their status flags changed and the sales tables
// repaired from its menu. The main window opens its unpaid view.
class TSales_Manger : public documents::DocumentListForm {
    Q_OBJECT
public:
    explicit TSales_Manger(shell::AppContext& context, QWidget* parent = nullptr);

    QAction* N5;  // 查看销售单不显示均价进价
    QAction *ExportItem, *PreviewItem;
    QAction *N12, *N13, *N11, *N3, *N19, *N8, *N9, *N7, *x1, *N16, *N18, *N20;

    // Whether the saved document's window is to leave out average costs (N5).
    bool hidesAverageCosts() const { return N5->isChecked(); }
    // The sales list's unpaid view shows posted documents only.
    bool showUnpaidDocuments() override {
        YouxiaoCheck->setChecked(true);
        return documents::DocumentListForm::showUnpaidDocuments();
    }
    void FlatButton2Click() override;   // post the current document
    void ToolButton5Click() override;   // delete the current document
    void FlatButton10Click() override;  // batch settlement of the current customer
    void FlatButton5Click() override;   // every customer's balance
    void ToolButton3Click() override;   // a new document
    void N12Click();  // the current document cleared, paid its total
    void N13Click();  // the current document not cleared, nothing paid
    void N11Click();  // every listed document cleared, paid its total
    void N3Click();   // every listed document not cleared, paid amounts kept
    void N19Click();  // the current document unposted, its payments removed
    void N8Click();   // the current document reconciled
    void N9Click();   // the current document not reconciled
    void N7Click();   // every listed document reconciled
    void x1Click();   // the lines' warehouses from their headers
    void N16Click();  // every listed document's lines special-price, earning no points
    void N18Click();  // every listed document's lines earning points
    void N20Click();  // orphan lines get headers, customer codes "0" repaired

protected:
    void openList(db::Query& q, const documents::DocumentListFilter& filter) override;
    void searchPartners(db::Query& q, const QString& keyword) override;
    QStringList listFields() const override;
    void prepareShow() override;

private:
    // A change of every listed document: right 23, the question, one
    // transaction, the logs, the closing message and the list read again.
    struct ListChange {
        QString refusal = {}, question = {}, sql = {}, what = {}, rowLog = {}, closingLog = {};
        std::function<void(QVariantHash& values, int record)> values = {};
    };
    void runOnList(const ListChange& change);
    void buildStatusMenu();
    void setCurrentCleared(bool cleared);
    void setCurrentReconciled(bool reconciled);
};
