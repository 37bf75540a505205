#include "platform/ui/text_limit.h"
#include "platform/text/gbk.h"
#include "platform/text/number_format.h"
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace ui {

namespace {

// Refuses an edit that would make the text longer than its width in GBK
// bytes; a line edit's own limit counts characters only.
class GbkByteLimit : public QValidator {
public:
    GbkByteLimit(int width, QObject* parent) : QValidator(parent), width_(width) {}
    State validate(QString& input, int&) const override {
        return textLength(input, TextUnit::GbkBytes) <= width_ ? Acceptable : Invalid;
    }

private:
    int width_;
};

}  // namespace

int textLength(const QString& text, TextUnit unit) {
    return int(unit == TextUnit::GbkBytes ? text::toGbk(text).size() : text.size());
}

void limitText(QWidget* box, int width, TextUnit unit) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
    if (!edit) return;
    edit->setMaxLength(width);
    if (unit == TextUnit::GbkBytes) edit->setValidator(new GbkByteLimit(width, edit));
}

void fitNumberBox(QLineEdit* box) {
    const QString widest = QStringLiteral("-") + QString::number(text::kMaxTypedNumber, 'f', 2);
    // The frame and the text margins of a line edit, on both sides.
    constexpr int kFrame = 16;
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + kFrame);
}

std::optional<QString> tooLong(const QString& label, const QString& text, int width, TextUnit unit) {
    if (textLength(text, unit) <= width) return std::nullopt;
    return QStringLiteral("%1不能超过%2个%3。")
        .arg(label)
        .arg(width)
        .arg(unit == TextUnit::GbkBytes ? QStringLiteral("字节") : QStringLiteral("字符"));
}

}  // namespace ui
