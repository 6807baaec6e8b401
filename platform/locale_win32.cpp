#include "platform/locale.h"

#include <windows.h>

#include <cstdlib>
#include <optional>

// Asked by number: Windows 7 and later answer it, older systems answer nothing.
#ifndef LOCALE_SSHORTTIME
#define LOCALE_SSHORTTIME 0x00000079
#endif

namespace qor {
namespace {

// One locale text of the user's locale; nothing when the system does not answer.
// An answered empty text is a value of its own (24-hour locales have no AM/PM strings).
std::optional<std::string> AnsweredText(LCTYPE type) {
    char buffer[256];
    int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
    if (length <= 0) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(length - 1));
}

// A locale text, or the empty text when the system has none or gives it empty.
std::string LocaleText(LCTYPE type) { return AnsweredText(type).value_or(std::string()); }

void ReadText(LCTYPE type, std::string& field) {
    std::string text = LocaleText(type);
    if (!text.empty()) field = std::move(text);
}

void ReadTextAllowEmpty(LCTYPE type, std::string& field) {
    if (std::optional<std::string> text = AnsweredText(type)) field = std::move(*text);
}

// The long time format without its seconds: "HH:mm:ss" -> "HH:mm", "h:mm:ss tt" -> "h:mm tt".
std::string WithoutSeconds(const std::string& format, char timeSeparator) {
    size_t s = format.find_first_of("sS");
    if (s == std::string::npos) return format;
    size_t end = s;
    while (end < format.size() && (format[end] == 's' || format[end] == 'S')) ++end;
    size_t begin = s;
    if (begin > 0 && (format[begin - 1] == ':' || format[begin - 1] == timeSeparator)) --begin;
    return format.substr(0, begin) + format.substr(end);
}

void ReadChar(LCTYPE type, char& field) {
    std::string text = LocaleText(type);
    if (!text.empty()) field = text[0];
}

void ReadNumber(LCTYPE type, uint8_t& field, int highest) {
    std::string text = LocaleText(type);
    if (text.empty()) return;
    int value = std::atoi(text.c_str());
    if (value >= 0 && value <= highest) field = static_cast<uint8_t>(value);
}

// The system writes the AM/PM marker of a time format as "t" or "tt"; the
// date-time formatter writes it as "ampm".
std::string TranslateTimeFormat(const std::string& format) {
    std::string result;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
            result += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            result += c;
        } else if (c == 't' || c == 'T') {
            while (i + 1 < format.size() && (format[i + 1] == 't' || format[i + 1] == 'T')) ++i;
            result += "ampm";
        } else {
            result += c;
        }
    }
    return result;
}

void ReadTimeFormat(LCTYPE type, std::string& field) {
    std::string text = LocaleText(type);
    if (!text.empty()) field = TranslateTimeFormat(text);
}

FormatSettings UserFormatSettings() {
    FormatSettings s = DefaultFormatSettings();
    ReadChar(LOCALE_SDECIMAL, s.DecimalSeparator);
    ReadChar(LOCALE_STHOUSAND, s.ThousandSeparator);
    ReadChar(LOCALE_SDATE, s.DateSeparator);
    ReadChar(LOCALE_STIME, s.TimeSeparator);
    ReadChar(LOCALE_SLIST, s.ListSeparator);
    ReadText(LOCALE_SSHORTDATE, s.ShortDateFormat);
    ReadText(LOCALE_SLONGDATE, s.LongDateFormat);
    ReadTimeFormat(LOCALE_STIMEFORMAT, s.LongTimeFormat);
    // Older systems (and Wine) do not answer the short time format: derive it.
    if (LocaleText(LOCALE_SSHORTTIME).empty() && !LocaleText(LOCALE_STIMEFORMAT).empty())
        s.ShortTimeFormat = WithoutSeconds(s.LongTimeFormat, s.TimeSeparator);
    else
        ReadTimeFormat(LOCALE_SSHORTTIME, s.ShortTimeFormat);
    ReadTextAllowEmpty(LOCALE_S1159, s.TimeAMString);
    ReadTextAllowEmpty(LOCALE_S2359, s.TimePMString);
    ReadText(LOCALE_SCURRENCY, s.CurrencyString);
    ReadNumber(LOCALE_ICURRENCY, s.CurrencyFormat, 3);
    ReadNumber(LOCALE_INEGCURR, s.NegCurrFormat, 15);
    ReadNumber(LOCALE_ICURRDIGITS, s.CurrencyDecimals, 18);
    for (int i = 0; i < 12; ++i) {
        ReadText(static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + i), s.ShortMonthNames[i]);
        ReadText(static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + i), s.LongMonthNames[i]);
    }
    // The system counts days from Monday (1) to Sunday (7); the settings from Sunday.
    for (int i = 0; i < 7; ++i) {
        int day = (i + 1) % 7;
        ReadText(static_cast<LCTYPE>(LOCALE_SABBREVDAYNAME1 + i), s.ShortDayNames[day]);
        ReadText(static_cast<LCTYPE>(LOCALE_SDAYNAME1 + i), s.LongDayNames[day]);
    }
    return s;
}

}  // namespace

FormatSettings& CurrentFormatSettings() {
    static FormatSettings settings = UserFormatSettings();
    return settings;
}

}  // namespace qor
