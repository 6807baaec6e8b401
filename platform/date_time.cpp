/*
 * Converts between calendar dates, clock times, text and one double that counts days from
 * 1899-12-30, with the time of day as its fraction. Decoding goes through one rounding step that
 * yields a whole day and a millisecond count, so the date and time of a value describe the same
 * rounded moment. Parsing moves a cursor over the text, takes field order and separators from the
 * locale's settings, and hands the numbers to range-checked encoders. Formatting decodes the value
 * once, then walks the format string and re-enters itself for locale formats. The raising
 * functions wrap the Try versions.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstdlib>

#include "platform/exceptions.h"
#include "platform/local_clock.h"
#include "platform/locale.h"
#include "platform/text_routines.h"

namespace qor {
namespace {

constexpr int64_t DateDelta = 693594;         // days from 0001-01-01 to 1899-12-30, plus one
constexpr int64_t UnixDateDelta = 25569;      // 1970-01-01
constexpr int64_t FirstDay = -693593;         // 0001-01-01
constexpr int64_t LastDay = 2958465;          // 9999-12-31
// 1e11 days are 8.64e18 milliseconds, just under the 9.22e18 that int64_t can hold.
constexpr double SplitLimit = 1e11;           // keeps the millisecond count within 64 bits

// Days of the year that precede a month, indexed by leap year (0 or 1) and then month 1..12;
// column 0 is padding, so the month needs no shift.
constexpr int DaysBefore[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

// Whole days and milliseconds of the day, after rounding to whole milliseconds.
struct SplitValue {
    // For a negative value day counts backwards, while msec still runs forward from midnight,
    // within 0..MSecsPerDay - 1.
    int64_t day = 0;
    int32_t msec = 0;
};

// Works on the absolute value, because the fraction counts forward from midnight even when the
// value is negative: -1.25 gives 108000000 ms, so day -1 and msec 21600000, which is 1899-12-29
// 06:00. For NaN, an infinity or a value beyond SplitLimit it returns false with out zeroed, and
// callers rely on those zeros.
bool Split(double value, SplitValue& out) {
    out = {};
    if (!std::isfinite(value) || std::fabs(value) > SplitLimit) return false;
    // Rounding before the division lets a carry reach the day: 1.9999999999 becomes 172800000 ms,
    // hence day 2 at midnight and not day 1 at 24:00.
    int64_t total = std::llround(std::fabs(value) * MSecsPerDay);
    int64_t day = total / MSecsPerDay;
    out.day = value < 0 ? -day : day;
    out.msec = static_cast<int32_t>(total % MSecsPerDay);
    return true;
}

struct CivilDate {
    int year = 0, month = 0, day = 0;
};

// Proleptic Gregorian calendar date of a day count (days since 1899-12-30).
CivilDate CivilFromDays(int64_t days) {
    // Move the origin to 0000-03-01. With years that start in March the leap day comes last, so
    // one linear formula covers the month lengths. Day 0 gives z = 693899.
    int64_t z = days - UnixDateDelta + 719468;
    // An era is 400 years or 146097 days; the adjustment for negative z makes the division round
    // down. Day 0 falls in era 4 with doe 109511.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections take out the leap days passed so far, so that dividing by 365 gives the year
    // of the era: doe 109511 gives yoe 299 and doy 304.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0, and five of them span 153 days. doy 304 gives mp 9, so December
    // 30, 1899. January and February (mp 10 and 11) belong to the next calendar year, hence the 1
    // added below.
    int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int CurrentYear() { return ReadLocalClock().year; }

// ---- parsing -------------------------------------------------------------

class TextScanner {
public:
    // Keeps a reference, so the text must outlive the scanner.
    explicit TextScanner(const std::string& text) : text_(text) {}

    size_t Position() const { return pos_; }
    // Pass 0 or a value from Position(): AcceptWord subtracts pos_ from the text size unsigned,
    // which needs pos_ to stay within the text.
    void Restore(size_t pos) { pos_ = pos; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    // Returns whether at least one blank was skipped.
    bool SkipBlanks() {
        size_t start = pos_;
        while (!AtEnd() && text_[pos_] == ' ') ++pos_;
        return pos_ != start;
    }

    bool Accept(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // One to maxDigits decimal digits, not followed by another digit.
    bool Number(int maxDigits, int& value, int& digits) {
        // On too many digits the cursor stays after the first maxDigits of them and value holds
        // that part: "12345" with a limit of 4 leaves 1234 and stops before the 5. A caller that
        // goes on after a failure must Restore.
        value = 0;
        digits = 0;
        while (!AtEnd() && IsDigit(text_[pos_])) {
            if (++digits > maxDigits) return false;
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return digits > 0;
    }

    // The locale's or the English AM/PM marker: 0 AM, 1 PM, -1 none.
    int Marker(const FormatSettings& fs) {
        const std::string* markers[] = {&fs.TimeAMString, &fs.TimePMString};
        static const std::string english[] = {"AM", "PM"};
        for (int i = 0; i < 2; ++i)
            if (AcceptWord(*markers[i])) return i;
        for (int i = 0; i < 2; ++i)
            if (AcceptWord(english[i])) return i;
        return -1;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool AcceptWord(const std::string& word) {
        // An empty marker would match at any position and turn the text into a 12-hour time, so it
        // counts as absent.
        if (word.empty() || text_.size() - pos_ < word.size()) return false;
        if (AnsiCompareText(text_.substr(pos_, word.size()), word) != 0) return false;
        pos_ += word.size();
        return true;
    }

    const std::string& text_;
    size_t pos_ = 0;
};

enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y outside quotes decides: "yyyy-mm-dd" gives YMD. A format without such a
// letter falls back to MDY.
DateOrder DateOrderOf(const std::string& shortDateFormat) {
    char quote = 0;
    for (char c : shortDateFormat) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '\'': case '"': quote = c; break;
            case 'd': case 'D': return DateOrder::DMY;
            case 'm': case 'M': return DateOrder::MDY;
            case 'y': case 'Y': return DateOrder::YMD;
            default: break;
        }
    }
    return DateOrder::MDY;
}

// Reads two or three numbers joined by the locale's date separator. It stops after the third,
// leaving the rest for the caller to judge, and sets result only for a date that exists.
bool ScanDate(TextScanner& scan, const FormatSettings& fs, double& result) {
    int value[3], digits[3];
    int count = 0;
    if (!scan.Number(4, value[0], digits[0])) return false;
    count = 1;
    while (count < 3 && scan.Accept(fs.DateSeparator)) {
        if (!scan.Number(4, value[count], digits[count])) return false;
        ++count;
    }
    if (count < 2) return false;
    DateOrder order = DateOrderOf(fs.ShortDateFormat);
    int year, month, day;
    if (count == 2) {
        // Without a year the current one is used. YMD minus its year reads month then day, the
        // same as MDY.
        year = CurrentYear();
        month = order == DateOrder::DMY ? value[1] : value[0];
        day = order == DateOrder::DMY ? value[0] : value[1];
    } else {
        int yearIndex = order == DateOrder::YMD ? 0 : 2;
        year = value[yearIndex];
        // The count of typed digits decides, not the value: "24" is expanded to a full year, while
        // "0024" stays year 24.
        if (digits[yearIndex] <= 2)
            year = ExpandTwoDigitYear(year, CurrentYear(), fs.TwoDigitYearCenturyWindow);
        switch (order) {
            case DateOrder::MDY: month = value[0]; day = value[1]; break;
            case DateOrder::DMY: day = value[0]; month = value[1]; break;
            default: month = value[1]; day = value[2]; break;
        }
    }
    return TryEncodeDate(year, month, day, result);
}

// Reads hour and minute, optional seconds and milliseconds, and an AM/PM marker that may stand
// before or after the time. Optional parts that don't parse are given back to the scanner, so the
// caller's end-of-text check then rejects "10:20:".
bool ScanTime(TextScanner& scan, const FormatSettings& fs, double& result) {
    int marker = scan.Marker(fs);
    scan.SkipBlanks();
    int hour, min, sec = 0, msec = 0, digits;
    if (!scan.Number(2, hour, digits)) return false;
    if (!scan.Accept(fs.TimeSeparator) || !scan.Number(2, min, digits)) return false;
    size_t before = scan.Position();
    if (scan.Accept(fs.TimeSeparator)) {
        if (!scan.Number(2, sec, digits)) {
            scan.Restore(before);  // no seconds; what follows is not part of the time
        } else {
            before = scan.Position();
            // The digits after the point are a count of milliseconds, not a decimal fraction: ".5"
            // is 5 ms and ".500" is 500 ms.
            if (scan.Accept('.') && !scan.Number(3, msec, digits)) scan.Restore(before);
        }
    }
    if (marker < 0) {
        before = scan.Position();
        scan.SkipBlanks();
        marker = scan.Marker(fs);
        if (marker < 0) scan.Restore(before);
    }
    if (marker >= 0) {
        // With a marker the hour must be 1..12. The remainder turns 12 into 0 before PM adds 12,
        // so 12 AM is hour 0, 12 PM is 12 and 3 PM is 15.
        if (hour < 1 || hour > 12) return false;
        hour %= 12;
        if (marker == 1) hour += 12;
    }
    return TryEncodeTime(hour, min, sec, msec, result);
}

bool AtEndAfterBlanks(TextScanner& scan) {
    scan.SkipBlanks();
    return scan.AtEnd();
}

// ---- formatting ----------------------------------------------------------

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool MatchesAt(const std::string& text, size_t pos, const char* word) {
    for (size_t i = 0; word[i]; ++i)
        if (pos + i >= text.size() || UpperAscii(text[pos + i]) != UpperAscii(word[i])) return false;
    return true;
}

// Length of the AM/PM directive at pos, or 0.
size_t AmPmDirectiveAt(const std::string& format, size_t pos) {
    if (MatchesAt(format, pos, "am/pm")) return 5;
    if (MatchesAt(format, pos, "a/p")) return 3;
    if (MatchesAt(format, pos, "ampm")) return 4;
    return 0;
}

// Searches the whole rest of the format, skipping quoted text. After an unclosed quote all that
// remains is literal, so no directive can follow.
bool AmPmFollows(const std::string& format, size_t pos) {
    for (size_t i = pos; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            if (close == std::string::npos) return false;
            i = close;
        } else if (AmPmDirectiveAt(format, i) != 0) {
            return true;
        }
    }
    return false;
}

class DateTimeFormatter {
public:
    // A date that can't be decoded leaves year, month and day at 0; numbers then print as zeros
    // and month names as nothing.
    DateTimeFormatter(const FormatSettings& fs, double value, std::string& out) : fs_(fs), out_(out) {
        DecodeDate(value, year_, month_, day_);
        DecodeTime(value, hour_, min_, sec_, msec_);
        dayOfWeek_ = DayOfWeek(value);
    }

    // Handles one quoted section, literal character or run of equal letters per pass. depth grows
    // with each nested locale format, and an empty format means the default date and time.
    void Append(const std::string& format, int depth) {
        if (depth > 3) return;  // a locale format that names itself
        if (format.empty()) {
            AppendDateAndTime(depth);
            return;
        }
        bool afterHour = false;
        size_t i = 0;
        while (i < format.size()) {
            char c = format[i];
            if (c == '\'' || c == '"') {
                size_t close = format.find(c, i + 1);
                // An unclosed quote takes everything up to the end of the format as literal text.
                size_t end = close == std::string::npos ? format.size() : close;
                out_.append(format, i + 1, end - i - 1);
                i = end == format.size() ? end : end + 1;
                continue;
            }
            if (!IsAsciiLetter(c)) {
                if (c == '/') out_ += fs_.DateSeparator;
                else if (c == ':') out_ += fs_.TimeSeparator;
                else out_ += c;
                ++i;
                continue;
            }
            char upper = UpperAscii(c);
            if (upper == 'A') {
                size_t length = AmPmDirectiveAt(format, i);
                if (length == 0) out_ += c, length = 1;
                else AppendAmPm(format, i, length);
                i += length;
                afterHour = false;
                continue;
            }
            size_t run = 1;
            while (i + run < format.size() && UpperAscii(format[i + run]) == upper) ++run;
            // One or two m's directly after an hour directive mean minutes, even with separators
            // or quoted text between: in "hh:mm" they are minutes, in "dd/mm" the month.
            if (upper == 'M' && afterHour && run <= 2) upper = 'N';
            AppendDirective(upper, run, format, i, depth);
            i += run;
            afterHour = upper == 'H';
        }
    }

private:
    void AppendNumber(int value, int width) {
        std::string digits = std::to_string(value);
        if (static_cast<int>(digits.size()) < width) out_.append(width - digits.size(), '0');
        out_ += digits;
    }

    void AppendName(const std::string* names, int count, int index) {
        // index is 1-based; anything out of range, such as month 0 of an undecodable date, adds
        // nothing.
        if (index >= 1 && index <= count) out_ += names[index - 1];
    }

    void AppendDateAndTime(int depth) {
        Append(fs_.ShortDateFormat, depth + 1);
        // Milliseconds don't count here: a value half a second after midnight shows its date
        // alone.
        if (hour_ != 0 || min_ != 0 || sec_ != 0) {
            out_ += ' ';
            Append(fs_.LongTimeFormat, depth + 1);
        }
    }

    void AppendAmPm(const std::string& format, size_t pos, size_t length) {
        bool pm = hour_ >= 12;
        if (length == 4) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
        } else if (length == 5) {
            // The letters come from the format itself, which keeps their case: "am/pm" at 15:00
            // copies "pm" from pos + 3. The four-letter form takes the locale's strings instead.
            out_.append(format, pm ? pos + 3 : pos, 2);
        } else {
            out_ += format[pm ? pos + 2 : pos];
        }
    }

    void AppendDirective(char directive, size_t run, const std::string& format, size_t pos, int depth) {
        switch (directive) {
            case 'C': AppendDateAndTime(depth); break;
            case 'D':
                if (run <= 2) AppendNumber(day_, static_cast<int>(run));
                else if (run == 3) AppendName(fs_.ShortDayNames.data(), 7, dayOfWeek_);
                else if (run == 4) AppendName(fs_.LongDayNames.data(), 7, dayOfWeek_);
                else if (run == 5) Append(fs_.ShortDateFormat, depth + 1);
                else Append(fs_.LongDateFormat, depth + 1);
                break;
            // The width is a minimum, so 2024 prints in full for both "e" and "ee", unlike "yy",
            // which gives 24.
            case 'E': AppendNumber(year_, run == 1 ? 1 : 2); break;
            case 'G': break;  // Gregorian calendar: no era name
            case 'M':
                if (run <= 2) AppendNumber(month_, static_cast<int>(run));
                else if (run == 3) AppendName(fs_.ShortMonthNames.data(), 12, month_);
                else AppendName(fs_.LongMonthNames.data(), 12, month_);
                break;
            case 'Y':
                if (run <= 2) AppendNumber(year_ % 100, 2);
                else AppendNumber(year_, 4);
                break;
            case 'H': {
                int hour = hour_;
                // The 12-hour clock applies when a marker comes later in the format: hour 0 prints
                // as 12 and 15 as 3. A marker before the hour has no effect on it.
                if (AmPmFollows(format, pos + run)) {
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                AppendNumber(hour, run == 1 ? 1 : 2);
                break;
            }
            case 'N': AppendNumber(min_, run == 1 ? 1 : 2); break;
            case 'S': AppendNumber(sec_, run == 1 ? 1 : 2); break;
            case 'Z': AppendNumber(msec_, run == 1 ? 1 : 3); break;
            case 'T': Append(run == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, depth + 1); break;
            // Unknown letters are copied from the format, not from directive, which has been
            // upper-cased.
            default: out_.append(format, pos, run); break;
        }
    }

    const FormatSettings& fs_;
    std::string& out_;
    uint16_t year_ = 0, month_ = 0, day_ = 0;
    uint16_t hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
    int dayOfWeek_ = 1;
};

[[noreturn]] void RaiseNotValid(const std::string& text, const char* what) {
    throw EConvertError("'" + text + "' is not a valid " + what);
}

}  // namespace

// ---- calendar ------------------------------------------------------------

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return days[month] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, double& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    int64_t y = year - 1;
    // Full years before this one, their leap days, the months before this one, then the day. For
    // 1900-01-01: 693135 + 474 - 18 + 4 + 0 + 1 = 693596, and less DateDelta that is 2.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysBefore[IsLeapYear(year)][month] + day;
    result = static_cast<double>(days - DateDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, double& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // The double factors keep the division from being an integer one, which would give 0 for any
    // valid time; 18:00 gives 0.75.
    result = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

double EncodeDate(int year, int month, int day) {
    double result;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
    return result;
}

double EncodeTime(int hour, int min, int sec, int msec) {
    double result;
    if (!TryEncodeTime(hour, min, sec, msec, result)) throw EConvertError("Invalid argument to time encode");
    return result;
}

void DecodeDate(double value, uint16_t& year, uint16_t& month, uint16_t& day) {
    year = month = day = 0;
    SplitValue split;
    // The range is tested after rounding, so a value that carries past the last day gives zeros
    // too. It also keeps the casts to uint16_t below from losing digits.
    if (!Split(value, split) || split.day < FirstDay || split.day > LastDay) return;
    CivilDate date = CivilFromDays(split.day);
    year = static_cast<uint16_t>(date.year);
    month = static_cast<uint16_t>(date.month);
    day = static_cast<uint16_t>(date.day);
}

void DecodeTime(double value, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
    SplitValue split;
    // The return value isn't needed: a rejected value leaves msec at 0 and decodes as midnight.
    Split(value, split);
    int32_t ms = split.msec;
    hour = static_cast<uint16_t>(ms / 3600000);
    min = static_cast<uint16_t>(ms / 60000 % 60);
    sec = static_cast<uint16_t>(ms / 1000 % 60);
    msec = static_cast<uint16_t>(ms % 1000);
}

int DayOfWeek(double value) {
    SplitValue split;
    // Finite values too large for Split still get a weekday, since the day modulo 7 is enough. NaN
    // and infinities keep day 0 and give 7.
    if (!Split(value, split) && std::isfinite(value)) split.day = static_cast<int64_t>(std::fmod(std::trunc(value), 7.0));
    int64_t r = (split.day + DateDelta) % 7;
    // Days before 0001-01-01 can leave a negative remainder: -1 becomes 6, which is Saturday.
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

double ComposeDateTime(double date, double time) {
    // Matches how Split reads negatives: date -2 with time 0.25 gives -2.25, which decodes to day
    // -2 at 06:00. Adding would give -1.75, day -1 at 18:00.
    return date < 0 ? date - time : date + time;
}

double Now() {
    // One clock reading serves both halves; separate readings could straddle midnight and be off
    // by a day.
    LocalClockTime now = ReadLocalClock();
    return ComposeDateTime(EncodeDate(now.year, now.month, now.day),
                           EncodeTime(now.hour, now.min, now.sec, now.msec));
}

double Date() {
    LocalClockTime now = ReadLocalClock();
    return EncodeDate(now.year, now.month, now.day);
}

double Time() {
    LocalClockTime now = ReadLocalClock();
    return EncodeTime(now.hour, now.min, now.sec, now.msec);
}

// ---- text ----------------------------------------------------------------

std::string FormatDateTime(const std::string& format, double value) {
    std::string out;
    // The formatter holds references to the settings and out, so it is used up within this
    // statement.
    DateTimeFormatter(CurrentFormatSettings(), value, out).Append(format, 0);
    return out;
}

std::string DateToStr(double value) { return FormatDateTime("ddddd", value); }

std::string TimeToStr(double value) { return FormatDateTime("tt", value); }

std::string DateTimeToStr(double value) { return FormatDateTime("c", value); }

int ExpandTwoDigitYear(int year, int currentYear, int window) {
    if (window <= 0) return currentYear - currentYear % 100 + year;
    // The 100-year span starts at threshold. With year 2024 and window 50 that is 1974: 80 gives
    // 1980, while 30 gives 1930, which is too early and becomes 2030. With no window, 80 would
    // give 2080.
    int threshold = currentYear - window;
    int result = threshold - threshold % 100 + year;
    if (result < threshold) result += 100;
    return result;
}

// Use result only when this returns true: trailing text is noticed after the date has been stored.
bool TryStrToDate(const std::string& text, double& result) {
    TextScanner scan(text);
    scan.SkipBlanks();
    return ScanDate(scan, CurrentFormatSettings(), result) && AtEndAfterBlanks(scan);
}

bool TryStrToTime(const std::string& text, double& result) {
    TextScanner scan(text);
    scan.SkipBlanks();
    return ScanTime(scan, CurrentFormatSettings(), result) && AtEndAfterBlanks(scan);
}

bool TryStrToDateTime(const std::string& text, double& result) {
    const FormatSettings& fs = CurrentFormatSettings();
    TextScanner scan(text);
    scan.SkipBlanks();
    double date;
    // A date is tried first, so if both separators are the same character, "10.20" reads as a date
    // when it forms one. Once a date has been read, there is no second try as a time alone.
    if (ScanDate(scan, fs, date)) {
        bool blanks = scan.SkipBlanks();
        if (scan.AtEnd()) {
            result = date;
            return true;
        }
        double time;
        // A blank must separate date and time, and result stays untouched on failure here.
        if (!blanks || !ScanTime(scan, fs, time) || !AtEndAfterBlanks(scan)) return false;
        result = ComposeDateTime(date, time);
        return true;
    }
    // ScanDate may have consumed digits before failing, so start over. A time alone gives a
    // fraction of day 0.
    scan.Restore(0);
    scan.SkipBlanks();
    return ScanTime(scan, fs, result) && AtEndAfterBlanks(scan);
}

double StrToDate(const std::string& text) {
    double result;
    if (!TryStrToDate(text, result)) RaiseNotValid(text, "date");
    return result;
}

double StrToTime(const std::string& text) {
    double result;
    if (!TryStrToTime(text, result)) RaiseNotValid(text, "time");
    return result;
}

double StrToDateTime(const std::string& text) {
    double result;
    // The message quotes the text as passed in, with its blanks.
    if (!TryStrToDateTime(text, result)) RaiseNotValid(text, "date and time");
    return result;
}

}  // namespace qor
