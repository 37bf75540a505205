#pragma once
#include "shell/app_context.h"
#include <QString>
#include <optional>
#include <vector>

// The user-kept dropdown lists: rows of 属性设置表, 类别 naming the list and
// 下拉值 the value. Nothing is unique: a value may stand twice and may be
// empty. Every function throws db::DbError.
namespace products {

struct DropdownRow {
    qint64 rowId = 0;  // the row as the engine numbers it (the table has no key of its own)
    QString value;
};

// The values of `list` in table order.
std::vector<DropdownRow> readDropdownRows(const QString& connStr, const QString& list);

// Why `value` cannot be stored, as the message to show, or nothing.
std::optional<QString> dropdownValueRefusal(const QString& value);

// Appends `value` (as given) to `list`; returns the refusal instead when it
// cannot be stored.
std::optional<QString> addDropdownValue(const QString& connStr, const QString& list, const QString& value);
// Changes one row's value; the row joins `list`.
std::optional<QString> updateDropdownValue(const QString& connStr, qint64 rowId, const QString& list,
                                           const QString& value);
void deleteDropdownValue(const QString& connStr, qint64 rowId);

// The run's lookup lists that show `list` and must be read again after it
// changed; none for lists the windows read fresh. The five document-text
// lists were always read again together.
std::vector<shell::Lookup> lookupsShowing(const QString& list);

// The customer-region list the paste window fills.
inline const QString kCustomerRegions = QStringLiteral("客户区域");

}  // namespace products
