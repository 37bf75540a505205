#pragma once
#include "platform/report/report_output.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QWidget;

namespace report {

class PagedDocument;

// Answers a template's variable by name; a name the caller does not know
// gets an invalid QVariant and prints empty.
using ValueCallback = std::function<QVariant(const QString& name)>;

// One printable report: a layout loaded from a template file, the caller's
// variables and data sets, and the ways out (preview, print, PDF, picture).
// A template is an HTML document rendered by Qt's rich-text engine; its head
// gives the page size and margins, `[名称]` asks the value callback, and a
// table row marked `data-band="集"` repeats once per record of data set 集
// with `[集.字段]` filled in.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Replaces the layout by the template at `path`. A missing or unreadable
    // file leaves the layout as it was and returns false; callers that want
    // an empty report on a missing file call clear() first.
    bool loadFromFile(const QString& path);
    void clear();  // an empty layout
    bool isEmpty() const;

    void setValueCallback(ValueCallback callback);
    // Rows of `model` feed the band named `name`; fields are the model's
    // horizontal header texts. The model must outlive the report's use.
    void setDataSet(const QString& name, const QAbstractItemModel* model);

    // The report as it prints, one text per page (for checks and tests).
    QStringList pageTexts();

    // Shows the preview window (page view, zoom, print and export).
    void showPreview(QWidget* parent = nullptr);
    // Prints to `printerName` (empty: the default printer), with the printer
    // dialog first when `showDialog`. False when cancelled or failed.
    bool print(bool showDialog, const QString& printerName = {});
    bool exportPdf(const QString& path);
    // Saves the report in `format` (JPEG: one picture per page).
    bool exportTo(const QString& path, ExportFormat format);

    // The report filled in and laid out on its pages, as it is now; null for
    // an empty layout.
    std::shared_ptr<const PagedDocument> prepare();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace report
