#pragma once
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
}

namespace inventory {
struct TransferHeader;
}

// One saved transfer, locked; an operator with right 60 unlocks it, changes
// the target, the texts, the posted state and the lines, and saves it back
// under its number. The list opens it with openDocument and hands over the
// numbers it shows (DocumentNumbers), which 上页 and 下页 walk.
class TDiaobo_Look : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList DocumentNumbers MEMBER DocumentNumbers)
public:
    explicit TDiaobo_Look(shell::AppContext& context, QWidget* parent = nullptr);

    QStringList DocumentNumbers;

    QLineEdit* RzEdit1;  // number
    QDateEdit* RzDateTimeEdit1;
    QComboBox* FlatComboBox1;  // target
    QComboBox* FlatComboBox5;  // source; a saved transfer keeps its source
    QComboBox *FlatComboBox2, *FlatComboBox4, *edit1;  // handler, reason, note
    QLineEdit* FlatDBEdit3;    // the transfer's operator
    QCheckBox* RzCheckBox1;    // posted
    QComboBox* ComboBox1;      // print template
    QToolButton *ToolButton1, *ToolButton9, *ToolButton11, *ToolButton12, *ToolButton2, *ToolButton14,
        *ToolButton15;
    QPushButton *FlatButton2, *FlatButton1, *Button1;
    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;
    QAction* N1;  // the grid's menu: 导出列表到EXCEL
    QLabel* FooterLabel;

    // Loads the transfer of `number`, locks the window and brings it up.
    // False (the person told) when it cannot be read.
    bool openDocument(const QString& number);
    void Button1Click();  // lock
    void ToolButton1Click();   // previous
    void ToolButton9Click();   // next
    void ToolButton11Click();  // edit
    void ToolButton12Click();  // add
    void ToolButton2Click();   // delete a line
    void FlatButton2Click();   // save
    void printDocument(bool preview);
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;
    void buildControls();
    void setLocked(bool locked);
    void refreshFooter();
    inventory::TransferHeader documentHeader() const;  // as the boxes show it
};
