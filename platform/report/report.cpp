/*
 * Holds a template's text with the caller's value callback and data sets and turns them into a
 * paged document on demand. loadFromFile() and the setters just store their input; prepare() does
 * the filling and layout. Preview, printing, export and page texts each call it anew, so they show
 * the values of that moment. An empty layout yields a null document, which each of them accepts.
 */
#include "platform/report/report.h"
#include "platform/report/paged_document.h"
#include "platform/report/preview_window.h"
#include "platform/text/gbk.h"
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace report {

struct Report::Impl {
    QString layout;  // the template's HTML; empty: no layout
    ValueCallback values;
    QHash<QString, const QAbstractItemModel*> dataSets;
};

namespace {

// Templates ship as UTF-8; one saved again by a Windows editor may carry a
// byte-order mark or be in the system's GBK.
QString templateText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // hasError() speaks of bytes already decoded, so it is asked after the conversion above; bytes
    // that are not valid UTF-8 are read again as GBK.
    if (utf8.hasError()) return text::fromGbk(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

}  // namespace

Report::Report() : d(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Report::~Report() = default;

bool Report::loadFromFile(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    d->layout = templateText(file.readAll());
    return true;
}

void Report::clear() { d->layout.clear(); }
bool Report::isEmpty() const { return d->layout.trimmed().isEmpty(); }
void Report::setValueCallback(ValueCallback callback) { d->values = std::move(callback); }

void Report::setDataSet(const QString& name, const QAbstractItemModel* model) {
    // A null model unbinds the name; a second model under the same name replaces the first.
    if (model) d->dataSets.insert(name, model);
    else d->dataSets.remove(name);
}

std::shared_ptr<const PagedDocument> Report::prepare() {
    if (isEmpty()) return nullptr;
    return std::make_shared<PagedDocument>(fillTemplate(d->layout, d->values, d->dataSets));
}

QStringList Report::pageTexts() {
    const auto doc = prepare();
    return doc ? doc->pageTexts() : QStringList();
}

void Report::showPreview(QWidget* parent) {
    auto* window = new PreviewWindow(prepare(), parent);
    // Without a parent nothing else owns the window, so it deletes itself on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (parent && !parent->windowTitle().isEmpty()) window->setExportName(parent->windowTitle());
    window->show();
}

// An empty layout prints nothing and says so by its result.
bool Report::print(bool showDialog, const QString& printerName) {
    const auto doc = prepare();
    return doc && printDocument(*doc, showDialog, printerName);
}

bool Report::exportPdf(const QString& path) { return exportTo(path, ExportFormat::Pdf); }

bool Report::exportTo(const QString& path, ExportFormat format) {
    const auto doc = prepare();
    return doc && exportDocument(*doc, format, path);
}

}  // namespace report
