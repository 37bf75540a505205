/*
 * Splits a scale's barcode into a product code and an amount or weight, by position: prefix, code,
 * five value digits and one last character that counts only towards the length.
 */
#include "documents/scale_barcode.h"
#include <algorithm>

namespace documents {

namespace {

constexpr int kPrefixLength = 2;
constexpr int kValueDigits = 5;

// Accepts ASCII digits only, where QChar::isDigit would also take those of other scripts.
bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

std::optional<ScaleMode> scaleModeOf(const QString& setting) {
    if (setting == u"金额") return ScaleMode::Amount;
    if (setting == u"重量") return ScaleMode::Weight;
    return std::nullopt;
}

std::optional<ScaleBarcode> parseScaleBarcode(const QString& text, const ScaleBarcodeFormat& format) {
    if (format.codeDigits < 1 || format.prefix.size() != kPrefixLength) return std::nullopt;
    if (text.size() != format.codeDigits + kPrefixLength + kValueDigits + 1) return std::nullopt;
    if (!text.startsWith(format.prefix)) return std::nullopt;
    // With prefix "21" and five code digits, "2100123012508" has the required 13 characters and
    // gives code "00123", its leading zeros kept, and value "01250": 12.50 as an amount, 1.250 as
    // a weight.
    const QStringView code = QStringView(text).mid(kPrefixLength, format.codeDigits);
    const QStringView value = QStringView(text).mid(kPrefixLength + format.codeDigits, kValueDigits);
    if (!allDigits(code) || !allDigits(value)) return std::nullopt;
    const double divisor = format.mode == ScaleMode::Amount ? 100 : 1000;
    return ScaleBarcode{code.toString(), value.toInt() / divisor};
}

}  // namespace documents
