#pragma once
#include "inventory/assembly_page.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/mem_table.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace shell {
struct AppContext;
class ReservedNumber;
}

// The new assembly or breakdown document: the break page takes N units of a
// product apart into the listed parts, the assemble page builds N units from
// them. Showing reserves a number; the save fills it and closes the window.
// The picker fills the page's product edits (kinds "拆装单拆开商品" and
// "拆装单组装成品") and the parts list (kind "新建拆装单"); all three read
// the warehouse box FlatComboBox2.
class TCaiZhuangForm : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TCaiZhuangForm(shell::AppContext& context, QWidget* parent = nullptr);

    // A document with lines that is not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1->holdsLines(); }

    QLineEdit* RzEdit1;  // number
    QDateEdit* RzDateTimeEdit1;
    QComboBox *FlatComboBox2, *FlatComboBox4, *ComboBox1;  // warehouse, explanation, print template
    QTabWidget* RzPageControl1;
    AssemblyPage breakPage, assemblePage;
    QToolButton *ToolButton2, *ToolButton9, *ToolButton8, *ToolButton3, *ToolButton5;
    QPushButton *SpeedButton1, *FlatButton1;
    ui::MemTable* MemTableEh1;

    AssemblyPage& activePage();
    void pickProduct(AssemblyPage& page);
    // Lists the parts of the document that last involved the page's product,
    // per unit, in place of the list.
    void recallParts(AssemblyPage& page);
    void ToolButton2Click();  // 清空
    void ToolButton9Click();   // 添加
    void ToolButton8Click();   // 删除
    void SpeedButton1Click();  // save
    void FlatButton1Click();   // cancel
    void printDocument(bool preview);
    void RzEdit1Exit();
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    shell::ReservedNumber* number_;
};
