/*
 * Builds a line of widgets for each field and converts between what they show and what a row
 * holds. The constructor runs build once, which fills lines_ in the order of fields_; the other
 * methods pair the two by index, so neither may change afterwards. A save should ask refusal
 * before values, because value gives null for a number it cannot read. Lines count from 0 in these
 * methods, while the "tag" property counts from 1.
 */
#include "finance/record_controls.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "platform/ui/text_limit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace finance {
namespace {

// Boxes span 88 to 273 across the panel, which leaves room for the button of a list line at 283 to
// 317.
constexpr int kLeft = 88;
constexpr int kWidth = 185;
constexpr int kHeight = 22;
// A date box at its minimum shows nothing: the row has no date.
const QDate kNoDate(1900, 1, 1);

QFont boxFont() { return QFont(QStringLiteral("宋体"), 11); }

QString captionOf(const QString& name) { return name + QStringLiteral("： "); }

}  // namespace

// The function giving the choices is called only while building and is not kept, so it need not
// outlive the constructor.
RecordControls::RecordControls(QWidget* panel, std::vector<RecordField> fields, Form form,
                               const std::function<QStringList(const QString&)>& values)
    : fields_(std::move(fields)) {
    build(panel, form, values);
}

RecordControls::~RecordControls() {
    // The panel is the widgets' parent and may have deleted them already. Each QPointer is then
    // null, which prevents a second deletion.
    for (const QPointer<QWidget>& widget : built_)
        if (widget) {
            widget->setEnabled(false);
            delete widget.data();
        }
}

void RecordControls::build(QWidget* panel, Form form,
                           const std::function<QStringList(const QString&)>& values) {
    int top = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const RecordField& field = fields_[i];
        // Tops run 10, 40, 70 and so on: the first line is set at 10, each later one 30 below the
        // line before.
        const int boxTop = i == 0 ? 10 : top + kLineHeight;
        top = boxTop;
        Line line;
        // Every widget has to pass through here: the destructor deletes, and the loop at the end
        // shows, only what built_ lists. It returns a plain QWidget, so callers cast back to the
        // type they have just created.
        const auto keep = [&](QWidget* widget) {
            built_.emplace_back(widget);
            return widget;
        };
        const auto caption = [&](int left, int captionTop, int width, Qt::Alignment align) {
            line.caption = static_cast<QLabel*>(keep(new QLabel(captionOf(field.name), panel)));
            line.caption->setGeometry(left, captionTop, width, kHeight);
            line.caption->setAlignment(align | Qt::AlignVCenter);
        };
        switch (field.type) {
        case FieldType::Text:
        case FieldType::Integer:
        case FieldType::Decimal: {
            // A number box takes any text: the save reads it as the one
            // reader of typed numbers does and refuses what it cannot read,
            // rather than dropping a typed character without a word.
            line.edit = static_cast<QLineEdit*>(keep(new QLineEdit(panel)));
            line.control = line.edit;
            break;
        }
        case FieldType::TextList: {
            line.combo = static_cast<QComboBox*>(keep(new QComboBox(panel)));
            line.combo->setEditable(true);
            // Text typed by hand is a valid value but is not added to the choices.
            line.combo->setInsertPolicy(QComboBox::NoInsert);
            line.combo->addItems(values(field.name));
            line.control = line.combo;
            line.setButton = static_cast<QPushButton*>(keep(new QPushButton(QStringLiteral("设定"), panel)));
            // The button bears the same object name as the line's combo box; its tag of 0 tells
            // them apart, as value controls start at 1.
            line.setButton->setObjectName(field.name);
            line.setButton->setProperty("tag", 0);
            line.setButton->setFont(QFont(QStringLiteral("宋体"), 9));
            line.setButton->setGeometry(283, boxTop, 34, kHeight);
            break;
        }
        case FieldType::Boolean:
            line.check = static_cast<QCheckBox*>(keep(new QCheckBox(captionOf(field.name), panel)));
            // Puts the caption to the left of the box. A check box carries its own caption, so
            // line.caption stays null for it.
            line.check->setLayoutDirection(Qt::RightToLeft);
            line.check->setGeometry(20, boxTop, kWidth, kHeight);
            line.control = line.check;
            break;
        case FieldType::Date:
            line.date = static_cast<QDateEdit*>(keep(new QDateEdit(panel)));
            line.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            line.date->setCalendarPopup(form == Form::View);
            line.date->setMinimumDate(kNoDate);
            // Qt shows this text in place of the minimum date. It is a space because an empty
            // string would switch the feature off and 1900-01-01 would appear.
            line.date->setSpecialValueText(QStringLiteral(" "));
            line.control = line.date;
            break;
        }
        if (!line.check) {
            line.control->setGeometry(kLeft, boxTop, kWidth, kHeight);
            if (field.type == FieldType::Date && form == Form::View)
                caption(21, i == 0 ? 10 : boxTop + 2, kLeft - 21, Qt::AlignLeft);
            else
                caption(0, boxTop, kLeft - 2, Qt::AlignRight);
        }
        line.control->setFont(boxFont());
        line.control->setObjectName(field.name);
        line.control->setProperty("tag", int(i + 1));
        lines_.push_back(line);
    }
    // Widgets added to a panel that is already visible stay hidden until shown.
    for (const QPointer<QWidget>& widget : built_) widget->show();
}

