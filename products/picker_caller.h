#pragma once
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

// What a document hands the stock-aware picker (TSales_SelectPro) when it
// opens the picker for itself. The documents live above products, so the
// picker knows them only through this value: what it reads of the document
// while serving it, and what it does to the document besides adding lines.
// A function a document has no use for stays empty.
namespace products {

struct PickerCaller {
    // The document served: shown again when the picker closes. Once it is
    // gone the picker calls none of the functions below.
    QPointer<QWidget> window{};
    // The warehouse whose stock is listed, as the document shows it now.
    std::function<QString()> warehouse{};
    // A new sales document's price level caption and overall discount, as
    // shown when a line is added.
    std::function<QString()> priceLevel{};
    std::function<QString()> documentDiscount{};
    // A stocktake sheet reading a draft: a list add counts its new lines 0.
    std::function<bool()> readingDraft{};
    // A new sales line without a discount of its own takes the document's.
    std::function<void()> applyDocumentDiscount{};
    // A product slot kind: the picked row (the picker's columns by name)
    // fills the document's slot.
    std::function<void(const QVariantMap& row)> fillSlot{};
};

}  // namespace products
