#pragma once
#include "documents/barcode_entry.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/mem_table.h"
#include "products/purchase_lines_entry.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <optional>
#include <span>

namespace ui {
class AmountBox;
}
namespace shell {
struct AppContext;
struct Numbering;
class ReservedNumber;
}
namespace purchasing {
class PurchaseLineRules;
struct PurchaseSettings;
struct PurchasePrintHeader;
}

// The new purchase document: a purchase from a supplier, or a return to it
// (negative quantities), entered before it is saved. Showing reserves a
// number; the save fills it.
//
// How lines come in. Every way ends in a post of MemTableEh1, and the line
// rules run on every post, whoever writes:
// - appendLine(fields): appends one line with the given line fields (by
//   their names in the line table: 商品编号, pinming, shuliang, jinjia …)
//   and posts it. False (nothing appended, the reason in the debug log)
//   when a value does not fit its field or the rules refuse the line.
// - appendHandedLines(warehouse, lines): the lines other subsystems' windows
//   hand over through products::appendPurchaseLines, each through appendLine.
// - addProductLine(product, sku): appends one line from a row of 商品表
//   (its column names: 商品编号, 品名, 规格, 单位, 单价, 进价, …) and a row of
//   颜色尺码表 (颜色, 尺码, 条码, 批次; empty for a product without SKU rows),
//   quantity 1. Returns the line's row, or -1 when it was not appended.
// - addOrCountSku(product, sku): the same, except that a line already
//   holding that product and SKU (code, colour, size, barcode and batch
//   alike) gets one more instead. Returns the row it appended or counted,
//   so that a following quantity entry can go to exactly that line.
namespace purchasing {
// A saved purchase document handed over to be saved anew under the new
// document's number: the header boxes as they stand, the paid amount as
// handed (a return's is a refund, negative), and its lines as line fields.
struct HandedPurchase {
    QString account, purchaser, note, summary, warehouse, supplierName;
    double freight = 0;
    double paid = 0;
    QVariantList lines;
};
}  // namespace purchasing

