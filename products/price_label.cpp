/*
 * Previews a price label from a template file, or returns an error text.
 */
#include "products/price_label.h"
#include "platform/os/program_folder.h"

namespace products {

QString showPriceLabel(QWidget* parent, const QString& labelFile, report::ValueCallback values) {
    const QString path = os::programPath(QStringLiteral("data/其他格式/") + labelFile);
    report::Report label;
    // A blank name would leave only the folder as path, so it is refused first.
    if (labelFile.trimmed().isEmpty() || !label.loadFromFile(path))
        return QStringLiteral("商品标签格式文件不存在：") + path;
    label.setValueCallback(std::move(values));
    label.showPreview(parent);
    return {};
}

}  // namespace products
