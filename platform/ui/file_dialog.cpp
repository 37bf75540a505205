/*
 * Builds Qt's file dialog with a proxy model over its file list, then runs it for a single path.
 * The caller sets the file or accept mode between the two calls; the proxy rewrites only displayed
 * text, so selection still works on the real files.
 */
#include "platform/ui/file_dialog.h"
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace ui {
namespace {

// The columns of Qt's file list: name, size, type, time changed.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kTimeColumn = 3;

class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, such as icons, pass through untouched, as does everything while no file
        // system model is attached.
        if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
        // QFileSystemModel accepts only its own indexes, not the proxy's.
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        // Without a matching translation loaded, this yields the plain "Folder".
        if (index.column() == kTypeColumn && files->isDir(source))
            return QCoreApplication::translate("QFileDialog", "Folder");
        if (index.column() == kTimeColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, const QString& caption, const QString& start,
                                        const QString& filter) {
    auto dialog = std::make_unique<QFileDialog>(parent, caption, start, filter);
    // The list is reworded through a model of ours, which only Qt's own
    // dialog takes.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy and places its own file model beneath it.
    dialog->setProxyModel(new ChineseFileList(dialog.get()));
    return dialog;
}

QString chosenPath(QFileDialog& dialog) {
    // The dialog outlives the run, so saveFile can still read its chosen name filter.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace ui
