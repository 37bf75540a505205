#pragma once
#include "partners/settlement_form.h"
#include <QAction>

namespace shell {
struct AppContext;
}

// Supplier batch settlement, with the supplier's running account for the
// date range, where an operator with the right deletes a payment, and the
// supplier statement through a template of data/进货对账单格式/.
class TGongyingJZ : public partners::SettlementForm {
    Q_OBJECT
public:
    explicit TGongyingJZ(shell::AppContext& context, QWidget* parent = nullptr);

    ui::DataGrid* DBGridEh1;  // the payment records
    QMenu* RecordsMenu;
    QAction *DeleteAction, *ExportRecordsAction;

    void DeleteClick();   // 所选付款记录删除
    QString prepareStatementReport(report::Report& report, ui::GridModel& rows) override;

protected:
    void showAccountRecords() override;
    void closeAccountRecords() override;
    void openSelectedDocument() override;

private:
    void loadRecords();
};
