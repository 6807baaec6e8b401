/*
 * Converts doubles and integers to text and back, and rounds doubles to decimal digits with halves
 * going away from zero on the exact binary value. Rounding rests on Render, which lets
 * std::to_chars write scientific digits; RoundPositive cuts them and carries, and asks for the
 * exact digits only when the short rendering looks like a tie. The public rounding functions
 * return early for zero, work on the absolute value and set the sign last. FloatToStrGeneral lays
 * the rounded digits out as fixed or exponent text. The parsers write their result only on
 * success.
 */
#include "platform/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/locale.h"

namespace qor {

namespace {

// A double has at most 767 significant decimal digits; 780 renders it exactly.
constexpr int kExactDigits = 780;
// Guard digits rendered beyond the rounding position.
constexpr int kGuardDigits = 6;

// x > 0 written as 0.digits x 10^exponent with `count` digits, rounded to
// nearest by the conversion.
struct Rendering {
  std::string digits;
  int exponent = 0;
};

// Scientific form puts one digit before the point, so precision count - 1 gives count digits. The
// point then moves one place left and the exponent grows by one: 125 with count 3 prints as
// 1.25e+02 and becomes digits 125 with exponent 3.
Rendering Render(double x, int count) {
  char buf[kExactDigits + 32];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, count - 1);
  Rendering out;
  const char* p = buf;
  out.digits.reserve(static_cast<size_t>(count));
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') out.digits.push_back(*p);
  int exp10 = 0;
  // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
  // read.
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
  out.exponent = exp10 + 1;
  return out;
}

char DigitAt(const std::string& digits, int i) {
  return i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
}

// True when the digits from position keep on read exactly 5 followed by zeros
// within the guard digits (the value may be a tie).
bool LooksLikeTie(const Rendering& r, int keep) {
  if (DigitAt(r.digits, keep) != '5') return false;
  for (int i = keep + 1; i < keep + kGuardDigits; ++i)
    if (DigitAt(r.digits, i) != '0') return false;
  return true;
}

// Rounds x > 0 to `keep` >= 0 digits counted from its leading digit, halves
// away from zero on the exact value.
DecimalDigits RoundPositive(double x, int keep) {
  Rendering r = Render(x, std::min(keep + kGuardDigits, kExactDigits));
  bool up = DigitAt(r.digits, keep) >= '5';
  // 2.675 kept to 3 digits renders as 267500000, which looks like a tie, but the exact expansion
  // starts 2.67499, so the digit at keep is 4 and the result stays 2.67. A true tie such as 0.125
  // kept to 2 digits still reads 5 and goes up to 0.13.
  if (up && LooksLikeTie(r, keep) && keep + kGuardDigits < kExactDigits) {
    // The guard digits may have been rounded up to the half: decide on the exact digits.
    Rendering exact = Render(x, kExactDigits);
    up = DigitAt(exact.digits, keep) >= '5';
  }
  DecimalDigits out;
  out.exponent = r.exponent;
  out.digits = r.digits.substr(0, std::min(static_cast<size_t>(keep), r.digits.size()));
  out.digits.resize(static_cast<size_t>(keep), '0');
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && out.digits[static_cast<size_t>(i)] == '9'; --i)
      out.digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++out.digits[static_cast<size_t>(i)];
    } else {
      // All nines (or nothing kept): carry into a new leading digit.
      out.digits.insert(out.digits.begin(), '1');
      // 999.6 kept to 3 digits turns 999 into 1000; dropping the last zero keeps the length at
      // keep while the exponent goes from 3 to 4. With keep 0 the new 1 is the whole result and
      // stays.
      if (keep > 0) out.digits.pop_back();
      ++out.exponent;
    }
  }
  return out;
}