class TJinHuoDan : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TJinHuoDan(shell::AppContext& context, QWidget* parent = nullptr);

    // A document with lines that is not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1->holdsLines(); }

    // Header.
    QLineEdit* RzEdit1;            // number
    QDateEdit* RzDateTimeEdit1;    // date
    QLineEdit* FlatComboBox1;      // supplier name; Enter searches
    QPushButton* SupplierButton;   // its search button
    QLineEdit* FlatComboBox3;      // supplier code (hidden)
    QLineEdit *FlatDBEdit1, *FlatDBEdit2, *FlatDBEdit3;  // address, phone, contact
    QLabel* Label21;               // supplier balance
    QComboBox *FlatComboBox2, *FlatComboBox5, *FlatComboBox6, *FlatComboBox4, *edit1;  // warehouse, purchaser, account, note, summary
    QLabel* FujiaLabel;            // the note's caption
    QLineEdit* DBNumberEditEh2;    // freight
    QLineEdit* RzNumericEdit2;     // discount amount
    QLineEdit* DBNumberEditEh1;    // paid
    QLineEdit* RzNumericEdit1;     // total
    QCheckBox* RzCheckBox1;        // posted
    QLineEdit* RzButtonEdit2;      // barcode entry
    QComboBox* ComboBox1;          // print template
    QLabel* HintLabel;             // the hint of the box with the focus
    QPushButton *SpeedButton1, *FlatButton1;  // save, cancel

    // Toolbar: 新建商品, 清空, 添加, 删除, 打印, 预览, 导入文本, 所选退货.
    QToolButton *ToolButton6, *ToolButton2, *ToolButton9, *ToolButton8, *ToolButton3, *ToolButton4,
        *ToolButton7, *ToolButton10;

    // Lines.
    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;
    QLabel* FooterLabel;  // 合计: the sums of quantity and subtotal

    // Supplier search panel.
    QFrame* SearchKehu;
    QPushButton *FlatButton6, *FlatButton7, *FlatButton9, *FlatButton2;  // 新增供应商, 刷新, 全部, 关闭
    ui::DataGrid* DBGridEh2;
    db::Query ADOQuery1;
    QTimer* Timer2;  // once, 300 ms after showing: the supplier box's hint balloon

    purchasing::PurchaseLineRules* rules() const { return rules_; }

    // The document's amounts. The window keeps them as numbers; the boxes
    // only show them, and a typed box is read as it is edited.
    double freight() const;
    double discount() const;
    double paid() const;
    double total() const { return total_; }
    void setFreight(double amount);
    void setPaid(double amount);
    purchasing::PurchaseSettings settings() const;

    // Whether the barcode box's next entry is a quantity, and of which
    // line. Clearing resets it.
    documents::BarcodeEntry barcodeEntry;

    // What other windows call.
    bool appendLine(const QVariantMap& fields);
    // Clears the document, then takes the handed one: its header, each line
    // through appendLine, and its supplier, searched by name and chosen so
    // that its balance comes along.
    void takeHandedDocument(const purchasing::HandedPurchase& handed);
    // Shows the document, sets its warehouse when one is given and appends
    // the lines in order. Returns how many lines were refused.
    int appendHandedLines(const std::optional<QString>& warehouse, std::span<const products::PurchaseLine> lines);
    int addProductLine(const QVariantMap& product, const QVariantMap& sku);
    int addOrCountSku(const QVariantMap& product, const QVariantMap& sku);
    void ToolButton2Click();          // 清空
    void FlatComboBox1ButtonClick();  // supplier search
    void DBGridEh2DblClick();         // choose the found supplier
    void FlatButton2Click();          // close the search
    void MemTableEh1AfterPost();      // the total again

    void FormShow();
    void FormClose();
    // Gives back the reserved number while the window is open with a document
    // not saved yet (its save button enabled).
    void releaseUnsavedReservation();
    void Timer2Timer();
    void SpeedButton1Click();  // save
    void FlatButton1Click();   // cancel
    void FlatButton6Click();   // 新增供应商
    void ToolButton8Click();   // 删除
    void RzEdit1Exit();        // a typed number
    void RzNumericEdit2Change();
    void RzNumericEdit1Change();
    void DBNumberEditEh1Exit();

    // Commands: the barcode box, the toolbar, printing, the text import and
    // the grid menu (purchase_document_form_commands.cpp).
    QAction *N1, *N4, *N12, *N11, *N8, *N6, *N5, *N3, *EXCEL1;
    QStringList ColourChoices, SizeChoices;  // the drop-downs of the current line's colour and size
    QStringList RemarkChoices;               // the line note's drop-down, read at showing
    void RzButtonEdit2ButtonClick();  // barcode entry
    void ToolButton6Click();   // 新建商品
    void ToolButton9Click();   // 添加
    void ToolButton10Click();  // 所选退货
    void ToolButton3Click();   // 打印
    void ToolButton4Click();   // 预览
    void ToolButton7Click();   // 导入文本
    // The data collector's file at `path` into the document, as 导入文本
    // takes the file it asks for.
    void importTerminalFile(const QString& path);
    void N1Click();            // 查看所选商品资料
    void N4Click();            // 列表商品售价按公式计算
    void N12Click();           // 所选商品进货历史记录
    void N11Click();           // 修改进货实价的小计(分摊)
    void N8Click();            // 复制最后一行数据粘贴到下一行
    void N6Click();            // 全部数量改为和第一行一样
    void N5Click();            // 全部批次改为
    void N3Click();            // 粘贴EXCEL数据
    void EXCEL1Click();        // 导出到EXCEL

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void buildSearchPanel();
    void connectHandlers();
    void setColumnCaptions(const QStringList& fieldCaptionPairs);
    void refreshFooter();
    QString lineSumText() const;
    void fillLists();
    void chooseSupplierRow(int record);
    bool saveChecks();
    shell::Numbering numbering() const;
    bool right(int position) const;
    QString shownTotal() const;
    bool acceptTypedAmounts();

    void connectCommands();
    void showCommands();
    void refreshChoices();
    void printDocument(bool preview);
    purchasing::PurchasePrintHeader printHeader() const;

    shell::AppContext& context_;
    purchasing::PurchaseLineRules* rules_;
    shell::ReservedNumber* number_;
    ui::AmountBox *freight_, *discount_, *paid_;
    double total_ = 0;    // the line sum less the discount, as RzNumericEdit1 shows it
    double balance_ = 0;  // the chosen supplier's balance, as Label21 shows it
};
