// General float format, decimal rounding and numeric text.
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/locale.h"
#include "variant_test_support.h"

namespace qor {
namespace {

// Pins how floating-point values become text and how text becomes numbers, mostly with tables of
// input and expected result. The general format is checked first, then the rounding to digit
// strings, then the parsing of floats and integers. The formatting tests hold a DefaultLocaleScope
// because FloatToStr takes its decimal separator from the current settings, while
// FloatToStrGeneral and TryStrToFloat are handed theirs.
TEST(FloatToStr, GeneralFormat) {
  variant_testing::DefaultLocaleScope locale;
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits are kept, and fixed or exponent form is chosen after rounding. 1e14
  // has 15 integer digits and stays fixed, 1e15 has 16 and turns to E form, and 999999999999999.9
  // rounds up to 1E15. On the small side 0.0001 is still fixed and 0.00001 is not.
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {0.0001, "0.0001"},
      {1e20, "1E20"},
      {123456789012345678.0, "1.23456789012346E17"},
      {1e15, "1E15"},
      {1e14, "100000000000000"},
      {0.00001, "1E-5"},
      {0, "0"},
      {-0.0, "0"},
      {1.5e-10, "1.5E-10"},
      {-1234.5, "-1234.5"},
      {0.00012345, "0.00012345"},
      {-0.00001, "-1E-5"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.9, "1E15"},
      {1234567890123445.0, "1.23456789012345E15"},  // exact tie: half away from zero
      {0.99999999999999994, "1"},
      {100, "100"},
      {1e308, "1E308"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::nan(""), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToStr(c.value), c.text);
  }
  // Written through the returned reference, so the next FloatToStr call must read the settings
  // afresh.
  CurrentFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(-2.5), "-2,5");
}

TEST(FloatToStr, PrecisionAndSeparator) {
  variant_testing::DefaultLocaleScope locale;
  // Four integer digits do not fit a precision of 3, so E form is used. Below, 999 fits, while
  // 999.5 rounds to 1000 first and therefore becomes 1E3.
  EXPECT_EQ(FloatToStrGeneral(1234.5, 3, '.'), "1.23E3");
  EXPECT_EQ(FloatToStrGeneral(0.125, 2, '.'), "0.13");  // exact tie
  EXPECT_EQ(FloatToStrGeneral(0.5, 15, '.'), "0.5");
  EXPECT_EQ(FloatToStrGeneral(1.5, 15, ','), "1,5");
  EXPECT_EQ(FloatToStrGeneral(999.0, 3, '.'), "999");
  EXPECT_EQ(FloatToStrGeneral(999.5, 3, '.'), "1E3");
  EXPECT_EQ(SingleToStr(0.1f), "0.1");
  EXPECT_EQ(SingleToStr(1.0f / 3), "0.3333333");
  // Singles keep seven digits: 16777216 has eight and is rounded into E form, while 1234567 just
  // fits.
  EXPECT_EQ(SingleToStr(16777216.0f), "1.677722E7");
  EXPECT_EQ(SingleToStr(1234567.0f), "1234567");
}

