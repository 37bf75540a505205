#include "platform/os/locale_formats.h"
#include <gtest/gtest.h>

// Before any login sets them: the tools and the till's receipts write dates
// this way on a computer in any locale, the C locale of a fresh server too.
TEST(LocaleFormats, DatesAndTimesHaveTheProgramsFormBeforeAnyLogin) {
    const QDateTime printed(QDate(2026, 12, 16), QTime(17, 18, 2));
    EXPECT_EQ(os::formatDate(printed.date()), QStringLiteral("2026-12-16"));
    EXPECT_EQ(os::formatDateTime(printed), QStringLiteral("2026-12-16 17:18:02"));
}
