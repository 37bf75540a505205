#pragma once
#include "inventory/assembly_page.h"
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
}

// One saved assembly or breakdown document, locked; an operator with right
// 55 unlocks it and rewrites it under its number: the count, the date, the
// warehouse, the explanation and the parts (at the quantities listed, which
// are the stored ones). The whole product is not changed here. The list
// opens it with openDocument and hands over the numbers it shows
// (DocumentNumbers), which 上  页 and 下  页 walk.
class TCaiZhuang_LOOK : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList DocumentNumbers MEMBER DocumentNumbers)
public:
    explicit TCaiZhuang_LOOK(shell::AppContext& context, QWidget* parent = nullptr);

    QStringList DocumentNumbers;

    QLineEdit* RzEdit1;  // number
    QDateEdit* RzDateTimeEdit1;
    QComboBox *FlatComboBox2, *FlatComboBox4, *ComboBox1;  // warehouse, explanation, print template
    QTabWidget* RzPageControl1;
    AssemblyPage breakPage, assemblePage;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton6, *ToolButton9, *ToolButton8, *ToolButton3, *ToolButton5;
    QPushButton *SpeedButton1, *FlatButton1, *Button1;
    ui::MemTable* MemTableEh1;

    bool openDocument(const QString& number);
    void Button1Click();  // lock
    AssemblyPage& activePage();
    void ToolButton6Click();   // edit
    void ToolButton9Click();   // add parts
    void SpeedButton1Click();  // save
    void printDocument(bool preview);
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;
    void setLocked(bool locked);
    std::vector<double> quantities() const;

    QString loadedCount_;               // the count as loaded
    std::vector<double> loadedParts_;   // the part quantities as loaded
};
