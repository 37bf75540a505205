/*
 * Carries the column layout of the documents' line grids between screen and file, and reads the
 * choice lists for their cells. The layout functions hand the line table's field names, in field
 * order, to the platform's layout code. The cost and design restores wrap the plain one and differ
 * in what they show or hide around it. The lists are queried afresh on every call.
 */
#include "shell/document_grid.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/mem_table.h"
#include "shell/lookup_lists.h"
#include <QFileInfo>
#include <QTableView>

namespace shell {

namespace {

QStringList fieldNames(const ui::MemTable& lines) {
    QStringList names;
    for (const ui::MemField& f : lines.fields()) names << f.name;
    return names;
}

// The first of equal values stays in place, so the query's order survives: M, L, M gives M, L.
QStringList once(QStringList values) {
    values.removeDuplicates();
    return values;
}

}  // namespace

void restoreLineGrid(QTableView* grid, const ui::MemTable& lines, const QString& section) {
    ui::restoreColumnLayout(grid, section, fieldNames(lines));
}

void restoreLineGrid(QTableView* grid, const ui::MemTable& lines, const QString& section, const CostColumns& columns,
                     bool costRight) {
    const auto show = [&](const QStringList& fields, bool shown) {
        for (const QString& field : fields) grid->setColumnHidden(lines.fieldIndex(field), !shown);
    };
    // Must run before the restore: afterwards it would undo a layout that hides a cost column.
    if (costRight) show(columns.costs, true);
    restoreLineGrid(grid, lines, section);
    // Runs last, so a layout kept by an operator with the right cannot bring these columns back.
    if (!costRight) {
        show(columns.costs, false);
        show(columns.figures, false);
    }
}

void layOutLineGrid(QTableView* grid, const ui::MemTable& lines, const std::vector<ui::DesignedColumn>& design) {
    ui::layOutAsDesigned(grid, fieldNames(lines), design);
}

void restoreLineGrid(QTableView* grid, const ui::MemTable& lines, const QString& section,
                     const std::vector<ui::DesignedColumn>& design) {
    restoreLineGrid(grid, lines, section);
    // Follows the restore, so the design overrides whatever visibility the kept layout applied.
    ui::showAsDesigned(grid, fieldNames(lines), design);
}

bool saveLineGrid(const QTableView* grid, const ui::MemTable& lines, const QString& section) {
    return ui::saveColumnLayout(grid, section, fieldNames(lines));
}

bool saveLineGrid(const QTableView* grid, const ui::MemTable& lines, const QString& section,
                  const CostColumns& columns, bool costRight) {
    return ui::saveColumnLayout(grid, section, fieldNames(lines),
                                costRight ? QStringList() : columns.costs + columns.figures);
}

bool productColumnsEditable() {
    // Only the file's presence counts; its contents are not read here.
    return QFileInfo::exists(os::programPath(QStringLiteral("data/yingzhang.ini")));
}

ProductColumnChoices productColumnChoices(const QString& connStr) {
    return {dropdownValues(connStr, QStringLiteral("单位")),
            db::Query::firstColumn(connStr, QStringLiteral("select 品名 from 品名表 order by ID")),
            db::Query::firstColumn(connStr, QStringLiteral("select 类别名 from 类别表 order by ID"))};
}

QStringList skuColours(const QString& connStr, const QString& code) {
    // A colour can fill several rows, one per size: red/S and red/M give red once.
    return once(db::Query::firstColumn(connStr, QStringLiteral("select 颜色 from 颜色尺码表 where 商品编号=:code order by 编号"),
                                       {{QStringLiteral("code"), code}}));
}

QStringList skuSizes(const QString& connStr, const QString& code, const QString& colour) {
    return once(db::Query::firstColumn(
        connStr, QStringLiteral("select 尺码 from 颜色尺码表 where 商品编号=:code and 颜色=:colour order by 编号"),
        {{QStringLiteral("code"), code}, {QStringLiteral("colour"), colour}}));
}

}  // namespace shell
