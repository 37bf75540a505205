/*
 * Turns a quick period into its first and last day, both counted from the `today` passed in.
 */
#include "documents/period.h"

namespace documents {

std::pair<QDate, QDate> periodRange(Period period, QDate today) {
    switch (period) {
    case Period::Today:
        return {today, today};
    case Period::ThisMonth:
        return {QDate(today.year(), today.month(), 1), today};
    case Period::LastMonth: {
        // For 2024-03-15 this is 2024-03-01, giving 2024-02-01 to 2024-02-29.
        const QDate first = QDate(today.year(), today.month(), 1);
        return {first.addMonths(-1), first.addDays(-1)};
    }
    case Period::ThisYear:
        return {QDate(today.year(), 1, 1), today};
    case Period::All:
        break;
    }
    return {QDate(2001, 1, 1), QDate(2079, 1, 1)};
}

}  // namespace documents
