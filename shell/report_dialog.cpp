/*
 * Gives the report dialogs their shared parts: a warehouse box, a grid of captioned boxes and the
 * hand-over of a finished statement to the registered TShowSQLTable window.
 */
#include "shell/report_dialog.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/show_sql_table.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace shell {

bool showReport(const QString& title, const ReportStatement& statement) {
    auto* result = ui::FormRegistry::get<TShowSQLTable>(QStringLiteral("TShowSQLTable"));
    if (!result) return false;
    result->RzPanel1->setText(title);
    result->setSqlText(statement.sql);
    result->SQLParams = statement.params;
    ui::bringUp(result);
    return result->lastRunSucceeded();
}

void fillWarehouseChoice(QComboBox* box, const QStringList& warehouses) {
    ui::setItems(box, warehouses);
    box->addItem(kAllWarehouses.toString());
    // The entry just added is the last one, so this index also holds when the shop has no
    // warehouses and the box has this single entry.
    box->setCurrentIndex(box->count() - 1);
}

std::optional<QString> chosenWarehouse(const QComboBox* box) {
    // Compared by text, not by position, so it does not depend on where the entry stands.
    if (box->currentText() == kAllWarehouses) return std::nullopt;
    return box->currentText();
}

QGridLayout* captionedRows(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
    // Created without a parent: the caller has to place the grid in a layout or on a widget.
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [caption, box] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), r, 0);
        grid->addWidget(box, r++, 1);
    }
    return grid;
}

}  // namespace shell
