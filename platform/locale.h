#pragma once
// Locale settings used by the text and date services.

#include <array>
#include <cstdint>
#include <string>

namespace qor {

struct FormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    std::string ShortDateFormat = "MM/dd/yyyy";
    std::string LongDateFormat = "dddd, dd MMMM yyyy";
    std::string ShortTimeFormat = "HH:mm";
    std::string LongTimeFormat = "HH:mm:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string CurrencyString = "\xA4";
    uint8_t CurrencyFormat = 0;    // 0 $1, 1 1$, 2 $ 1, 3 1 $
    uint8_t NegCurrFormat = 0;     // 0 ($1) ... 15 (1 $)
    uint8_t CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
    // Index 0 = Sunday.
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

// The fixed invariant settings.
const FormatSettings& DefaultFormatSettings();

// The settings every routine uses: the user's locale on Windows, the default elsewhere.
// Writable so that embedding programs and tests can adjust them.
FormatSettings& CurrentFormatSettings();

}  // namespace qor
