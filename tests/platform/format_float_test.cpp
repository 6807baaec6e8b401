/*
 * Checks FormatFloat, which lays a number out by a picture of digit placeholders, literals, an
 * optional exponent and up to three sections split by semicolons for positive, negative and zero.
 * One table runs each picture over four fixed values and another pairs single pictures with single
 * values. The remaining tests cover the choice of section after rounding, values that are not
 * finite, and the locale's separators.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/format.h"
#include "tests/platform/text_test_support.h"

namespace qor {
namespace {

using testing::LocaleGuard;

// The columns belong to the four values written out in PictureTable, so changing a value there
// means changing its column in every row.
struct PictureRow {
    const char* format;
    const char* positive;  // 1234
    const char* negative;  // -1234
    const char* half;      // 0.5
    const char* zero;      // 0
};

TEST(FormatFloat, PictureTable) {
    // A 0 always prints a digit, while # drops zeros that carry nothing, so "#.##" turns 0.5 into
    // ".5" and 0 into an empty text. With a missing or empty negative section the first one is
    // used with a minus in front.
    const PictureRow rows[] = {
        {"", "1234", "-1234", "0.5", "0"},
        {"0", "1234", "-1234", "1", "0"},
        {"0.00", "1234.00", "-1234.00", "0.50", "0.00"},
        {"#.##", "1234", "-1234", ".5", ""},
        {"#,##0.00", "1,234.00", "-1,234.00", "0.50", "0.00"},
        {"#,##0.00;(#,##0.00)", "1,234.00", "(1,234.00)", "0.50", "0.00"},
        {"#,##0.00;;Zero", "1,234.00", "-1,234.00", "0.50", "Zero"},
        {"0.000E+00", "1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"},
        {"#.###E-0", "1.234E3", "-1.234E3", "5E-1", "0E0"},
    };
    for (const PictureRow& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(FormatFloat(row.format, 1234), row.positive);
        EXPECT_EQ(FormatFloat(row.format, -1234), row.negative);
        EXPECT_EQ(FormatFloat(row.format, 0.5), row.half);
        EXPECT_EQ(FormatFloat(row.format, 0), row.zero);
    }
}

struct PictureCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(FormatFloat, MoreCases) {
    // A # followed by a later 0 still prints its zero, so "0.##0" gives 1.200. The integer
    // placeholders set the size of the mantissa: "00.0E+0" shows 1234 as 12.3E+2. E+ writes the
    // sign of the exponent in both directions, E- only when it is negative.
    const PictureCase cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"000.000", 12.3456, "012.346"},
        {"0.00E+0", 1234567, "1.23E+6"},
        {"\"$\"#,##0", 1234, "$1,234"},
        {"0.00", 0.125, "0.13"},
        {"0", 1e20, "1E20"},  // more than 18 integer digits: general format
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 123, "123"},
        {"0,000", 12, "0,012"},
        {"#", 0.4, ""},
        {"00.##", 1.5, "01.5"},
        {"0.0#", 1.25, "1.25"},
        {"0.0#", 1.2, "1.2"},
        {"0.##0", 1.2, "1.200"},
        {"'x'0'y'", 5, "x5y"},
        {"0 'kg'", 12, "12 kg"},
        {"0.0.0", 1.5, "1.50"},  // later points are ignored
        {"0.00E-00", 0.000123, "1.23E-04"},
        {"0.00E-00", 123, "1.23E02"},
        {"0.0e+0000", 1234, "1.2e+0003"},
        {"00.0E+0", 1234, "12.3E+2"},
        {"0E+0", 5, "5E+0"},
        {"0E+00000021", 5, "5E+000021"},  // placeholders after the exponent's four take no digit
        {"0E+0 0#", 5, "5E+0 "},
        {"0;0-", -5, "5-"},  // a negative section prints no automatic minus
        {";0", 5, "5"},      // empty positive section: general format
        {"0;", -3, "-3"},    // empty negative section falls back with a minus
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected);
    }
}

// The section is picked from the rounded value: -0.001 at two decimals is zero, so it takes the
// third section, or the first without a minus when there is no third.
TEST(FormatFloat, ValueThatRoundsToZeroTakesTheZeroSection) {
    EXPECT_EQ(FormatFloat("0.00", -0.001), "0.00");
    EXPECT_EQ(FormatFloat("0.00;(0.00);nil", -0.001), "nil");
    EXPECT_EQ(FormatFloat("0.00;(0.00);nil", 0.001), "nil");
    EXPECT_EQ(FormatFloat("0;(0)", -0.2), "0");
}

TEST(FormatFloat, NonFiniteValues) {
    // The picture is ignored here; none of its digits or decimals appear in the result.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFloat, UsesTheLocaleSeparators) {
    LocaleGuard locale;
    locale.settings().DecimalSeparator = ',';
    locale.settings().ThousandSeparator = ' ';
    // The picture itself keeps '.' and ',' whatever the locale; only the printed separators
    // change.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5), "1 234 567,50");
    EXPECT_EQ(FormatFloat("", 0.5), "0,5");
}

}  // namespace
}  // namespace qor
