#pragma once
#include <QString>
#include <optional>

// The label of a weighing scale: a barcode of digits that carries a product
// code and either the amount to charge or the weight sold.
namespace documents {

enum class ScaleMode {
    Amount,  // "金额": five digits ddd.dd, the line's price for one unit
    Weight,  // "重量": five digits dd.ddd, the line's quantity
};

// The scale mode a setting names ("金额" or "重量"); nothing for any other text.
std::optional<ScaleMode> scaleModeOf(const QString& setting);

// How the shop's scales print their labels: the two characters that mark a
// label (条码称识别码), the number of digits of a product code (商品编号位数)
// and what the five value digits carry (条码称计量方式).
struct ScaleBarcodeFormat {
    QString prefix;
    int codeDigits = 3;
    ScaleMode mode = ScaleMode::Amount;
};

struct ScaleBarcode {
    QString productCode;
    double value = 0;  // the amount or the weight, as the format's mode says
};

// Reads `text` as a scale's label: the prefix (its first two characters
// only, so a longer prefix never matches), the product code, five value
// digits and one check character the scale adds, which is not verified;
// codeDigits + 8 characters in all. Nothing when the text is not such a
// label: another length, another prefix, a code or value that is not all
// digits.
std::optional<ScaleBarcode> parseScaleBarcode(const QString& text, const ScaleBarcodeFormat& format);

}  // namespace documents
