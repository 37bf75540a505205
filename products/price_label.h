#pragma once
#include "platform/report/report.h"
#include <QString>

class QWidget;

namespace products {

// Previews the shop's price label: the template `labelFile` in the folder
// data/其他格式, each variable answered by `values`. A template that cannot
// be read is said so rather than shown as an empty label.
void showPriceLabel(QWidget* parent, const QString& labelFile, report::ValueCallback values);

}  // namespace products
