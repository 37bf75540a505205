#pragma once
#include <QDate>

namespace lunar_table {

// A day of the Chinese calendar as ICU computes it.
struct LunarDay {
    int month = 0;  // 1 to 12
    bool leap = false;
    int day = 0;    // 1 to 30
};

// The Chinese-calendar day of the Western date `date`. Throws
// std::runtime_error when ICU cannot compute it.
LunarDay icuLunarDay(const QDate& date);

}  // namespace lunar_table
