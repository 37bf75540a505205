#pragma once
#include "documents/period.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form_registry.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// What the transfer list and the assembly list share: the date range and
// the filter panel, the period buttons (each empties the filters and runs
// the list), the grid with its row count, opening the current document in
// its view with the numbers listed for paging, and printing and exporting
// the grid. A list adds its filter boxes, its statement and its commands.
class StockDocumentList : public QWidget {
    Q_OBJECT
public:
    // `printTitle` heads the printed grid, `exportName` is the export's
    // proposed file name.
    StockDocumentList(const QString& className, const QString& title, const QString& printTitle,
                      const QString& exportName, QWidget* parent = nullptr);

    QFrame* Panel3;
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QPushButton* SpeedButton1;  // 开始查询
    QToolButton *ToolButton1, *ToolButton2, *ToolButton14, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton8,
        *ToolButton16, *ToolButton6, *ToolButton12, *ToolButton13, *ToolButton17, *ToolButton18, *ToolButton19;
    QLabel* StatusBar1;
    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;

    void SpeedButton1Click();  // run the list
    void setPeriod(documents::Period period);
    void ToolButton14Click();  // run the same statement again

protected:
    // A filter box of the panel, under its caption; Enter in it or choosing
    // one of its items runs the list. The period buttons empty it unless
    // `keptByPeriods`.
    QComboBox* addFilter(const char* name, const char* caption, bool keptByPeriods = false);
    QHBoxLayout* commandRow() const { return commands_; }
    // Opens the list statement on ADOQuery1. Throws db::DbError.
    virtual void openList() = 0;
    // Opens the current document in the view `viewClass` of class View,
    // handing over the listed numbers for its paging.
    template <class View>
    void openInView(const QString& viewClass) {
        if (currentRecord() < 0) return;
        auto* view = ui::FormRegistry::get<View>(viewClass);
        if (!view) return;
        view->DocumentNumbers = listedNumbers();
        view->openDocument(currentValue("单号"));
    }
    QStringList listedNumbers();  // every number the list holds, in its order (fetches them all)
    int currentRecord() const;  // -1 when the list is empty
    QString currentValue(const char* field) const;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    virtual void openCurrent() = 0;
    virtual void deleteCurrent() = 0;

private:
    QString printTitle_, exportName_;
    QGridLayout* filterGrid_;
    int filterRow_ = 2;
    std::vector<QComboBox*> filters_;  // emptied by the period buttons
    QHBoxLayout* commands_;
};
