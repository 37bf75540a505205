/*
 * Builds and runs what the stock document windows have in common, as free functions that keep no
 * state of their own: the lines live in the ui::MemTable, the look of the grid in its model,
 * header and column chooser. A window makes its table with lineTable, puts a grid over it with
 * makeLineGrid, and calls showLineGrid on each showing to apply the settings. That order matters,
 * because showLineGrid casts the grid's model to the ui::LineColumns that makeLineGrid installed
 * and expects its chooser to exist. Picking, posting, printing and exporting then work on the same
 * table or grid.
 */
#include "inventory/transfer_assembly_common.h"
#include "documents/document_templates.h"
#include "documents/product_picker.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/os/debug_log.h"
#include "platform/report/report.h"
#include "platform/text/money.h"
#include "platform/ui/column_chooser.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/mem_table.h"
#include "platform/ui/typed_cells.h"
#include "shell/document_grid.h"
#include "shell/grid_helpers.h"
#include "shell/keyword_search.h"
#include "shell/lookup_lists.h"
#include "shell/pub_date_search.h"
#include "shell/settings.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTableView>

namespace inventory {

ui::MemTable* lineTable(QObject* parent, std::vector<ui::MemField> fields) {
    auto* lines = new ui::MemTable(parent);
    lines->setObjectName(QStringLiteral("MemTableEh1"));
    lines->setFields(std::move(fields));
    return lines;
}

void pickParts(QComboBox* warehouse, const QString& kind, ui::MemTable* lines, QWidget* caller) {
    if (warehouse->currentText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("请选择仓库！"));
        warehouse->setFocus();
        return;
    }
    // The picker receives a function that reads the box at the moment it is called, not a copy of
    // today's text. It holds the bare pointer, so the box has to live as long as the picker may
    // call it.
    const products::PickerCaller handed{.window = caller, .warehouse = [warehouse] { return warehouse->currentText(); }};
    if (TSales_SelectPro* p = documents::pickerFor(kind, lines, handed)) ui::bringUp(p);
}

QString neighbourNumber(const QStringList& numbers, const QString& current, int step) {
    // With numbers A, B, C and current C, step 1 asks for index 3, and QStringList::value answers
    // an index outside the list with an empty string; step -1 from A works the same way. The test
    // for an unknown number is still needed: its index of -1 plus a step of 1 would give 0 and
    // hand back the first document.
    const qsizetype at = numbers.indexOf(current);
    return at < 0 ? QString() : numbers.value(at + step);
}

QString sumText(const ui::MemTable& lines, const char* field) {
    return money::formatCurrency(lines.sum(QString::fromUtf8(field)));
}

void layOutDocument(QWidget* window, const QString& heading, QLayout* toolbar, QLayout* header, QWidget* body,
                    QWidget* footer, QLayout* bottom) {
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(headingLabel(window, heading));
    layout->addLayout(toolbar);
    layout->addLayout(header);
    layout->addWidget(body, 1);
    if (footer) layout->addWidget(footer);
    layout->addLayout(bottom);
}

QToolButton* toolButton(QWidget* parent, const char* name, const char* text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(text));
    return b;
}

QLabel* headingLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("TitleLabel"));
    label->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    return label;
}

QHBoxLayout* toolbarRow(QWidget* parent, std::initializer_list<QToolButton*> buttons, QComboBox* templateBox) {
    // The row has no parent yet, so the caller must add it to a layout, which then owns it. The
    // stretch at the end keeps the controls together on the left.
    auto* row = new QHBoxLayout;
    for (QToolButton* b : buttons) row->addWidget(b);
    row->addWidget(new QLabel(QStringLiteral("打印格式："), parent));
    row->addWidget(templateBox);
    row->addStretch();
    return row;
}

void addCaptioned(QGridLayout* grid, int row, int column, const char* caption, QWidget* box) {
    // Each pair takes two grid columns: pair column 1 puts its caption in grid column 2 and its
    // box in column 3.
    grid->addWidget(new QLabel(QString::fromUtf8(caption), grid->parentWidget()), row, column * 2);
    grid->addWidget(box, row, column * 2 + 1);
}

bool postPendingLine(ui::MemTable& lines) {
    // A table in Browse state has no open line, so there is nothing to post and the answer is
    // true. On false the person has already been told, and the caller only has to stop.
    try {
        if (lines.state() != ui::MemTable::State::Browse) lines.post();
        return true;
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("商品行的数据不正确，请修改后再保存。"), QString::fromStdString(e.what()));
        return false;
    }
}

QTableView* makeLineGrid(QWidget* parent, const char* name, ui::MemTable* lines,
                         const std::vector<LineColumn>& columns) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    auto* model = new ui::LineColumns(grid);
    model->setSourceModel(lines);
    ui::typeCellsAsText(grid);
    // A flat list of alternating field name and caption, the form setCaptions takes here and in
    // showLineGrid.
    QStringList captions;
    for (const LineColumn& c : columns) {
        const int index = lines->fieldIndex(QString::fromUtf8(c.field));
        if (c.editable) model->editable.insert(index);
        captions << QString::fromUtf8(c.field) << c.caption;
    }
    // The model has to be set before the hiding, moving and connecting below: the header has no
    // sections without it, and setModel gives the view a new selection model, which would leave an
    // earlier connection on the old one.
    grid->setModel(model);
    model->setCaptions(captions);
    const auto& fields = lines->fields();
    // Hiding every field first means that one missing from `columns` stays out of sight; the loop
    // below shows the chosen ones.
    for (int c = 0; c < int(fields.size()); ++c) grid->setColumnHidden(c, true);
    QHeaderView* header = grid->horizontalHeader();
    int visual = 0;
    QList<int> offered;
    // Each move shifts the sections after it, so the visual index is looked up anew every time.
    // For fields a, b, c and columns c, a: c moves from place 2 to 0, which leaves c, a, b, and a
    // is then found at 1, where it belongs. Columns not shown at first also take their place,
    // ready for when the chooser turns them on.
    for (const LineColumn& c : columns) {
        const int index = lines->fieldIndex(QString::fromUtf8(c.field));
        grid->setColumnHidden(index, !c.shown);
        header->moveSection(header->visualIndex(index), visual++);
        offered << index;
    }
    new ui::ColumnChooser(grid, offered);
    // While a line is being edited or added the table is not moved to another row. The grid's row
    // number is passed on unmapped, so the model between must keep the table's row order.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, lines,
                     [lines](const QModelIndex& current) {
                         if (current.isValid() && lines->state() == ui::MemTable::State::Browse)
                             lines->moveTo(current.row());
                     });
    return grid;
}

