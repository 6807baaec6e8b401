/*
 * Tests the routines for numbers, strings and number text that follow Pascal conventions:
 * positions count from 1, and ranges outside the text are clipped instead of raising. Conversions
 * that cannot give a right result raise an exception, which ExpectRaises checks by class name and
 * message. Random and StrToFloat also depend on shared state, the seed and the locale settings, so
 * their tests set it first.
 */
#include "platform/text_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/platform/text_test_support.h"

namespace qor {
namespace {

using testing::ExpectRaises;
using testing::LocaleGuard;

// ---- maths ---------------------------------------------------------------

TEST(Round, HalvesGoToTheEvenNeighbour) {
    // 0.49999999999999994 is the largest double below one half. Adding 0.5 to it gives 1.0, so
    // rounding by adding and cutting off would return 1 and not 0. The odd value 4503599627370497
    // would go wrong the same way and become 4503599627370498. The last case is the lowest value
    // an int64_t can hold.
    const struct {
        double x;
        int64_t expected;
    } cases[] = {{2.5, 2},   {3.5, 4},  {-2.5, -2}, {0.5, 0},   {2.6, 3},         {-2.6, -3}, {1.5, 2},
                 {-0.5, 0},  {0.49999999999999994, 0},          {4503599627370497.0, 4503599627370497},
                 {2147483647.5, 2147483648},                    {3e9, 3000000000}, {-3e9, -3000000000},
                 {-9223372036854775808.0, std::numeric_limits<int64_t>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Round(c.x), c.expected);
    }
}

TEST(Trunc, TowardZero) {
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(1e10), 10000000000);
    EXPECT_EQ(Trunc(-0.9), 0);
}

TEST(RoundAndTrunc, OutOfRangeIsAnInvalidOperation) {
    // 9223372036854775808.0 is 2^63, one above the largest int64_t. That largest value has no
    // exact double and becomes 2^63 when converted, so the upper bound has to exclude it. NaN
    // compares false with everything, so the test for range must not let it through.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 9223372036854775808.0, 1e19, -1e19};
    for (double v : values) {
        SCOPED_TRACE(v);
        ExpectRaises([&] { Round(v); }, "EInvalidOp", "Invalid floating point operation");
        ExpectRaises([&] { Trunc(v); }, "EInvalidOp", "Invalid floating point operation");
    }
}

TEST(IntAndFrac, KeepTheSign) {
    EXPECT_EQ(Int(2.7), 2.0);
    EXPECT_EQ(Int(-2.7), -2.0);
    EXPECT_EQ(Frac(-2.5), -0.5);
    EXPECT_EQ(Frac(2.25), 0.25);
    // 1e300 is far beyond int64_t, so the whole part cannot be found by way of an integer. A
    // double this large has no fraction, hence the 0 below.
    EXPECT_EQ(Int(1e300), 1e300);
    EXPECT_EQ(Frac(1e300), 0);
}

TEST(ChrAndOrd, UseTheLowByte) {
    EXPECT_EQ(Chr(65), "A");
    // 321 - 256 and -191 + 256 are both 65, so the three calls give the same letter.
    EXPECT_EQ(Chr(321), "A");
    EXPECT_EQ(Chr(-191), "A");
    EXPECT_EQ(Chr(0), std::string(1, '\0'));
    EXPECT_EQ(Ord("A"), 65);
    // The byte is read as unsigned: 255, not -1. Ord looks at the first byte only, and an empty
    // string has none, so it raises.
    EXPECT_EQ(Ord("\xFF"), 255);
    EXPECT_EQ(Ord("abc"), 97);
    ExpectRaises([] { Ord(""); }, "ERangeError", "Range check error");
}

TEST(Random, FollowsTheLinearCongruentialSequence) {
    SetRandSeed(0);
    uint32_t seed = 0;
    for (int i = 0; i < 5; ++i) {
        // uint32_t wraps by itself, which gives the remainder modulo 2^32. From 0 the seeds are 1
        // and then 134775814. Dividing a 32-bit number by 2^32 is exact in a double, so the
        // results can be compared with EXPECT_EQ.
        seed = seed * 134775813u + 1u;
        EXPECT_EQ(Random(), seed / 4294967296.0) << i;
        EXPECT_EQ(RandSeed(), seed);
    }
    SetRandSeed(0);
    EXPECT_EQ(Random(), 1 / 4294967296.0);
    EXPECT_EQ(Random(), 134775814 / 4294967296.0);
}

TEST(Random, StaysBelowOne) {
    // The division gives 31, so the next seed is 31 * 134775813 + 1 = 4178050204 and the first
    // result is about 0.973, close to the upper end.
    SetRandSeed(0xFFFFFFFFu / 134775813u);
    for (int i = 0; i < 1000; ++i) {
        double r = Random();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
    SetRandSeed(0);
    // The seed set here is not known in advance, so only the range of the result can be checked.
    Randomize();
    double r = Random();
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 1);
}

// ---- strings -------------------------------------------------------------

TEST(Trim, DropsControlCharactersAndBlanksAtTheEnds) {
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    // Codes up to 32 are dropped at the ends. The no-break space, 160, is above that and stays.
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");
    EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
}

TEST(CaseMapping, AsciiAndLatin1) {
    EXPECT_EQ(UpperCase("abc xyz 09"), "ABC XYZ 09");
    EXPECT_EQ(LowerCase("ABC XYZ 09"), "abc xyz 09");
    // 224..254 <-> 192..222, except the multiplication and division signs
    EXPECT_EQ(UpperCase("\xE0\xE9\xFE\xF7\xFF"), "\xC0\xC9\xDE\xF7\xFF");
    EXPECT_EQ(LowerCase("\xC0\xC9\xDE\xD7\xDF"), "\xE0\xE9\xFE\xD7\xDF");
    // The literal is split before the e, which is a hex digit and would otherwise join the escape.
    // The sharp s, 223, has no upper case in Latin-1 and stays.
    EXPECT_EQ(AnsiUpperCase("stra\xDF" "e \xE4"), "STRA\xDF" "E \xC4");
    EXPECT_EQ(AnsiLowerCase("\xC4Z"), "\xE4z");
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareText, FoldsAsciiOnly) {
    // "_" is 95, above 'A' at 65 but below 'a' at 97, so its case shows that letters are folded to
    // upper case. "\xE9" and "\xC9" differ here, while AnsiCompareText below calls them equal.
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"abc", "ABC", 0}, {"a", "B", -1}, {"_", "a", 1},   {"ab", "abc", -1}, {"abc", "ab", 1},
                 {"", "", 0},       {"", "a", -1},  {"\xE9", "\xC9", 1}, {"Zebra", "apple", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.sign);
    }
    EXPECT_EQ(AnsiCompareText("\xE9", "\xC9"), 0);
}

