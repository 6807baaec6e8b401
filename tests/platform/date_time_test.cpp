/*
 * Tests date and time values held as a double, where the whole part counts days from 12/30/1899
 * and the fraction is the time of day. The first group covers encoding, decoding and calendar
 * rules, the second turns values into text through format strings, and the third parses text back.
 * Formatting and parsing both depend on shared locale settings, which some tests change through a
 * LocaleGuard. Two helpers decode a value into its parts and compare them, so that a failed check
 * names the part that is wrong.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/platform/text_test_support.h"

namespace qor {
namespace {

using testing::ExpectRaises;
using testing::LocaleGuard;

struct Parts {
    int year, month, day, hour, min, sec, msec;
};

// Date and time are decoded by two separate calls on the same value. They have to agree on
// rounding, or a moment just before midnight could get the old day with the new time.
Parts Decode(double value) {
    uint16_t y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    return {y, m, d, h, n, s, ms};
}

void ExpectParts(double value, Parts expected) {
    SCOPED_TRACE(value);
    Parts p = Decode(value);
    EXPECT_EQ(p.year, expected.year);
    EXPECT_EQ(p.month, expected.month);
    EXPECT_EQ(p.day, expected.day);
    EXPECT_EQ(p.hour, expected.hour);
    EXPECT_EQ(p.min, expected.min);
    EXPECT_EQ(p.sec, expected.sec);
    EXPECT_EQ(p.msec, expected.msec);
}

// Month, day, minute and second have one digit, so padding shows in the formatted text, and the
// hour is past noon, so the 12-hour clock differs from the 24-hour one. The 45 milliseconds tell
// "z" from "zz".
const double kSample = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);

// ---- calendar ------------------------------------------------------------

TEST(DateTime, DayNumbers) {
    // Each row is checked in both directions. The table holds the zero day, the days on either
    // side of it, a leap day, and the first and last dates of the calendar, 0001-01-01 and
    // 9999-12-31.
    struct Row {
        int year, month, day;
        double value;
    } rows[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},         {1900, 1, 1, 2},      {2000, 1, 1, 36526},
        {2024, 1, 1, 45292},   {2024, 2, 29, 45351},      {2024, 3, 5, 45356},  {1, 1, 1, -693593},
        {9999, 12, 31, 2958465}, {1899, 12, 29, -1},      {1600, 3, 1, -109511},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        // Exact comparison works because whole numbers of this size have an exact double.
        EXPECT_EQ(EncodeDate(r.year, r.month, r.day), r.value);
        ExpectParts(r.value, {r.year, r.month, r.day, 0, 0, 0, 0});
    }
}

TEST(DateTime, FractionIsTheTimeOfDay) {
    ExpectParts(0.5, {1899, 12, 30, 12, 0, 0, 0});
    ExpectParts(0.25, {1899, 12, 30, 6, 0, 0, 0});
    // The fraction counts by its size, whatever the sign, so -0.25 is 6:00 on day 0, just like
    // 0.25. In the same way -1.25 is day -1 at 6:00, not a quarter of a day before it.
    ExpectParts(-0.25, {1899, 12, 30, 6, 0, 0, 0});
    ExpectParts(-1.25, {1899, 12, 29, 6, 0, 0, 0});
    ExpectParts(kSample, {2024, 3, 5, 14, 7, 9, 45});
}

TEST(DateTime, RoundsToMillisecondsBeforeSplitting) {
    // This is about 0.0009 milliseconds short of midnight. It rounds up to a full day, and the
    // carry has to reach the date, giving 12/31 at 0:00.
    ExpectParts(0.99999999999, {1899, 12, 31, 0, 0, 0, 0});
    ExpectParts(EncodeTime(10, 0, 0, 0) - 1e-10, {1899, 12, 30, 10, 0, 0, 0});
    // 0.6 of a millisecond rounds up to 1 instead of being cut to 0.
    ExpectParts(1.0 / 86400000 * 0.6, {1899, 12, 30, 0, 0, 0, 1});
}

// The first two values lie one day outside either end of the calendar. Huge, infinite and NaN
// values must be caught before any conversion to an integer, which C++ leaves undefined for them.
// The time parts are zero as well, not just the date.
TEST(DateTime, ValuesOutsideTheCalendarDecodeToZero) {
    ExpectParts(-693594, {0, 0, 0, 0, 0, 0, 0});
    ExpectParts(2958466, {0, 0, 0, 0, 0, 0, 0});
    ExpectParts(1e300, {0, 0, 0, 0, 0, 0, 0});
    ExpectParts(std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0, 0, 0, 0});
    ExpectParts(-std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0});
}

TEST(DateTime, EncodeDateChecksItsArguments) {
    // Covers a leap day in a common year, days past the end of a month, zeros, negative numbers,
    // and the years just outside 1 to 9999.
    const int bad[][3] = {{2023, 2, 29}, {2024, 2, 30}, {0, 1, 1},  {10000, 1, 1},
                          {2024, 0, 1},  {2024, 13, 1}, {2024, 4, 31}, {2024, 1, 0}, {-5, -5, -5}};
    for (const auto& b : bad) {
        SCOPED_TRACE(::testing::PrintToString(b));
        ExpectRaises([&] { EncodeDate(b[0], b[1], b[2]); }, "EConvertError", "Invalid argument to date encode");
    }
}

TEST(DateTime, EncodeTime) {
    EXPECT_EQ(EncodeTime(18, 0, 0, 0), 0.75);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0);
    // The last millisecond of the day is 86399999 of 86400000. A small tolerance is allowed, as
    // the fraction has no exact double.
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000);
    // Each of the first four rows puts one part just over its limit. Hour 24 is refused too and
    // does not mean the next midnight.
    const int bad[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
    for (const auto& b : bad) {
        SCOPED_TRACE(::testing::PrintToString(b));
        ExpectRaises([&] { EncodeTime(b[0], b[1], b[2], b[3]); }, "EConvertError",
                     "Invalid argument to time encode");
    }
}

// Days are numbered from Sunday as 1 to Saturday as 7, and day 0 was a Saturday. Negative days
// must still land in 1 to 7, which a plain remainder in C++ would not ensure.
TEST(DateTime, DayOfWeek) {
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(45292), 2);
    EXPECT_EQ(DayOfWeek(-1), 6);
    EXPECT_EQ(DayOfWeek(45356.9), 3);  // a Tuesday afternoon
    EXPECT_EQ(DayOfWeek(-693593), 2);  // 0001-01-01 was a Monday
    // Walks one week from Monday 45292: the first step gives 0 + 1 + 1 = 2, the sixth gives 7 for
    // Saturday, and the seventh wraps to 1 for Sunday.
    for (double v = 45292; v < 45299; ++v) EXPECT_EQ(DayOfWeek(v), static_cast<int>(v - 45292 + 1) % 7 + 1);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    // Centuries are common years unless 400 divides them, so 2000 has a February 29 and 1900 does
    // not.
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2023, m), lengths[m - 1]) << m;
    // A month outside 1 to 12 gives 0 and does not throw.
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(DateTime, ClockReadings) {
    double now = Now();
    double today = Date();
    double time = Time();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_EQ(today, std::floor(today));
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
    // The clock is read separately for each value, so midnight may pass in between. A difference
    // of one day is therefore accepted.
    EXPECT_LE(std::fabs(std::floor(now) - today), 1);
}

// ---- text ----------------------------------------------------------------

TEST(DateTime, ToText) {
    EXPECT_EQ(DateToStr(45356), "03/05/2024");
    EXPECT_EQ(DateToStr(0), "12/30/1899");
    EXPECT_EQ(TimeToStr(0.75), "18:00:00");
    EXPECT_EQ(DateTimeToStr(45356), "03/05/2024");
    EXPECT_EQ(DateTimeToStr(45356.5), "03/05/2024 12:00:00");
    EXPECT_EQ(DateTimeToStr(0.25), "12/30/1899 06:00:00");
    EXPECT_EQ(DateTimeToStr(EncodeTime(0, 0, 0, 500)), "12/30/1899");  // milliseconds alone do not count
}

// Directives ignore case, and a run of letters picks the form: "d" is a number, "ddd" a short
// name, "dddd" a full name. A run longer than the longest form acts like that form. An am/pm
// marker anywhere switches the hour to the 12-hour clock, even an hour standing before it, so the
// whole format has to be considered before "h" is written. An empty format acts like "c".
TEST(FormatDateTime, Directives) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"d/m/yy", "5/3/24"},
        {"dddd, mmmm d, yyyy", "Tuesday, March 5, 2024"},
        {"ddd dd mmm", "Tue 05 Mar"},
        {"h:mm am/pm", "2:07 pm"},
        {"hh:nn AMPM", "02:07 PM"},
        {"h:nn a/p", "2:07 p"},
        {"h:nn A/P", "2:07 P"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h:nn Am/pM", "2:07 pM"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"z", "45"},
        {"zz", "045"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"dddddd", "Tuesday, 05 March 2024"},
        {"ddddd", "03/05/2024"},
        {"\"Day\" d", "Day 5"},
        {"'Day' d", "Day 5"},
        {"c", "03/05/2024 14:07:09"},
        {"", "03/05/2024 14:07:09"},
        {"YYYY MM DD HH NN SS", "2024 03 05 14 07 09"},
        {"y yy yyy yyyy", "24 24 2024 2024"},
        {"e ee", "2024 2024"},
        {"g gg.", " ."},
        {"m mm mmm mmmm mmmmm", "3 03 Mar March March"},
        {"ddddddd", "Tuesday, 05 March 2024"},
        {"h n s", "14 7 9"},
        {"hh mm", "14 07"},            // minutes after an hour
        {"hh'h'mm", "14h07"},         // quoted text between
        {"hh, mmmm", "14, March"},    // the long form is always the month
        {"hh dd mm", "14 05 03"},     // a letter directive between
        {"mm", "03"},
        {"h:mm:ss x", "14:07:09 x"},
        {"[yyyy/mm/dd]", "[2024/03/05]"},
    };
    // The "mm" rows depend on what came before. Right after an hour it means minutes, so "hh mm"
    // gives 14 07, and quoted text between does not change that. Another directive between does,
    // so "hh dd mm" ends in the month, 03.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, kSample), c.expected);
    }
}

TEST(FormatDateTime, DateAloneAndTwelveHourClock) {
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "03/05/2024");
    // The edges of the 12-hour clock: hours 0 and 12 are both written as 12, with am and pm, and
    // 13 starts again at 1.
    const struct {
        int hour;
        const char* expected;
    } clock[] = {{0, "12 am"}, {1, "1 am"}, {11, "11 am"}, {12, "12 pm"}, {13, "1 pm"}, {23, "11 pm"}};
    for (const auto& c : clock) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(c.hour, 0, 0, 0)), c.expected);
    }
    EXPECT_EQ(FormatDateTime("hh ampm", EncodeTime(0, 0, 0, 0)), "12 AM");
    EXPECT_EQ(FormatDateTime("hh 'am/pm'", EncodeTime(15, 0, 0, 0)), "15 am/pm");  // quoted: no directive
}

TEST(FormatDateTime, FollowsTheLocale) {
    LocaleGuard locale;
    FormatSettings& s = locale.settings();
    s.DateSeparator = '.';
    s.TimeSeparator = '-';
    s.ShortDateFormat = "dd/mm/yyyy";
    s.TimeAMString = "vorm.";
    s.TimePMString = "nachm.";
    // The names are indexed from 0, so March, month 3, is entry 2.
    s.LongMonthNames[2] = "M\xE4rz";
    // The slash and the colon in a format are placeholders for the locale's separators, not
    // literal characters, so they come out here as a dot and a hyphen.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kSample), "05.03.2024 14-07");
    EXPECT_EQ(FormatDateTime("ddddd", kSample), "05.03.2024");
    EXPECT_EQ(FormatDateTime("h ampm", kSample), "2 nachm.");
    EXPECT_EQ(FormatDateTime("mmmm", kSample), "M\xE4rz");
}

// "c" expands to the short date format, which is "c" again, and "tt" refers to itself in the same
// way. Without a limit on the nesting this would recurse until the stack ran out. Only its ending
// is checked, not the text.
TEST(FormatDateTime, SelfReferringLocaleFormatsEnd) {
    LocaleGuard locale;
    locale.settings().ShortDateFormat = "c";
    locale.settings().LongTimeFormat = "tt";
    EXPECT_NO_THROW(FormatDateTime("c", kSample));
}

TEST(FormatDateTime, ValuesOutsideTheCalendarDoNotFail) {
    // The date decodes to zeros, so the year prints as 0000 and the month name is empty, leaving
    // two spaces. The weekday is still worked out from the day number: -1000000 leaves the same
    // remainder by 7 as -1, which is a Friday.
    EXPECT_EQ(FormatDateTime("yyyy mmm ddd", -1e6), "0000  Fri");
    EXPECT_EQ(FormatDateTime("mmmm", std::numeric_limits<double>::quiet_NaN()), "");
}

// ---- parsing -------------------------------------------------------------

TEST(StrToDate, Accepts) {
    // A date without a year takes the current one, so the expected value for "3/5" has to be built
    // from today's date.
    int year = static_cast<int>(Decode(Date()).year);
    // Two digits go through the century window, but three or four are taken as they stand: "0099"
    // and "099" are the year 99. Spaces around the whole text are ignored.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"3/5/2024", 45356},
        {"03/05/24", 45356},
        {"  3/5/2024  ", 45356},
        {"3/5/0099", EncodeDate(99, 3, 5)},
        {"3/5/099", EncodeDate(99, 3, 5)},
        {"2/29/2024", 45351},
        {"12/31/9999", 2958465},
        {"3/5", EncodeDate(year, 3, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDate(c.text), c.expected);
    }
}

TEST(StrToDate, Rejects) {
    // Spaces inside the date are refused although outer ones are accepted, and so are trailing
    // text, empty parts, a missing day and a fifth digit in the year.
    const char* texts[] = {"5.3.2024", "2/30/2024", "13/1/2024", "3/5/2024 14:30", "3/5/2024x", "Mar 5, 2024",
                           "", "  ", "3", "3/", "3/5/", "3/5/12345", "3//5", "3 / 5 / 2024", "-3/5/2024",
                           "0/5/2024", "3/5/10000"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The message quotes the text as it was passed in, outer spaces included, so trimming must
        // not touch the copy kept for the error.
        ExpectRaises([&] { StrToDate(text); }, "EConvertError", std::string("'") + text + "' is not a valid date");
    }
}

// The window is the hundred years starting at the current year less the last argument. For 2025
// and 50 it runs from 1975 to 2074, so 75 gives 1975 and 74 gives 2074. A window of 0 keeps the
// current century instead: 24 in 2025 gives 2024, not 2124.
TEST(StrToDate, TwoDigitYearsUseTheCenturyWindow) {
    EXPECT_EQ(ExpandTwoDigitYear(75, 2025, 50), 1975);
    EXPECT_EQ(ExpandTwoDigitYear(74, 2025, 50), 2074);
    EXPECT_EQ(ExpandTwoDigitYear(0, 2025, 50), 2000);
    EXPECT_EQ(ExpandTwoDigitYear(99, 2025, 50), 1999);
    EXPECT_EQ(ExpandTwoDigitYear(50, 2000, 50), 1950);
    EXPECT_EQ(ExpandTwoDigitYear(49, 2000, 50), 2049);
    EXPECT_EQ(ExpandTwoDigitYear(24, 2025, 0), 2024);
}

// The short date format sets the order of the parts. With only two numbers the year is dropped and
// the order of the other two is kept, so "5.3" is day and month while "3-5" is month and day.
TEST(StrToDate, FollowsTheShortDateOrder) {
    LocaleGuard locale;
    FormatSettings& s = locale.settings();
    s.DateSeparator = '.';
    s.ShortDateFormat = "dd.MM.yyyy";
    EXPECT_EQ(StrToDate("5.3.2024"), 45356);
    EXPECT_EQ(StrToDate("5.3"), EncodeDate(Decode(Date()).year, 3, 5));
    s.DateSeparator = '-';
    s.ShortDateFormat = "yyyy-MM-dd";
    EXPECT_EQ(StrToDate("2024-3-5"), 45356);
    EXPECT_EQ(StrToDate("3-5"), EncodeDate(Decode(Date()).year, 3, 5));
    ExpectRaises([] { StrToDate("3/5/2024"); }, "EConvertError", "'3/5/2024' is not a valid date");
    // If the quoted D were counted, the day would appear to come first and the year 2024 would be
    // read as a day.
    s.ShortDateFormat = "'Day' yyyy-MM-dd";  // quoted letters do not count
    EXPECT_EQ(StrToDate("2024-3-5"), 45356);
}

TEST(StrToTime, Accepts) {
    const double halfPastTwo = EncodeTime(14, 30, 0, 0);
    // The marker may stand before or after the time, in either case and without a space. 12 AM is
    // 0 and 12 PM is 0.5. Digits after the dot are a count of milliseconds, not a decimal
    // fraction, so ".5" means 5 and not 500.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"14:30", halfPastTwo},
        {"2:30 PM", halfPastTwo},
        {"2:30pm", halfPastTwo},
        {"PM 2:30", halfPastTwo},
        {" 02:30:00 pm ", halfPastTwo},
        {"12:00 AM", 0},
        {"12:00 PM", 0.5},
        {"12:30 am", EncodeTime(0, 30, 0, 0)},
        {"0:00", 0},
        {"23:59:59", EncodeTime(23, 59, 59, 0)},
        {"14:30:15.250", EncodeTime(14, 30, 15, 250)},
        {"14:30:15.5", EncodeTime(14, 30, 15, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(StrToTime(c.text), c.expected);
    }
}

TEST(StrToTime, Rejects) {
    // Minutes are required, so "14" alone fails. With a marker the hour must be 1 to 12, which
    // rules out both "13:00 PM" and "0:30 AM". At most three digits may follow the dot, and a
    // second marker is refused.
    const char* texts[] = {"25:00", "14", "", "14:", "14:60", "14:30:60", "13:00 PM", "0:30 AM", "14:30 x",
                           "14.30", "1:2:3:4", "14:30:15.", "14:30:15.1234", "100:00", "AM", "2:30 PM PM"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ExpectRaises([&] { StrToTime(text); }, "EConvertError", std::string("'") + text + "' is not a valid time");
    }
}

TEST(StrToTime, AcceptsTheLocaleMarkers) {
    LocaleGuard locale;
    locale.settings().TimeAMString = "vorm.";
    locale.settings().TimePMString = "nachm.";
    // The separator is now the same character that ends both markers, so the dot in "nachm." must
    // be read as part of the marker and not as the start of another time part.
    locale.settings().TimeSeparator = '.';
    EXPECT_DOUBLE_EQ(StrToTime("2.30 nachm."), EncodeTime(14, 30, 0, 0));
    // The English markers go on working beside those of the locale, and both kinds are matched
    // without case.
    EXPECT_DOUBLE_EQ(StrToTime("2.30 PM"), EncodeTime(14, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("VORM. 9.15"), EncodeTime(9, 15, 0, 0));
}

TEST(StrToDateTime, DateTimeOrBoth) {
    EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2024 14:30"), 45356 + EncodeTime(14, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2024"), 45356);
    EXPECT_DOUBLE_EQ(StrToDateTime("  3/5/2024   2:30 pm "), 45356 + EncodeTime(14, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("14:30"), EncodeTime(14, 30, 0, 0));
    // The date is -1 and the time 0.25, and the time is subtracted: -1 - 0.25 = -1.25. Adding it
    // would give -0.75, which decodes to 18:00 on the following day.
    EXPECT_DOUBLE_EQ(StrToDateTime("12/29/1899 06:00"), -1.25);  // the time counts back from a negative date
    // The date has to come first, with a space before the time; "3/5/202414:30" is not split by
    // guessing. One bad half makes the whole text fail, and the message speaks of a date and time.
    const char* texts[] = {"xx", "", "3/5/202414:30", "3/5/2024 25:00", "3/5/2024 14:30 x", "14:30 3/5/2024"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ExpectRaises([&] { StrToDateTime(text); }, "EConvertError",
                     std::string("'") + text + "' is not a valid date and time");
    }
}

TEST(StrToDateTime, RoundTripsTheTextForms) {
    // The values have no milliseconds, because the text form drops them. Midnight values come back
    // from a bare date, and the year 1 has to be written with leading zeros, or the century window
    // would move it.
    for (double value : {45356.0, 45356.5, 0.25, 2958465.75, EncodeDate(1, 1, 1)}) {
        SCOPED_TRACE(value);
        EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value)), value);
    }
}

}  // namespace
}  // namespace qor
