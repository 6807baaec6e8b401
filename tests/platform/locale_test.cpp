/*
 * Pins the fixed default format settings field by field, then the month and day names, and outside
 * Windows checks that the current settings match those defaults. Expected texts in the formatting
 * tests, such as "1,234.50", rest on these separators, so a changed default shows up there too.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(DefaultFormatSettings, HoldsTheInvariantValues) {
    const FormatSettings& s = DefaultFormatSettings();
    EXPECT_EQ(s.DecimalSeparator, '.');
    EXPECT_EQ(s.ThousandSeparator, ',');
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.ListSeparator, ',');
    EXPECT_EQ(s.ShortDateFormat, "MM/dd/yyyy");
    EXPECT_EQ(s.LongDateFormat, "dddd, dd MMMM yyyy");
    EXPECT_EQ(s.ShortTimeFormat, "HH:mm");
    EXPECT_EQ(s.LongTimeFormat, "HH:mm:ss");
    EXPECT_EQ(s.TimeAMString, "AM");
    EXPECT_EQ(s.TimePMString, "PM");
    // Built from a single byte, with a cast because 164 does not fit a signed char.
    EXPECT_EQ(s.CurrencyString, std::string(1, static_cast<char>(164)));
    // With both patterns at 0 the symbol stands directly before the amount, and negative amounts
    // go in parentheses.
    EXPECT_EQ(s.CurrencyFormat, 0);
    EXPECT_EQ(s.NegCurrFormat, 0);
    EXPECT_EQ(s.CurrencyDecimals, 2);
    EXPECT_EQ(s.TwoDigitYearCenturyWindow, 50);
}

TEST(DefaultFormatSettings, NamesMonthsAndDaysFromJanuaryAndSunday) {
    const FormatSettings& s = DefaultFormatSettings();
    const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* longMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    // The arrays start at 0, so January is index 0 and a month number from 1 to 12 must be lowered
    // by one before the lookup.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s.ShortMonthNames[i], shortMonths[i]);
        EXPECT_EQ(s.LongMonthNames[i], longMonths[i]);
    }
    const char* shortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* longDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Index 0 is Sunday, not Monday.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.ShortDayNames[i], shortDays[i]);
        EXPECT_EQ(s.LongDayNames[i], longDays[i]);
    }
}

#ifndef _WIN32
// CurrentFormatSettings can be written through, so this also fails if something earlier in the
// same process changed one of these fields and did not restore it.
TEST(CurrentFormatSettings, IsTheDefaultOutsideWindows) {
    const FormatSettings& current = CurrentFormatSettings();
    const FormatSettings& fixed = DefaultFormatSettings();
    EXPECT_EQ(current.DecimalSeparator, fixed.DecimalSeparator);
    EXPECT_EQ(current.ShortDateFormat, fixed.ShortDateFormat);
    EXPECT_EQ(current.LongTimeFormat, fixed.LongTimeFormat);
    EXPECT_EQ(current.LongDayNames, fixed.LongDayNames);
}
#endif

}  // namespace
}  // namespace qor