// The exact decimal exponent of x > 0 (x = 0.d... x 10^exponent).
int DecimalExponent(double x) {
  Rendering r = Render(x, 17);
  // Zeros in every place after the first digit may come from rounding up a value just below a
  // power of ten, which would make the exponent one too large, so the exact digits settle it.
  if (r.digits.find_first_not_of('0', 1) == std::string::npos) r = Render(x, kExactDigits);
  return r.exponent;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DecimalDigits RoundToSignificant(double value, int significant) {
  DecimalDigits out;
  if (value == 0) return out;
  out = RoundPositive(std::fabs(value), std::max(significant, 1));
  out.negative = value < 0;
  return out;
}

DecimalDigits RoundToDecimals(double value, int decimals) {
  DecimalDigits out;
  if (value == 0) return out;
  double x = std::fabs(value);
  // Counts the digits from the leading one down to the last wanted decimal. 0.05 to 1 decimal has
  // exponent -1, so keep is 0 and the leading 5 alone decides; it rounds up to digits 1 with
  // exponent 0, which is 0.1.
  int keep = DecimalExponent(x) + decimals;
  // Below zero the value is under a tenth of the last wanted unit, so it rounds to zero.
  if (keep < 0) return out;
  out = RoundPositive(x, keep);
  // A carry into a new leading digit adds an integer digit.
  out.digits.resize(static_cast<size_t>(std::max(out.exponent + decimals, 0)), '0');
  out.negative = value < 0 && !out.digits.empty();
  if (out.digits.find_first_not_of('0') == std::string::npos) out = DecimalDigits{};
  return out;
}

std::string FloatToStrGeneral(double value, int precision, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  DecimalDigits d = RoundToSignificant(value, precision);
  std::string& digits = d.digits;
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exp10 = d.exponent - 1;  // value = d.ddd x 10^exp10
  const int count = static_cast<int>(digits.size());
  std::string out;
  if (d.negative) out.push_back('-');
  // The exponent is the one after rounding, so 999999.6 at precision 6 has already become 1000000
  // and is written as 1E6.
  if (exp10 >= -4 && exp10 < precision) {
    if (exp10 >= 0) {
      const int intDigits = exp10 + 1;
      out.append(digits, 0, static_cast<size_t>(std::min(intDigits, count)));
      if (count < intDigits) out.append(static_cast<size_t>(intDigits - count), '0');
      if (count > intDigits) {
        out.push_back(decimalSeparator);
        out.append(digits, static_cast<size_t>(intDigits));
      }
    } else {
      out.push_back('0');
      out.push_back(decimalSeparator);
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out.append(digits);
    }
  } else {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back(decimalSeparator);
      out.append(digits, 1);
    }
    out.push_back('E');
    if (exp10 < 0) out.push_back('-');
    out.append(std::to_string(exp10 < 0 ? -exp10 : exp10));
  }
  return out;
}

std::string FloatToStr(double value) {
  return FloatToStrGeneral(value, 15, CurrentFormatSettings().DecimalSeparator);
}

// Seven digits hide what widening brings out: 0.1f is 0.100000001490116 as a double, yet prints as
// 0.1.
std::string SingleToStr(float value) {
  return FloatToStrGeneral(static_cast<double>(value), 7, CurrentFormatSettings().DecimalSeparator);
}

std::string IntToStr(int64_t value) {
  return std::to_string(value);
}

bool TryStrToInt64(std::string_view text, int64_t& result) noexcept {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < n && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  }
  if (i == n) return false;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; i < n; ++i) {
    int digit =
        base == 16 ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    // Checks before multiplying, so magnitude cannot wrap. At 922337203685477580 a next decimal
    // digit 7 passes for a positive number and 8 is refused.
    if (magnitude > (limit - static_cast<unsigned>(digit)) / base) return false;
    magnitude = magnitude * base + static_cast<unsigned>(digit);
  }
  // Negation is done in unsigned arithmetic, where 2^63 maps to itself and converts to the
  // smallest int64_t without signed overflow.
  result = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

bool TryStrToInt(std::string_view text, int32_t& result) noexcept {
  int64_t wide = 0;
  if (!TryStrToInt64(text, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  result = static_cast<int32_t>(wide);
  return true;
}

bool TryStrToFloat(std::string_view text, double& result, char decimalSeparator) noexcept {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  // Normalised copy: sign, digits, '.', exponent.
  char buf[128];
  std::string big;
  const size_t len = e - b;
  // The code below writes at most one character for each one it reads, so len characters are
  // enough; the string serves only text too long for buf.
  char* out = len + 1 <= sizeof buf ? buf : (big.resize(len + 1), big.data());
  char* w = out;
  size_t i = b;
  bool negative = false;
  if (i < e && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int mantissaDigits = 0;
  int leadingIntDigits = 0;  // integer digits after leading zeros
  bool seenNonZero = false;
  for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i, ++mantissaDigits) {
    if (text[i] != '0') seenNonZero = true;
    if (seenNonZero) ++leadingIntDigits;
    *w++ = text[i];
  }
  if (i < e && text[i] == decimalSeparator) {
    *w++ = '.';
    for (++i; i < e && text[i] >= '0' && text[i] <= '9'; ++i, ++mantissaDigits) *w++ = text[i];
  }
  if (mantissaDigits == 0) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    *w++ = 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) *w++ = text[i++];
    size_t expStart = i;
    for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i) *w++ = text[i];
    if (i == expStart) return false;
  }
  if (i != e) return false;
  double value = 0;
  auto res = std::from_chars(out, w, value, std::chars_format::general);
  if (res.ptr != w) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Too small gives 0; too large is refused.
    double probe = 0;
    const char* mark = std::find(out, w, 'e');
    long exp10 = 0;
    if (mark != w) {
      auto er = std::from_chars(mark + 1 + (mark[1] == '+' ? 1 : 0), w, exp10);
      if (er.ec == std::errc::result_out_of_range) exp10 = mark[1] == '-' ? -100000 : 100000;
    }
    // The sum bounds the power of ten: 1e-400 gives 1 - 400 = -399 and becomes 0, while 1e400
    // gives 401 and is refused.
    if (leadingIntDigits + exp10 > 0) return false;
    value = probe;
  } else if (res.ec != std::errc()) {
    return false;
  }
  result = negative ? -value : value;
  return true;
}

bool TryStrToFloat(std::string_view text, double& result) noexcept {
  return TryStrToFloat(text, result, CurrentFormatSettings().DecimalSeparator);
}

}  // namespace qor
