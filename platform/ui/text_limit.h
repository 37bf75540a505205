#pragma once
#include <optional>
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// How a column's width counts: characters, or bytes of the text's GBK form
// where a width is a byte count (short codes that must fit the till's files).
enum class TextUnit { Characters, GbkBytes };

// The length of `text` in `unit`.
int textLength(const QString& text, TextUnit unit);

// A text box (a line edit or an editable combo box) takes no more than
// `width` of its column's units, so what a person types always fits.
void limitText(QWidget* box, int width, TextUnit unit = TextUnit::Characters);

// A number box is never narrower than the largest typed number it can hold
// (text::kMaxTypedNumber with two decimals), so no digit is cut off.
void fitNumberBox(QLineEdit* box);

// The message for a text too long for its column, "<label>不能超过N个字符。"
// (or "…N个字节。"), or nothing when it fits.
std::optional<QString> tooLong(const QString& label, const QString& text, int width,
                               TextUnit unit = TextUnit::Characters);

}  // namespace ui