TEST(Copy, ClipsToTheText) {
    const struct {
        const char* s;
        int64_t index, count;
        // An index below 1 counts as 1 without shortening the count, so 0 with count 2 still gives
        // "ab". With the largest count, index + count would overflow, so the count has to be
        // compared with what is left of the text.
        const char* expected;
    } cases[] = {{"abcdef", 2, 3, "bcd"}, {"abc", 0, 2, "ab"},  {"abc", 5, 1, ""},   {"abc", 2, 99, "bc"},
                 {"abc", -5, 2, "ab"},   {"abc", 1, 0, ""},   {"abc", 1, -1, ""},  {"abc", 3, 1, "c"},
                 {"abc", 4, 1, ""},      {"", 1, 1, ""},      {"abc", 2, std::numeric_limits<int64_t>::max(), "bc"},
                 {"abc", std::numeric_limits<int64_t>::min(), 1, "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s << "," << c.index << "," << c.count);
        EXPECT_EQ(Copy(c.s, c.index, c.count), c.expected);
    }
}

TEST(Pos, FirstOccurrence) {
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("B", "abc"), 0);
    // Zero means not found, and an empty search text counts as not found as well.
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("cb", "abcb"), 3);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
}

TEST(Delete, RemovesAClippedRange) {
    const struct {
        const char* s;
        int64_t index, count;
        // Unlike Copy, an index of 0 is not moved up to 1: nothing is removed. A count past the
        // end is cut to what is left, so 5 and 99 on "abcdef" leave "abcd".
        const char* expected;
    } cases[] = {{"abcdef", 2, 3, "aef"}, {"abc", 0, 1, "abc"}, {"abcdef", 5, 99, "abcd"}, {"abc", 4, 1, "abc"},
                 {"abc", 1, 0, "abc"},    {"abc", 1, -2, "abc"}, {"abc", 1, 3, ""},
                 {"abc", 2, std::numeric_limits<int64_t>::max(), "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s << "," << c.index << "," << c.count);
        std::string s = c.s;
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.expected);
    }
}

