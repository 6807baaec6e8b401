// The current locale settings come from the user's locale of the system. The suite runs
// under two locales whose settings are known (the 8-bit texts are in their ANSI code page,
// 1252 for both); under any other locale the cases are skipped.

#include <gtest/gtest.h>

#include <string>

#include "platform/date_time.h"
#include "platform/float_text.h"
#include "platform/format.h"
#include "platform/locale.h"

// Last: its macros share names with the portable dispatch constants.
#include <windows.h>


// Vista's locale names: the declarations are XP's, the tests run on a newer system.
#ifndef LOCALE_SNAME
#define LOCALE_SNAME 0x0000005c
#endif
#ifndef LOCALE_NAME_MAX_LENGTH
#define LOCALE_NAME_MAX_LENGTH 85
#endif

namespace qor {
namespace {

struct KnownLocale {
    const char* name;
    char decimalSeparator;
    char thousandSeparator;
    char dateSeparator;
    char listSeparator;
    const char* longTimeFormat;  // the system's "tt" written as "ampm"
    const char* shortTimeFormat;
    const char* amString;        // null: the systems differ (Windows answers "", Wine "AM")
    const char* currency;
    int currencyFormat;
    const char* march;
    const char* sunday;
    const char* monday;
    // Texts made with these settings, for 5 March 2024 14:07:09 and for 1234.5.
    const char* longDate;
    const char* dateTime;
    const char* floatText;
    const char* grouped;
    const char* money;
};

const KnownLocale kLocales[] = {
    {"de-DE", ',', '.', '.', ';', "HH:mm:ss", "HH:mm", nullptr, "\x80", 3, "M\xE4rz", "Sonntag", "Montag",
     "Dienstag, 5. M\xE4rz 2024", "5.3.2024 14:07:09", "1234,5", "1.234,50", "1.234,50 \x80"},
    {"en-US", '.', ',', '/', ',', "h:mm:ss ampm", "h:mm ampm", "AM", "$", 0, "March", "Sunday", "Monday",
     "Tuesday, March 5, 2024", "3/5/2024 2:07:09 PM", "1234.5", "1,234.50", "$1,234.50"},
};

std::string SystemLocaleName() {
    char name[LOCALE_NAME_MAX_LENGTH] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SNAME, name, sizeof name);
    return name;
}

const KnownLocale* CurrentKnownLocale() {
    const std::string name = SystemLocaleName();
    for (const KnownLocale& locale : kLocales)
        if (name == locale.name) return &locale;
    return nullptr;
}

TEST(SystemLocale, SettingsAreTheUsersLocale) {
    const KnownLocale* expected = CurrentKnownLocale();
    if (!expected) GTEST_SKIP() << "no expectations for locale " << SystemLocaleName();
    const FormatSettings& s = CurrentFormatSettings();
    EXPECT_EQ(s.DecimalSeparator, expected->decimalSeparator);
    EXPECT_EQ(s.ThousandSeparator, expected->thousandSeparator);
    EXPECT_EQ(s.DateSeparator, expected->dateSeparator);
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.ListSeparator, expected->listSeparator);
    EXPECT_EQ(s.LongTimeFormat, expected->longTimeFormat);
    EXPECT_EQ(s.ShortTimeFormat, expected->shortTimeFormat);
    if (expected->amString) {
        EXPECT_EQ(s.TimeAMString, expected->amString);
    }
    EXPECT_EQ(s.CurrencyString, expected->currency);
    EXPECT_EQ(s.CurrencyFormat, expected->currencyFormat);
    EXPECT_EQ(s.LongMonthNames[2], expected->march);
    // The system counts days from Monday, the settings from Sunday.
    EXPECT_EQ(s.LongDayNames[0], expected->sunday);
    EXPECT_EQ(s.LongDayNames[1], expected->monday);
}

TEST(SystemLocale, TextServicesFollowTheUsersLocale) {
    const KnownLocale* expected = CurrentKnownLocale();
    if (!expected) GTEST_SKIP() << "no expectations for locale " << SystemLocaleName();
    const double moment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    EXPECT_EQ(FormatDateTime("dddddd", moment), expected->longDate);
    EXPECT_EQ(DateTimeToStr(moment), expected->dateTime);
    EXPECT_EQ(StrToDateTime(expected->dateTime), moment);
    EXPECT_EQ(FloatToStr(1234.5), expected->floatText);
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), expected->grouped);
    EXPECT_EQ(Format("%m", {1234.5}), expected->money);
}

}  // namespace
}  // namespace qor
