#pragma once
#include "documents/barcode_entry.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/mem_table.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace shell {
struct AppContext;
struct Numbering;
class ReservedNumber;
}
namespace db {
class Query;
}
namespace documents {
struct ScannedLine;
}
namespace products {
struct PickerCaller;
}
namespace inventory {
class StocktakeLineRules;
struct StocktakeHeader;
}

// The new stocktaking sheet: one count of one warehouse. Each line holds a
// SKU of that warehouse with the stock the picker showed when it was added
// (库存数, kept as it was), the count and their difference. Lines come from
// the stock-aware picker, the barcode box and a data collector's file. The
// sheet is saved posted (the stock of each counted SKU becomes the count)
// or as a draft, which a later sheet can read back.
//
// Showing reserves a number; a save fills it and reserves the next.
class TPandian_add : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TPandian_add(shell::AppContext& context, QWidget* parent = nullptr);

    // A document with lines that is not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1->holdsLines(); }

    // Header.
    QLineEdit* RzEdit1;          // number (read-only)
    QDateEdit* RzDateTimeEdit1;  // date
    QComboBox *FlatComboBox2, *FlatComboBox3, *FlatComboBox1, *FlatComboBox4, *FlatComboBox5;  // warehouse, kind, counter, summary, method
    QLineEdit *DBNumberEditEh1, *RzNumericEdit2, *DBNumberEditEh2, *RzNumericEdit1;  // gain qty, loss qty, gain, loss
    QLineEdit* RzButtonEdit2;    // barcode entry
    QComboBox* ComboBox1;        // print template
    QProgressBar* ProgressBar1;  // a long save's progress

    // Toolbar: 清空, 添加, 删除, 打印, 预览, 导入文本, 读取草稿.
    QToolButton *ToolButton2, *ToolButton6, *ToolButton8, *ToolButton3, *ToolButton1, *ToolButton9, *ToolButton5;
    QPushButton *SpeedButton1, *FlatButton1, *RzBitBtn1, *RzBitBtn2;  // 确定保存, 保存草稿, 取消, 盘点数等于库存数
    QAction *N01, *N1;  // 列表盘点数全部改为第一行的值, 导出列表到EXCEL

    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;

    // Whether the barcode box's next entry is a quantity, and of which line.
    documents::BarcodeEntry barcodeEntry;

    void ToolButton2Click();  // 清空
    void ToolButton6Click();  // 添加
    void ToolButton8Click();              // 删除
    void ToolButton3Click();              // 打印
    void ToolButton1Click();              // 预览
    void ToolButton9Click();              // 导入文本
    void ToolButton5Click();              // 读取草稿
    void SpeedButton1Click();             // 确定保存
    void FlatButton1Click();              // 保存草稿
    void RzBitBtn1Click();                // 取消
    void RzBitBtn2Click();                // 盘点数等于库存数
    void N01Click();
    void N1Click();
    void RzButtonEdit2ButtonClick();      // barcode entry
    void FlatComboBox2Select();           // a warehouse chosen from the list

    // Imports the data collector's file at `path` (the import's work once the
    // file is chosen).
    void importFile(const QString& path);

    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;
    shell::ReservedNumber* number_;
    void buildHeader();
    void buildLines();
    void connectHandlers();
    void save(bool draft);
    inventory::StocktakeHeader header(bool draft) const;
    shell::Numbering numbering() const;
    documents::ScannedLine scan(const QString& code);
    documents::ScannedLine listAddFound(db::Query& found);
    // What the stock-aware picker reads of this sheet.
    products::PickerCaller pickerCaller();
    void setCount(int row, double count);
    void printSheet(bool preview);

    inventory::StocktakeLineRules* rules_;
    // A data collector's file is being read: its codes are counted, never
    // offered in the picker, and the lines they add start at a count of 0.
    bool importing_ = false;
};
