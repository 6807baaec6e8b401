/*
 * Checks Format, which copies text and replaces % directives with arguments, by way of tables run
 * through ExpectFormats. The tests go from index, width and precision to the integer, float,
 * string and currency conversions, and then to the locale. The last ones pin the errors: their
 * class, their exact message and the largest width allowed. Tests that change the settings hold a
 * LocaleGuard.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/text_test_support.h"

namespace qor {
namespace {

using testing::ExpectRaises;
using testing::LocaleGuard;

// The arguments are built from plain literals, so the type of the literal matters: 1 is an
// integer, 1.0 a float and int64_t{1} a 64-bit integer, and Format treats them differently.
struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(c.format, c.args), c.expected);
    }
}

// The cast is needed because 164 does not fit a signed char. The %m rows expect this byte in front
// of the amount.
const std::string kCurrency(1, static_cast<char>(164));

TEST(Format, CopiesTextAndDirectives) {
    ExpectFormats({
        {"plain text", {}, "plain text"},
        {"100%%", {}, "100%"},
        {"%d%%", {7}, "7%"},
        {"a%sb", {"-"}, "a-b"},
        {"", {1}, ""},
        {"%d", {1, 2, 3}, "1"},  // surplus arguments are ignored
        {"%D %X %S", {10, 255, "t"}, "10 FF t"},
    });
}

TEST(Format, IndexWidthAndStar) {
    // An explicit index also moves the position for what follows: after %0:d the next %d takes
    // argument 1. Each star uses up an argument before the value, so {8, 2, 123.456} is width,
    // precision and number. In "%*:d" the star supplies the index: 1 selects the 7, and the next
    // directive goes on to the 8.
    ExpectFormats({
        {"%d %d %0:d %d", {10, 20}, "10 20 10 20"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%*.*f", {8, 2, 123.456}, "  123.46"},
        {"%*d", {5, 42}, "   42"},
        {"%-*d|", {5, 42}, "42   |"},
        {"%*:d %d", {1, 7, 8}, "7 8"},
        {"%.*s", {2, "abcdef"}, "ab"},
        {"%5d", {42}, "   42"},
        {"%-5d|", {42}, "42   |"},
        {"%2d", {12345}, "12345"},  // never cut
        {"%0:-6s|", {"ab"}, "ab    |"},
    });
}

TEST(Format, NegativeStarWidthLeftJustifies) {
    // A width of -5 from an argument acts like the - flag with width 5.
    EXPECT_EQ(Format("%*d|", {-5, 42}), "42   |");
}

TEST(Format, IntegerTypes) {
    // Precision is the least number of digits and leaves out the sign, while width counts it:
    // "%6.3d" makes -005 and adds two blanks. For %u and %x a negative argument shows its own
    // size, so -1 is FFFFFFFF as a 32-bit value and twice as long as an int64_t.
    ExpectFormats({
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%.3d", {-5}, "-005"},
        {"%.3d", {12345}, "12345"},
        {"%5d", {42}, "   42"},
        {"%6.3d", {-5}, "  -005"},
        {"%d", {std::numeric_limits<int32_t>::min()}, "-2147483648"},
        {"%d", {int64_t{9000000000}}, "9000000000"},
        {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"%u", {-1}, "4294967295"},
        {"%u", {42}, "42"},
        {"%u", {int64_t{-1}}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"%x", {0}, "0"},
        {"%p", {255}, "000000FF"},
    });
}

TEST(Format, FloatTypes) {
    // For %e the precision counts all significant digits, not decimals, so "%.3e" gives 1.23E+003,
    // and the exponent has at least three digits. For %f, %n and %m it counts decimals, two by
    // default. Rounding comes before grouping and sign: 999.5 becomes 1,000 and -0.001 prints
    // without a minus.
    ExpectFormats({
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%.2e", {1e300}, "1.0E+300"},
        {"%f", {1.0 / 3}, "0.33"},
        {"%.0f", {2.5}, "3"},
        {"%.4f", {-1.5}, "-1.5000"},
        {"%.2f", {0.125}, "0.13"},
        {"%.2f", {1.005}, "1.00"},
        {"%.2f", {-0.001}, "0.00"},
        {"%8.2f|", {3.14159}, "    3.14|"},
        {"%f", {1e20}, "1.00000000000000E+020"},  // beyond 18 integer digits
        {"%g", {1e20}, "1E20"},
        {"%.3g", {1234.5}, "1.23E3"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1.0 / 3}, "0.333333333333333"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {999.5}, "1,000"},
        {"%n", {-1234.5}, "-1,234.50"},
        {"%.1n", {12.34}, "12.3"},
        {"%m", {1234.5}, kCurrency + "1,234.50"},
        {"%m", {-1234.5}, "(" + kCurrency + "1,234.50)"},
        {"%.0m", {7.0}, kCurrency + "7"},
    });
}

TEST(Format, NonFiniteFloats) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Width still applies to these values, but the currency symbol and its parentheses do not.
    ExpectFormats({
        {"%f", {nan}, "NAN"},
        {"%e", {inf}, "INF"},
        {"%g", {-inf}, "-INF"},
        {"%n", {inf}, "INF"},
        {"%5m", {-inf}, " -INF"},
    });
}

TEST(Format, StringTypes) {
    // Precision cuts the text, even to nothing, and width then pads what is left.
    ExpectFormats({
        {"%s", {"text"}, "text"},
        {"%.2s", {"abcdef"}, "ab"},
        {"[%-5s]", {"ab"}, "[ab   ]"},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%.0s]", {"ab"}, "[]"},
    });
}

TEST(Format, VariantArgumentsPrintTheirText) {
    // A variant fits %s whatever it holds here, but not %d, even when its value is an integer.
    EXPECT_EQ(Format("%s", {FormatArg::FromVariant(Variant("abc"))}), "abc");
    EXPECT_EQ(Format("%s", {FormatArg::FromVariant(Variant(int32_t{12}))}), "12");
    ExpectRaises([] { Format("%d", {FormatArg::FromVariant(Variant(int32_t{12}))}); }, "EConvertError",
                 "Format '%d' invalid or incompatible with argument");
}

TEST(Format, CurrencyFollowsTheLocalePatterns) {
    LocaleGuard locale;
    locale.settings().CurrencyString = "$";
    // The position in the array is the CurrencyFormat value: 0 and 1 put the symbol before or
    // after the amount, and 2 and 3 do the same with a space between.
    const char* positive[] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
    for (int i = 0; i < 4; ++i) {
        locale.settings().CurrencyFormat = static_cast<uint8_t>(i);
        EXPECT_EQ(Format("%m", {1.5}), positive[i]) << i;
    }
    // Again indexed by the setting, NegCurrFormat from 0 to 15, so the order must not change. The
    // pattern alone places the minus or the parentheses: 5 gives "-1.50$" and 14 gives "($ 1.50)".
    const char* negative[] = {"($1.50)", "-$1.50",  "$-1.50",  "$1.50-",  "(1.50$)",  "-1.50$",
                              "1.50-$",  "1.50$-",  "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-",
                              "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
    for (int i = 0; i < 16; ++i) {
        locale.settings().NegCurrFormat = static_cast<uint8_t>(i);
        EXPECT_EQ(Format("%m", {-1.5}), negative[i]) << i;
    }
}

TEST(Format, UsesTheLocaleSeparators) {
    LocaleGuard locale;
    locale.settings().DecimalSeparator = ',';
    locale.settings().ThousandSeparator = '.';
    EXPECT_EQ(Format("%n", {1234567.891}), "1.234.567,89");
    // The point inside the directive still marks the precision, although the output uses a comma.
    // 2.25 is an exact half and rounds up.
    EXPECT_EQ(Format("%.1f", {2.25}), "2,3");
    EXPECT_EQ(Format("%.3e", {1234.5}), "1,23E+003");
    EXPECT_EQ(Format("%g", {0.5}), "0,5");
}

struct FormatErrorCase {
    const char* format;
    std::vector<FormatArg> args;
    std::string message;
};

TEST(Format, RejectsBadDirectivesAndArguments) {
    // Arguments are not converted: an integer is refused by %f, a float by %d, and a bool by both
    // %d and %s. The message quotes only the directive, from the % to its letter or to the end of
    // the text. Running out of arguments has its own message, also when a star took the last one,
    // as in "%*d" with {5}.
    const std::vector<FormatErrorCase> cases = {
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
        {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {false}, "Format '%s' invalid or incompatible with argument"},
        {"%e", {int64_t{5}}, "Format '%e' invalid or incompatible with argument"},
        {"%x", {"ff"}, "Format '%x' invalid or incompatible with argument"},
        {"a %5.2z", {1}, "Format '%5.2z' invalid or incompatible with argument"},
        {"%z", {1}, "Format '%z' invalid or incompatible with argument"},
        {"50%", {}, "Format '%' invalid or incompatible with argument"},
        {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
        {"%*d", {"5", 1}, "Format '%*d' invalid or incompatible with argument"},
        {"%d", {}, "No argument for format '%d'"},
        {"%d %d", {1}, "No argument for format '%d'"},
        {"%s %5:s", {"a"}, "No argument for format '%5:s'"},
        {"%*d", {5}, "No argument for format '%*d'"},
        // widths and precisions are bounded so that a huge one cannot exhaust memory
        {"%999999999d", {1}, "Format '%999999999d' invalid or incompatible with argument"},
        {"%.99999999999999999999f", {1.0}, "Format '%.99999999999999999999f' invalid or incompatible with argument"},
        {"%*s", {2000000000, "a"}, "Format '%*s' invalid or incompatible with argument"},
    };
    for (const FormatErrorCase& c : cases) {
        SCOPED_TRACE(c.format);
        // Wrapped in a lambda so that the error is raised inside ExpectRaises and not before it is
        // called.
        ExpectRaises([&] { Format(c.format, c.args); }, "EConvertError", c.message);
    }
}

TEST(Format, AcceptsWidthsUpToTheBound) {
    // The bound itself is still accepted. It is passed through a star, with the cast making it a
    // 32-bit integer argument, and right alignment leaves the 1 as the last character.
    std::string text = Format("%*d", {static_cast<int32_t>(MaxFormatWidth), 1});
    EXPECT_EQ(text.size(), static_cast<size_t>(MaxFormatWidth));
    EXPECT_EQ(text.back(), '1');
}

}  // namespace
}  // namespace qor
