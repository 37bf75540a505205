/*
 * Keeps a table view's column order, widths and visibility in an ini file and puts them back, or
 * lays the view out from a designed list. Columns are matched by field name: a name's index in
 * `fields` is the column's logical index, and names without a column are passed over. A kept
 * layout has to be restored after the designed one, which would otherwise overwrite it.
 */
#include "platform/ui/column_layout.h"
#include "platform/files/gbk_ini.h"
#include "platform/os/program_folder.h"
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace ui {

QString columnLayoutFile() { return os::programPath(QStringLiteral("data/dbgirdset.ini")); }

bool saveColumnLayout(const QTableView* view, const QString& section, const QStringList& fields,
                      const QStringList& keptAsStored) {
    const files::GbkIni stored = files::GbkIni::read(columnLayoutFile());
    // The whole file is written back, so this copy carries the other sections along, while
    // `stored` still has the old section for the entries to keep.
    files::GbkIni ini = stored;
    ini.removeSection(section);
    const QStringList storedFields = stored.keys(section);
    const QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < fields.size() && c < header->count(); ++c) {
        if (keptAsStored.contains(fields[c])) {
            if (storedFields.contains(fields[c])) ini.setValue(section, fields[c], stored.value(section, fields[c]));
            continue;
        }
        // A hidden section has size 0, so the default width is written for it. A shown column at
        // place 2, 80 wide, gives "2,80,1".
        ini.setValue(section, fields[c],
                     QStringLiteral("%1,%2,%3")
                         .arg(header->visualIndex(c))
                         .arg(header->sectionSize(c) > 0 ? header->sectionSize(c)
                                                         : header->defaultSectionSize())
                         .arg(view->isColumnHidden(c) ? 0 : 1));
    }
    return ini.write(columnLayoutFile());
}

void restoreColumnLayout(QTableView* view, const QString& section, const QStringList& fields) {
    const files::GbkIni ini = files::GbkIni::read(columnLayoutFile());
    QHeaderView* header = view->horizontalHeader();
    for (const QString& field : ini.keys(section)) {
        const int c = int(fields.indexOf(field));
        const QStringList parts = ini.value(section, field).split(u',');
        bool okPosition = false, okWidth = false;
        const int position = parts.value(0).toInt(&okPosition);
        const int width = parts.value(1).toInt(&okWidth);
        // A missing part reads as an empty string, which is no number, so a malformed entry is
        // skipped whole and its column stays as it was.
        if (c < 0 || c >= header->count() || parts.size() != 3 || !okPosition || !okWidth) continue;
        view->setColumnHidden(c, parts[2].trimmed() == u'0');
        if (width > 0) view->setColumnWidth(c, width);
        if (position >= 0 && position < header->count()) header->moveSection(header->visualIndex(c), position);
    }
}

void layOutAsDesigned(QTableView* view, const QStringList& fields, const std::vector<DesignedColumn>& design) {
    QHeaderView* header = view->horizontalHeader();
    int visual = 0;
    for (const DesignedColumn& d : design) {
        const int c = int(fields.indexOf(d.field));
        if (c < 0 || c >= header->count()) continue;
        // The place advances only for fields found, so a missing one leaves no gap: fields A, B, C
        // with the design A, X, C end as A, C, B.
        header->moveSection(header->visualIndex(c), visual++);
        if (d.width > 0) view->setColumnWidth(c, d.width);
    }
    showAsDesigned(view, fields, design);
}

void showAsDesigned(QTableView* view, const QStringList& fields, const std::vector<DesignedColumn>& design) {
    const int count = view->horizontalHeader()->count();
    for (int c = 0; c < fields.size() && c < count; ++c) {
        const auto d = std::find_if(design.begin(), design.end(),
                                    [&](const DesignedColumn& column) { return column.field == fields[c]; });
        view->setColumnHidden(c, d == design.end() || !d->shown);
    }
}

}  // namespace ui
