#pragma once
#include "finance/record_fields.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace finance {

// The controls the generic forms build from a field list on their panel,
// line under line, and the values they hold as a save writes them. Each
// value control is named after its field and carries its line's number
// (1-based) in the property "tag".
class RecordControls {
public:
    enum class Form { Add, View };
    // `values` gives each `stringlist` line its choices, by field name.
    RecordControls(QWidget* panel, std::vector<RecordField> fields, Form form,
                   const std::function<QStringList(const QString&)>& values);
    ~RecordControls();
    RecordControls(const RecordControls&) = delete;
    RecordControls& operator=(const RecordControls&) = delete;

    // How far below the panel's top the controls reach: 30 for each line.
    static constexpr int kLineHeight = 30;

    const std::vector<RecordField>& fields() const { return fields_; }
    QWidget* control(int line) const { return lines_.at(line).control; }
    // The "设定" button of a `stringlist` line; null for other types.
    QPushButton* setButton(int line) const { return lines_.at(line).setButton; }
    // The first value a save must not write, as its line and the message
    // naming its field: a number box that holds no number (blank, "-", a
    // fraction in a whole-number box, one past text::kMaxTypedNumber), a
    // text longer than its column. Nothing when every value can be written.
    struct Refusal {
        int line;
        QString message;
    };
    std::optional<Refusal> refusal() const;
    // The value as a save writes it: text, whole or decimal number, 1 or 0,
    // "yyyy-MM-dd"; null for a blank number or date.
    QVariant value(int line) const;
    std::vector<QVariant> values() const;
    // The text the control shows, trimmed (a check box: "1" or "0").
    QString text(int line) const;
    // The starting values of a new row.
    void setNewValues();
    // A value as a row holds it.
    void setValue(int line, const QVariant& value);
    void setText(int line, const QString& text);

private:
    struct Line {
        QWidget* control = nullptr;
        QLineEdit* edit = nullptr;
        QComboBox* combo = nullptr;
        QCheckBox* check = nullptr;
        QDateEdit* date = nullptr;
        QPushButton* setButton = nullptr;
        QLabel* caption = nullptr;
    };
    void build(QWidget* panel, Form form, const std::function<QStringList(const QString&)>& values);

    std::vector<RecordField> fields_;
    std::vector<Line> lines_;
    std::vector<QPointer<QWidget>> built_;  // every widget built, for removal
};

}  // namespace finance
