#pragma once
#include "partners/settlement_form.h"
#include <QAction>
#include <QTabWidget>

// Customer batch settlement, with the customer's account records for the
// date range: the running account, the payments, the sales and the returns,
// where an operator with the right corrects or deletes a payment, and the
// customer statement through a template of data/销售对账单格式/.
class TKehuJZ_Form : public partners::SettlementForm {
    Q_OBJECT
public:
    explicit TKehuJZ_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    ui::DataGrid *DBGridEh1, *DBGridEh2, *DBGridEh3, *DBGridEh4;
    QMenu* AccountMenu;  // of the running account
    QAction *CorrectAction, *DeleteAction, *ExportAccountAction;
    QMenu* PreviewMenu;  // of "预览对账单"
    QAction *PreviewAction, *OneRowAction, *PreviewExportAction;

    void RzPageControl1Change(int tab);
    void CorrectClick();   // 修改所选付款记录
    void DeleteClick();    // 所选付款记录删除
    void OneRowClick();    // 对账单切换模式(1单1行)
    QString prepareStatementReport(report::Report& report, ui::GridModel& rows) override;

protected:
    void showAccountRecords() override;
    void closeAccountRecords() override;
    void openSelectedDocument() override;

private:
    void buildAccountViews();
    ui::DataGrid* accountGrid(int tab) const;
    void loadAccount();
    bool selectedPayment(qint64& id, QString& number);
};