// Writes the digits as a fraction times a power of ten, so "0.123e4" reads as 1230. Zero has no
// digits and no sign and comes out as "0.e0".
std::string Describe(const DecimalDigits& d) {
  return (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
}

TEST(DecimalRounding, HalvesAwayFromZeroOnTheExactValue) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // Trailing zeros are kept, so a nonzero result has decimals plus exponent digits: 999.96 at one
  // decimal carries to 1000.0, which is five digits with exponent 4. A value that rounds to zero
  // loses its minus, as -0.001 does.
  const Case cases[] = {
      {0.125, 2, "0.13e0"},  {1.005, 2, "0.100e1"},  // 1.005 is stored below the half
      {2.5, 0, "0.3e1"},     {-2.5, 0, "-0.3e1"},          {0.5, 0, "0.1e1"},
      {0.4, 0, "0.e0"},      {0.05, 1, "0.1e0"},           {999.96, 1, "0.10000e4"},
      {-0.001, 2, "0.e0"},   {1234.5678, 2, "0.123457e4"}, {1e-20, 3, "0.e0"},
      {0.0005, 3, "0.1e-2"},  // 0.0005 is stored above the half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Describe(RoundToDecimals(c.value, c.decimals)), c.expected);
  }
  EXPECT_EQ(Describe(RoundToSignificant(1234.5, 3)), "0.123e4");
  EXPECT_EQ(Describe(RoundToSignificant(-9.995, 3)), "-0.999e1");  // stored below the half
  // The carry turns 9.9996 into 10.00: still four digits, with the exponent raised from 1 to 2.
  EXPECT_EQ(Describe(RoundToSignificant(9.9996, 4)), "0.1000e2");
  EXPECT_EQ(Describe(RoundToSignificant(0.0, 5)), "0.e0");
  // 1e300 has 301 integer digits, and the two decimals make 303.
  EXPECT_EQ(RoundToDecimals(1e300, 2).digits.size(), 303u);
}

TEST(NumericText, Floats) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // An empty value means the text must be refused. Blanks and tabs are allowed at both ends but
  // not inside. A number too small becomes 0, whereas one too large is an error.
  const Case cases[] = {
      {" 12 ", 12},  {"1.5e3", 1500}, {" -2.5E3 ", -2500}, {".5", 0.5},  {"5.", 5},     {"+3", 3},
      {"1e-400", 0}, {"\t7\t", 7},    {"1E+2", 100},       {"0.1", 0.1}, {"1e400", {}}, {"1,5", {}},
      {"", {}},      {"   ", {}},     {"abc", {}},         {"$FF", {}},  {"0x10", {}},  {"1e", {}},
      {"1e+", {}},   {".", {}},       {"-", {}},           {"e5", {}},   {"1.2.3", {}}, {"inf", {}},
      {"nan", {}},   {"1 2", {}},     {"--1", {}},         {"1e5x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects -99, so a call that reports success without storing a value fails the
    // comparison.
    double value = -99;
    const bool ok = TryStrToFloat(c.text, value, '.');
    // Must stop the test on a mismatch, since reading an empty optional below would be undefined.
    ASSERT_EQ(ok, c.value.has_value());
    if (ok) {
      EXPECT_DOUBLE_EQ(value, *c.value);
    }
  }
  double value = 0;
  EXPECT_TRUE(TryStrToFloat("1,5", value, ','));
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_FALSE(TryStrToFloat("1.5", value, ','));
}

TEST(NumericText, Integers) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // A leading blank is accepted but a trailing one is not, unlike in TryStrToFloat. Hexadecimal
  // may start with $, 0x or X, after an optional sign. $8000000000000000 is one above INT64_MAX
  // and is refused, not wrapped to a negative number.
  const Case cases[] = {
      {" 12", 12},
      {"$FF", 255},
      {"0x1F", 31},
      {"X1f", 31},
      {"-$10", -16},
      {"+5", 5},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", {}},
      {"$8000000000000000", {}},
      {"12a", {}},
      {"12 ", {}},
      {"1.0", {}},
      {"", {}},
      {"$", {}},
      {"-", {}},
      {"0x", {}},
      {"$G", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t value = -99;
    const bool ok = TryStrToInt64(c.text, value);
    ASSERT_EQ(ok, c.value.has_value());
    if (ok) {
      EXPECT_EQ(value, *c.value);
    }
  }
  int32_t narrow = 0;
  EXPECT_TRUE(TryStrToInt("-2147483648", narrow));
  EXPECT_EQ(narrow, INT32_MIN);
  // One above INT32_MAX: the text is a valid number, but not for the narrow type.
  EXPECT_FALSE(TryStrToInt("2147483648", narrow));
}

}  // namespace
}  // namespace qor
