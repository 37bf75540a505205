#pragma once
#include <QComboBox>
#include <QString>

namespace ui {

// A control under its designed name: the objectName other windows and the
// tests find it by.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A combo box one may also type into; typing adds no item to its list.
inline QComboBox* editableCombo(QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

}  // namespace ui
