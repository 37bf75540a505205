#pragma once
#include "platform/report/report.h"
#include <QString>

class QWidget;

namespace products {

// Previews the shop's price label: the template `labelFile` in the folder
// data/其他格式, each variable answered by `values`. Empty when shown; a
// template that cannot be read is not shown as an empty label: what the
// person is to be told comes back instead.
[[nodiscard]] QString showPriceLabel(QWidget* parent, const QString& labelFile, report::ValueCallback values);

}  // namespace products