// Checks from the top line down and returns the first problem, so a caller can put the focus on
// that line.
std::optional<RecordControls::Refusal> RecordControls::refusal() const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const RecordField& field = fields_[i];
        const int line = int(i);
        if (field.type == FieldType::Integer || field.type == FieldType::Decimal) {
            const QString typed = lines_[i].edit->text();
            const std::optional<double> number = text::parseWrittenNumber(typed);
            if (!number) return Refusal{line, text::writtenNumberRefusal(field.name, typed)};
            // A fraction is found by comparing with the truncated number: 2.5 differs from 2 and
            // is refused, 3.0 equals 3 and passes.
            if (field.type == FieldType::Integer && *number != std::trunc(*number))
                return Refusal{line, field.name + QStringLiteral("必须为整数。")};
        }
        // A width of 0 or less means no length check. Numbers and dates are measured too, by their
        // text form.
        if (field.width > 0)
            if (const auto tooLong = ui::tooLong(field.name, value(line).toString(), field.width))
                return Refusal{line, *tooLong};
    }
    return std::nullopt;
}

// An index outside the lines makes at() throw std::out_of_range.
QVariant RecordControls::value(int line) const {
    const Line& l = lines_.at(line);
    switch (fields_.at(line).type) {
    case FieldType::Text:
        return l.edit->text();
    case FieldType::TextList:
        return l.combo->currentText();
    case FieldType::Integer:
    case FieldType::Decimal: {
        const std::optional<double> number = text::parseWrittenNumber(l.edit->text());
        if (!number) return QVariant();
        // The cast drops any fraction, so 2.5 would become 2; refusal stops such input before a
        // save gets here.
        if (fields_.at(line).type == FieldType::Integer) return qint64(*number);
        return *number;
    }
    case FieldType::Boolean:
        return l.check->isChecked() ? 1 : 0;
    case FieldType::Date:
        // The minimum date stands for no date, so 1900-01-01 itself cannot be given as a value.
        return l.date->date() == kNoDate ? QVariant() : QVariant(l.date->date().toString(Qt::ISODate));
    }
    return QVariant();
}

std::vector<QVariant> RecordControls::values() const {
    std::vector<QVariant> out;
    for (size_t i = 0; i < lines_.size(); ++i) out.push_back(value(int(i)));
    return out;
}

// Differs from value in that text is trimmed, a number comes back as typed, and a missing date
// gives an empty string, not null.
QString RecordControls::text(int line) const {
    const Line& l = lines_.at(line);
    if (l.check) return l.check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (l.date) return l.date->date() == kNoDate ? QString() : l.date->date().toString(Qt::ISODate);
    return (l.combo ? l.combo->currentText() : l.edit->text()).trimmed();
}

void RecordControls::setNewValues() {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        switch (fields_[i].type) {
        case FieldType::Text:
            l.edit->clear();
            break;
        case FieldType::TextList:
            // The first choice is preselected; with no choices the box is left empty.
            l.combo->setCurrentIndex(l.combo->count() > 0 ? 0 : -1);
            if (l.combo->count() == 0) l.combo->setEditText(QString());
            break;
        case FieldType::Integer:
            l.edit->setText(QStringLiteral("0"));
            break;
        case FieldType::Decimal:
            // The start value hangs on the field's name, so renaming 会员折扣 would make it start at
            // 0.0 like the other decimals.
            l.edit->setText(fields_[i].name == QStringLiteral("会员折扣") ? QStringLiteral("1")
                                                                          : QStringLiteral("0.0"));
            break;
        case FieldType::Boolean:
            l.check->setChecked(false);
            break;
        case FieldType::Date:
            l.date->setDate(os::now().date());
            break;
        }
    }
}

void RecordControls::setValue(int line, const QVariant& value) {
    const Line& l = lines_.at(line);
    // Any number other than 0 ticks the box, -1 included; null or text that is no number leaves it
    // unticked.
    if (l.check) return l.check->setChecked(value.toDouble() != 0);
    if (l.date) {
        // Only the first 10 characters are read, so "2024-03-05T08:30:00" gives 2024-03-05. Null
        // or unreadable text falls back to kNoDate and shows as blank.
        const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return l.date->setDate(date.isValid() ? date : kNoDate);
    }
    setText(line, db::Field(value).asString());
}

// Acts on text, number and list lines only; a check box or date line is left unchanged, so
// setValue has to be used for those.
void RecordControls::setText(int line, const QString& text) {
    const Line& l = lines_.at(line);
    if (l.combo) l.combo->setEditText(text);
    if (l.edit) l.edit->setText(text);
}

}  // namespace finance
