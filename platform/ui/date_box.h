#pragma once
#include "platform/ui/named_controls.h"
#include <QDate>
#include <QDateEdit>

namespace ui {

// A date box showing dates as the shop writes them (2024-03-05), with a
// calendar to pick from; it starts at `date` when one is given.
inline QDateEdit* dateBox(QWidget* parent, const char* name, const QDate& date = {}) {
    auto* box = named(date.isValid() ? new QDateEdit(date, parent) : new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

}  // namespace ui