TEST(Insert, ClampsThePosition) {
    const struct {
        int64_t index;
        const char* expected;
    } cases[] = {{2, "aXYbc"}, {0, "XYabc"}, {9, "abcXY"}, {1, "XYabc"}, {3, "abXYc"}, {4, "abcXY"}, {-7, "XYabc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        std::string s = "abc";
        Insert("XY", s, c.index);
        EXPECT_EQ(s, c.expected);
    }
}

// ---- number text ---------------------------------------------------------

TEST(StrToInt, Accepts) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {{"12", 12},   {" 12", 12},   {"$FF", 255}, {"0x1F", 31}, {"x1f", 31}, {"0X1f", 31},
                 {"-$10", -16}, {"+7", 7},    {"-0", 0},    {"2147483647", 2147483647},
                 {"-2147483648", std::numeric_limits<int32_t>::min()}, {"007", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.expected);
    }
}

TEST(StrToInt, Rejects) {
    // A blank is accepted in front but not behind. "$FFFFFFFF" is 4294967295 and is refused as too
    // large, not wrapped round to -1. The message quotes the text as it was passed, blanks
    // included.
    const char* texts[] = {"12a", "12 ", "1.0", "", "2147483648", "-2147483649", "$", "0x", "-", " ", "1 2",
                           "$FFFFFFFF", "$G", "1e3", "--1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ExpectRaises([&] { StrToInt(text); }, "EConvertError",
                     std::string("'") + text + "' is not a valid integer value");
    }
}

TEST(StrToInt64, SixtyFourBits) {
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648);
    // The lowest value has a magnitude one above the largest positive one, so it cannot be read as
    // a positive int64_t and then negated.
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("$7FFFFFFFFFFFFFFF"), std::numeric_limits<int64_t>::max());
    ExpectRaises([] { StrToInt64("9223372036854775808"); }, "EConvertError",
                 "'9223372036854775808' is not a valid integer value");
}

TEST(StrToFloat, Accepts) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {{" -2.5E3 ", -2500}, {".5", 0.5}, {"5.", 5}, {"1.5e3", 1500}, {"12", 12}, {"+1e-2", 0.01},
                 {"0.1", 0.1},        {"1E+2", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text), c.expected);
    }
}

TEST(StrToFloat, Rejects) {
    // "1e400" is well formed but too large for a double, so it raises instead of giving infinity.
    const char* texts[] = {"1,5", "", "abc", ".", "1e", "1e+", "$10", "1.2.3", "- 1", "1e400", "INF"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ExpectRaises([&] { StrToFloat(text); }, "EConvertError",
                     std::string("'") + text + "' is not a valid floating point value");
    }
}

TEST(StrToFloat, UsesTheDecimalSeparator) {
    LocaleGuard locale;
    // StrToFloat takes no separator argument and reads it from these settings. Once it is a comma,
    // the point is no longer accepted.
    locale.settings().DecimalSeparator = ',';
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    ExpectRaises([] { StrToFloat("1.5"); }, "EConvertError", "'1.5' is not a valid floating point value");
}

TEST(IntToText, DecimalAndHex) {
    EXPECT_EQ(IntToStr(12), "12");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // The second argument is a minimum number of digits and never cuts any off: -1 gives 8 digits
    // as int32_t and 16 as int64_t, which is why the arguments are typed.
    EXPECT_EQ(IntToHex(int32_t{255}, 4), "00FF");
    EXPECT_EQ(IntToHex(int32_t{-1}, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t{-1}, 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(int32_t{0}, 0), "0");
    // The sum is a little above 0.3 in binary; the text has few enough digits that the difference
    // does not show.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
}

}  // namespace
}  // namespace qor
