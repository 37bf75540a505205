#pragma once
#include "platform/ui/mem_table.h"
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace shell {
struct AppContext;
}

// "批量新增往来单位": many partners at once, from rows pasted out of a
// spreadsheet, typed in, or generated as 500 numbered members or wholesale
// customers. The rows stay in the window between showings; a save stores
// the acceptable ones and leaves the refused ones for correction.
class TKehu_EXCEL_Form : public QWidget {
    Q_OBJECT
public:
    explicit TKehu_EXCEL_Form(shell::AppContext& context, QWidget* parent = nullptr);

    // The import table, titled as its columns.
    class Rows : public ui::MemTable {
    public:
        using ui::MemTable::MemTable;
        QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    };
    Rows MemTableEh1;
    QTableView* DBGrideh1;
    QPushButton* FlatButton4;  // 新增(&A)
    QPushButton* FlatButton2;  // 删除(&D)
    QPushButton* FlatButton3;  // 确定保存
    QPushButton* FlatButton5;  // 刷新
    QPushButton* FlatButton1;  // 清空
    QPushButton* FlatButton6;  // 批量新增500个会员
    QPushButton* FlatButton7;  // 批量新增500个批发
    QMenu* PopupMenu1;
    QLabel* StatusPanel0;  // 记录数

    // The next code 新增 proposes, set when the window is shown.
    qint64 nextCode = 0;

    void FormShow();
    void FlatButton1Click();
    void FlatButton2Click();
    void FlatButton3Click();
    void FlatButton4Click();
    void FlatButton5Click();
    void FlatButton6Click();
    void FlatButton7Click();
    void MenuItem2Click();
    void MenuItem3Click();
    // Spreadsheet rows (tab-separated cells, CR LF between rows) written from
    // the current cell on in the paste layout, rows past the end appended.
    void paste(const QString& clipboardText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    void generate(const QString& type, const QString& priceType);
    void showCount();
    QStringList choices_[7];  // the columns' drop-down lists
};
