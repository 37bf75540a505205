#include "platform/report/report.h"

namespace report {

// Placeholder until the rendering engine lands: holds nothing, prints nothing.
struct Report::Impl {
    ValueCallback values;
};

Report::Report() : d(std::make_unique<Impl>()) {}
Report::~Report() = default;
bool Report::loadFromFile(const QString&) { return false; }
void Report::clear() {}
bool Report::isEmpty() const { return true; }
void Report::setValueCallback(ValueCallback callback) { d->values = std::move(callback); }
void Report::setDataSet(const QString&, const QAbstractItemModel*) {}
QStringList Report::pageTexts() { return {}; }
void Report::showPreview(QWidget*) {}
bool Report::print(bool, const QString&) { return false; }
bool Report::exportPdf(const QString&) { return false; }

}  // namespace report
