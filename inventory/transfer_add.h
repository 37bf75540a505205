#pragma once
#include "documents/barcode_entry.h"
#include "documents/terminal_file.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/mem_table.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace shell {
struct AppContext;
class ReservedNumber;
}

namespace inventory {
struct TransferHeader;
}
namespace products {
struct PickerCaller;
}

// The new transfer: goods of the source warehouse moved to the target.
// Showing reserves a number; the save fills it. Lines come from the
// stock-aware picker (kind "调拨单", listing the source's stock), the
// barcode box and a data collector's file.
class TDiaobo_ADD : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TDiaobo_ADD(shell::AppContext& context, QWidget* parent = nullptr);

    // A document with lines that is not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1->holdsLines(); }

    QLineEdit* RzEdit1;          // number, open to typing
    QDateEdit* RzDateTimeEdit1;
    QComboBox* FlatComboBox1;    // target warehouse
    QComboBox* FlatComboBox3;    // source warehouse
    QLineEdit* FlatDBEdit3;      // operator
    QLineEdit* RzButtonEdit2;    // barcode entry
    QComboBox *FlatComboBox4, *FlatComboBox2, *edit1;  // reason, handler, note
    QCheckBox* RzCheckBox1;      // posted
    QComboBox* ComboBox1;        // print template
    QToolButton *ToolButton2, *ToolButton6, *ToolButton8, *ToolButton3, *ToolButton5, *ToolButton9, *ToolButton1;
    QPushButton *SpeedButton1, *FlatButton1;
    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;
    QAction *N5, *N1;  // the grid's menu: 删除所选行, 导出列表到EXCEL
    QLabel* FooterLabel;

    // Whether the barcode box's next entry is a quantity, and of which line.
    documents::BarcodeEntry barcodeEntry;

    void ToolButton2Click();  // 清空
    void ToolButton6Click();   // 添加
    void ToolButton8Click();   // 删除
    void ToolButton1Click();   // 全部调拨
    void ToolButton9Click();   // 导入文本
    void importFile(const QString& path);
    void printDocument(bool preview);
    void RzButtonEdit2ButtonClick();  // barcode entry
    void SpeedButton1Click();  // save
    void FlatButton1Click();   // cancel
    void RzEdit1Exit();
    void sourceChosen();
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;
    void buildControls();
    void refreshFooter();
    inventory::TransferHeader documentHeader() const;  // as the boxes show it
    documents::ScannedLine scan(const QString& code, bool showPicker);
    // What the stock-aware picker reads of this transfer: the source.
    products::PickerCaller pickerCaller();

    shell::ReservedNumber* number_;
};
