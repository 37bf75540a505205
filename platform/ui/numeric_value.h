#pragma once
#include <QVariant>

namespace ui {

// A value held as a number (not text that looks like one, and not a
// yes/no flag): grids align and sum it, exports write it as a number.
inline bool isNumericValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return true;
    default: return false;
    }
}

}  // namespace ui
