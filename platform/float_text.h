// Numbers to text and back: the general float format, decimal rounding and
// the numeric text rules shared by conversions and the format routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// A finite value rounded to decimal digits: value = 0.d1d2d3... x 10^exponent
// (digits has no leading zero; empty when the value rounded to zero).
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Rounds |value| to `significant` digits (>= 1), halves away from zero on the
// exact binary value. Trailing zeros are kept. value must be finite.
DecimalDigits RoundToSignificant(double value, int significant);
// Rounds to `decimals` digits after the point, halves away from zero on the
// exact binary value. digits may be empty (rounded to zero). value must be finite.
DecimalDigits RoundToDecimals(double value, int decimals);

// General format with `precision` significant digits: fixed notation when the
// rounded value's decimal exponent E (x = d.ddd x 10^E) is in -4 .. precision-1,
// else d.dddE[-]x; trailing zeros dropped; NAN, INF, -INF; -0 gives "0".
std::string FloatToStrGeneral(double value, int precision, char decimalSeparator);
// General format, 15 digits, with the current decimal separator.
std::string FloatToStr(double value);
// General format of a Single: 7 digits.
std::string SingleToStr(float value);
std::string IntToStr(int64_t value);

// StrToInt rules: optional leading blanks, optional sign, decimal digits or
// hex digits after "$", "0x" or "x" (any case), nothing after; the value fits
// 64 bits. False when the text is not such a number.
bool TryStrToInt64(std::string_view text, int64_t& result) noexcept;
// As TryStrToInt64, but the value must fit 32 bits.
bool TryStrToInt(std::string_view text, int32_t& result) noexcept;
// Numeric text: optional blanks around, optional sign, digits with at most
// one decimal separator, optional exponent (E or e, sign, digits); not empty,
// no thousand separators, no hex. False when the text is not such a number
// or its value is beyond the Double range.
bool TryStrToFloat(std::string_view text, double& result, char decimalSeparator) noexcept;
// With the current decimal separator.
bool TryStrToFloat(std::string_view text, double& result) noexcept;

}  // namespace qor
