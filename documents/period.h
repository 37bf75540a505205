#pragma once
#include <QDate>
#include <utility>

namespace documents {

// The quick period buttons of the lists and the stock view: 今天, 本月, 上月,
// 今年 and 全部 (the whole range a list's dates can hold).
enum class Period { Today, ThisMonth, LastMonth, ThisYear, All };
std::pair<QDate, QDate> periodRange(Period period, QDate today);

}  // namespace documents
