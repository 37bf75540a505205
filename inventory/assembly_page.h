#pragma once
#include "inventory/assembly_logic.h"
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

namespace ui {
class MemTable;
}
namespace shell {
struct AppContext;
}

// One page of the assembly windows: the whole product's edits (filled from a
// row the stock-aware picker picked), the count and the parts grid over the
// window's one parts list. The new document and the saved document's view
// build the same two pages.
struct AssemblyPage {
    inventory::AssemblyKind kind = inventory::AssemblyKind::Break;
    QWidget* widget = nullptr;         // TabSheet1 / TabSheet2
    QLineEdit* code = nullptr;         // FlatComboBox6 / RzButtonEdit2; Enter recalls parts
    QPushButton* pickButton = nullptr; // picks the whole product
    QLineEdit* count = nullptr;        // RzNumericEdit1 / DBNumberEditEh1
    QHash<QString, QLineEdit*> boxes;  // by the picker's column names, the code included
    QLabel* hint = nullptr;            // RzLabel1 / RzLabel2: no earlier document
    QTableView* grid = nullptr;        // C_DBGridEh / Z_DBGridEh
    QLabel* footer = nullptr;          // under the grid: "合计：" and the sums of the quantity and 单价小计
};

namespace inventory {

// Builds the page of `kind` under `parent` over `parts`. `view` gives the
// saved document's grid (quantity titled 数量, the price editable on both
// pages).
AssemblyPage buildAssemblyPage(QWidget* parent, AssemblyKind kind, ui::MemTable* parts, bool view);

// The product's values as the page shows them.
QHash<QString, QString> productOf(const AssemblyPage& page);
// Empties the product's edits and the count.
void clearProduct(AssemblyPage& page);
// Fills the product's edits and the count from a saved product row.
void fillProduct(AssemblyPage& page, const QVariantMap& row);
// Fills the product's edits from a row of the stock-aware picker; the count
// stays as typed.
void fillPickedProduct(AssemblyPage& page, const QVariantMap& row);

// The layout sections of the two parts grids.
QString partsLayoutSection(AssemblyKind kind);

// The report variables of an assembly document shown on `page`, printed by
// the context's operator.
QHash<QString, QString> assemblyPrintValues(const shell::AppContext& context, const AssemblyPage& page,
                                            const QString& number, const QString& date, const QString& warehouse,
                                            const QString& explanation, bool withWarehouse);

}  // namespace inventory