void setGridEditable(QTableView* grid, bool editable) {
    grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
}

void showLineGrid(const shell::SettingsState& settings, QTableView* grid, const ui::MemTable& lines,
                  const QString& section, const char* noteField, bool costs) {
    const std::pair<const char*, QString> captions[] = {
        {"pinming", settings.PinmingCaption},       {"guige", settings.GuigeCaption},
        {"tiaoma", settings.TiaomaCaption},         {"yanse", settings.YanseCaption},
        {"chima", settings.ChimaCaption},           {"danjia", settings.DanjiaCaption},
        {"pifajia", settings.PifajiaCaption},       {"huiyuanjia", settings.HuiyuanjiaCaption},
        {"pinpai", settings.PinpaiCaption},         {"pici", settings.PiciCaption},
        {noteField, settings.BeizhuCaption}};
    QStringList titles;  // an installation without its own caption keeps the designed title
    for (const auto& [field, caption] : captions)
        if (!caption.isEmpty()) titles << QString::fromUtf8(field) << caption;
    static_cast<ui::LineColumns*>(grid->model())->setCaptions(titles);
    // The kept layout is restored before the columns are hidden by the settings, so that the
    // settings have the last word over whatever the layout does.
    shell::restoreLineGrid(grid, lines, section);
    const auto column = [&lines](const char* field) { return lines.fieldIndex(QString::fromUtf8(field)); };
    if (settings.HideColorSize)
        for (const char* field : {"yanse", "chima"}) grid->setColumnHidden(column(field), true);
    if (settings.HideBatch) grid->setColumnHidden(column("pici"), true);
    // Whoever may not see costs never sees one: not in the grid, not in the
    // chooser, so not in an export either.
    ui::ColumnChooser::of(grid)->withhold(costs ? QList<int>() : QList<int>{column("jinjia"), column("jinjiaxiaoji")});
}

QAction* addGridItem(QTableView* grid, const char* name, const QString& text) {
    auto* item = new QAction(text, grid);
    item->setObjectName(QString::fromLatin1(name));
    grid->addAction(item);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return item;
}

QAction* addExportItem(QTableView* grid, std::function<QString()> defaultName) {
    QAction* item = addGridItem(grid, "N1", QStringLiteral("导出列表到EXCEL"));
    // The name function runs at each click, so the proposed file name can follow the document
    // shown at that time.
    QObject::connect(item, &QAction::triggered, grid,
                     [grid, name = std::move(defaultName)] { shell::ExportDBGrid(grid, name()); });
    return item;
}

void fillDropdownBox(QComboBox* box, const QString& connStr, const QString& list, bool setText) {
    // The text is taken before clear() and put back at the end, because clearing and refilling a
    // combo box changes what it shows. If the list cannot be read the box ends without items: the
    // old text stays when setText is false, and becomes empty when it is true.
    const QString text = box->currentText();
    QStringList values;
    try {
        values = shell::dropdownValues(connStr, list);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("dropdown list %1 not read: %2").arg(list, e.message()));
    }
    box->clear();
    box->addItems(values);
    box->setEditText(setText ? values.value(0) : text);
}

bool printStockDocument(const shell::SettingsState& settings, ui::MemTable& lines, const QString& folder,
                        const QString& templateName, const QHash<QString, QString>& values, bool preview,
                        QWidget* parent) {
    report::Report report;
    // An empty answer means the template was loaded; otherwise the text is the reason to show.
    if (const QString refused = documents::loadDocumentTemplate(report, lines, folder, templateName);
        !refused.isEmpty()) {
        ui::showMessage(refused);
        return false;
    }
    // The callback owns a copy of the values, so it doesn't depend on the caller's hash. A name
    // that is not in it yields an invalid QVariant, not an empty string.
    report.setValueCallback([values](const QString& name) -> QVariant {
        const auto it = values.find(name);
        return it == values.end() ? QVariant() : QVariant(*it);
    });
    // A preview counts as success once it has been shown, while printing returns the report's own
    // answer, so false can come from there as well.
    if (preview) {
        report.showPreview(parent);
        return true;
    }
    return report.print(settings.PrintDialog);
}

void showDateReport(const QString& title, const QString& head, const QString& tail, const QString& filterColumn,
                    const QString& dateColumn) {
    auto* search = ui::FormRegistry::get<TPubDateSearch>(QStringLiteral("TPubDateSearch"));
    if (!search) return;
    search->setReport(
        {.title = title, .head = head, .dateField = dateColumn, .tail = tail, .filterField = filterColumn});
    ui::bringUp(search);
}

}  // namespace inventory
