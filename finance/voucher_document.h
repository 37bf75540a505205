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
#include <initializer_list>

class QHBoxLayout;

namespace shell {
struct AppContext;
}

#include "finance/voucher_save.h"
#include <optional>

// What the new voucher and the voucher view share: the header boxes, the
// line table and its grid with pick lists, the footer sums, the header and
// lines as a voucher value, and printing through a template of
// data/收支单格式/.
class VoucherDocument : public QWidget {
    Q_OBJECT
public:
    QDateEdit* RzDateTimeEdit1;
    QLineEdit* RzEdit1;          // number, filled by the program
    QComboBox* FlatComboBox1;    // 收支类别
    QComboBox* FlatComboBox6;    // 经手人
    QComboBox* FlatComboBox5;    // 收支单位
    QComboBox* FlatComboBox3;    // 使用人
    QComboBox* RzComboBox1;      // 所属仓库
    QComboBox* FlatComboBox4;    // 附加说明
    QComboBox* FlatComboBox2;    // 摘要
    QLineEdit* FlatDBEdit3;      // 操作员
    QCheckBox* RzCheckBox1;      // 直接生效
    QComboBox* ComboBox1;        // print template
    ui::MemTable* MemTableEh1;
    QTableView* DBGridEh1;
    QAction* EXCEL1;             // the grid's menu: 导出到EXCEL
    QLabel* FooterLabel;

    // The pick lists of the line grid.
    QStringList nameChoices, noteChoices, accountChoices;

    // The header boxes and the lines as the save takes them.
    finance::Voucher voucher() const;

protected:
    // `noteCaption` heads the beizhu column.
    VoucherDocument(shell::AppContext& context, const QString& objectName, const QString& title,
                    const QString& noteCaption, QWidget* parent);
    // Lays the window out: `toolbar` buttons, the header, the grid, the
    // footer and `bottom` buttons.
    void layOut(const QString& heading, std::initializer_list<QToolButton*> toolbar,
                std::initializer_list<QWidget*> bottom);
    // Each show: the staff, warehouse and account lists of the run,
    // the template names (the chosen one kept, else `defaultTemplate`) and
    // the dropdown lists of the voucher categories. `setTexts` gives each
    // dropdown box its first value (the new voucher's defaults).
    void fillLists(bool setTexts);
    // Prints or previews the lines with the header's values.
    void printDocument(bool preview, bool withHandler);
    void exportLines();
    // Checks `voucher`, asks the save question and saves it as `kind`,
    // saying a database failure with `failureText`. Nothing when the voucher
    // is refused, the question declined or the save failed: the person has
    // been told.
    std::optional<finance::VoucherSaveResult> checkAndSave(const finance::Voucher& voucher,
                                                           finance::VoucherSaveKind kind,
                                                           const QString& failureText);

    shell::AppContext& context_;

private:
    void refreshFooter();
};
