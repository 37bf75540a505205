#pragma once
#include "documents/document_list_form.h"

// The list of saved purchase documents: filtered by date range, warehouse,
// purchaser, supplier, texts, number, posted and cleared state, with period
// and all-time totals; documents are opened, posted, deleted, marked
// cleared, printed and exported from here, and the purchase tables
// repaired from its menu. The main window opens its unpaid view; the
// supplier settlement hands one number to showDocument.
class TJinHuoManger : public documents::DocumentListForm {
    Q_OBJECT
public:
    explicit TJinHuoManger(shell::AppContext& context, QWidget* parent = nullptr);

    QToolButton *ToolButton8, *ToolButton9;  // 预览, 导出
    QAction *N7, *N8, *N9, *N11, *N13, *N14, *N3;

    // Opens the saved document of exactly this number through the list,
    // without showing the list: a number that is part of another never
    // opens that other one.
    void showDocument(const QString& number);

    void FlatButton2Click() override;   // post the current document
    void ToolButton5Click() override;   // delete the current document
    void FlatButton10Click() override;  // batch settlement of the current supplier
    void FlatButton5Click() override;   // every supplier's balance
    void ToolButton3Click() override;   // a new document
    void N7Click();   // the current document cleared
    void N8Click();   // the current document not cleared
    void N9Click();   // every listed document cleared
    void N11Click();  // every listed document not cleared
    void N13Click();  // the lines' warehouses from their headers
    void N14Click();  // one supplier code for the current supplier's name
    // The payments behind a paid total in the result window: the period's
    // (true) or all.
    void showPayments(bool period);

protected:
    void openList(db::Query& q, const documents::DocumentListFilter& filter) override;
    void searchPartners(db::Query& q, const QString& keyword) override;
    void prepareShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setListCleared(bool cleared);
};
