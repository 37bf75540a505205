#pragma once
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

// A control under its designed name: the objectName other windows and the
// tests find it by.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A push button under its designed name, with its caption; the windows
// give the two in either order.
inline QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}
inline QPushButton* button(const QString& caption, const char* name, QWidget* parent = nullptr) {
    return named(new QPushButton(caption, parent), name);
}

// A tool button under its designed name, with its caption.
inline QToolButton* toolButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QString::fromUtf8(caption));
    return b;
}

// A combo box one may also type into; typing adds no item to its list.
inline QComboBox* editableCombo(QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Gives `to` the items of `from`; its text becomes that of `from`
// (withText) or stays as it was.
inline void copyItems(const QComboBox* from, QComboBox* to, bool withText) {
    const QString text = to->currentText();
    to->clear();
    for (int i = 0; i < from->count(); ++i) to->addItem(from->itemText(i));
    to->setEditText(withText ? from->currentText() : text);
}

// Gives `to` the items `items`; its text becomes `text` when given, or
// stays as it was.
inline void setItems(QComboBox* to, const QStringList& items, const std::optional<QString>& text = std::nullopt) {
    const QString kept = to->currentText();
    to->clear();
    to->addItems(items);
    to->setEditText(text.value_or(kept));
}

}  // namespace ui
