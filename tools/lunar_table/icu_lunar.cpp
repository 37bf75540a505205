#include "tools/lunar_table/icu_lunar.h"
#include <memory>
#include <stdexcept>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace lunar_table {

LunarDay icuLunarDay(const QDate& date) {
    // One calendar for the run: creating it costs far more than a day's look-up.
    static const std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> c(icu::Calendar::createInstance(
            icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU has no Chinese calendar");
        return c;
    }();
    // Noon of the date in the calendar's own zone: the day, whatever the hour.
    constexpr double kDayMs = 86400000.0;
    const double noon = double(QDate(1970, 1, 1).daysTo(date)) * kDayMs + kDayMs / 2;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(noon, status);
    LunarDay result;
    result.month = calendar->get(UCAL_MONTH, status) + 1;
    result.leap = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    result.day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not compute a Chinese date");
    return result;
}

}  // namespace lunar_table
