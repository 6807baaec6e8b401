#pragma once
// Date-time values: days since 1899-12-30 00:00, the fraction is the time of day.

#include <cstdint>
#include <string>

namespace qor {

inline constexpr double MinDateTime = -693593.0;   // 0001-01-01
inline constexpr double MaxDateTime = 2958465.0;   // 9999-12-31
inline constexpr int32_t MSecsPerDay = 86400000;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// Raise EConvertError "Invalid argument to date encode" / "... time encode".
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, double& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, double& result);

// The value is rounded to whole milliseconds first, carrying into the day.
// A value outside 0001-01-01 .. 9999-12-31 decodes to 0, 0, 0.
void DecodeDate(double value, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(double value, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
int DayOfWeek(double value);  // 1 = Sunday .. 7 = Saturday

// A date and a time of day as one value; a negative date counts the time backwards.
double ComposeDateTime(double date, double time);

double Now();
double Date();
double Time();

std::string DateToStr(double value);
std::string TimeToStr(double value);
std::string DateTimeToStr(double value);

// Raise EConvertError "'S' is not a valid date" / "... time" / "... date and time".
double StrToDate(const std::string& text);
double StrToTime(const std::string& text);
double StrToDateTime(const std::string& text);
bool TryStrToDate(const std::string& text, double& result);
bool TryStrToTime(const std::string& text, double& result);
bool TryStrToDateTime(const std::string& text, double& result);

// The year a one- or two-digit year stands for: the first year not before
// currentYear - window that ends in those digits.
int ExpandTwoDigitYear(int year, int currentYear, int window);

std::string FormatDateTime(const std::string& format, double value);

}  // namespace qor
