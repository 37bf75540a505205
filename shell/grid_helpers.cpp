#include "shell/grid_helpers.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/table_export.h"
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <iterator>

namespace shell {

ui::GridPrintOptions listPrintOptions(const QString& title) {
    ui::GridPrintOptions options;
    options.header = title;
    options.headerFontFamily = QStringLiteral("黑体");
    options.headerPointSize = 14;
    options.fitToPageWidth = true;
    options.footer = QStringLiteral("第 &[Page] 页  共 &[Pages] 页          &[date]");
    return options;
}

namespace {

struct ExportFormat {
    ui::TableFormat format;
    QString extension;  // without the dot
};

// In the order of the entries of the save dialog's filter.
const ExportFormat kFormats[] = {
    {ui::TableFormat::Excel, QStringLiteral("xlsx")}, {ui::TableFormat::Text, QStringLiteral("txt")},
    {ui::TableFormat::Csv, QStringLiteral("csv")},    {ui::TableFormat::Html, QStringLiteral("htm")},
    {ui::TableFormat::Rtf, QStringLiteral("rtf")},
};

// The folder the last export went to; the program folder before the first.
QString& exportFolder() {
    static QString folder;
    if (folder.isEmpty()) folder = os::programFolder();
    return folder;
}

// The columns the user sees, left to right as the header shows them.
QList<int> shownColumns(const QTableView& grid) {
    QList<int> columns;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!grid.isColumnHidden(column)) columns << column;
    }
    return columns;
}

void warn(const QString& text, ui::Icon icon) {
    ui::Dialogs::current().message(ui::applicationTitle(), text, ui::Buttons::Ok, icon);
}

}  // namespace

void ExportDBGrid(QTableView* grid, const QString& defaultName) {
    QAbstractItemModel* model = grid->model();
    if (!model) return;
    int chosen = 1;
    QString path = ui::Dialogs::current().saveFile(
        {}, exportFolder(),
        QStringLiteral("Excel表格(*.xlsx)|*.XLSX|文本文件(*.txt)|*.TXT|CSV文件(*.csv)|*.CSV |"
                       "网页文件(*.htm)|*.HTM|RTF文档(*.rtf)|*.RTF"),
        defaultName, &chosen);
    if (path.isEmpty()) return;
    exportFolder() = QFileInfo(path).absolutePath();

    const ExportFormat& format = kFormats[std::clamp(chosen, 1, int(std::size(kFormats))) - 1];
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        path += u'.' + format.extension;
    } else if (suffix.toUpper() != format.extension.toUpper()) {
        warn(QStringLiteral("文件扩展名与所选格式不符，未导出。"), ui::Icon::Warning);
        return;
    }
    // Every row is exported, also those of a long result not read yet.
    while (model->canFetchMore({})) model->fetchMore({});
    try {
        ui::writeTable(*model, shownColumns(*grid), format.format, path);
    } catch (const std::exception& e) {
        warn(QString::fromUtf8(e.what()), ui::Icon::Critical);
        return;
    }
    ui::showMessage(QStringLiteral("导出操作完毕"));
}

}  // namespace shell
