// Variant kinds and conversions between them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/date_time.h"
#include "platform/variant.h"
#include "variant_test_support.h"

namespace qor {
namespace {

using variant_testing::CastMessage;
using variant_testing::ExpectRaises;
using variant_testing::OverflowMessage;
using variant_testing::SameVariant;

// Checks that each variant kind reports its own code and class, and that conversions between kinds
// follow fixed rounding, range and error rules. The larger tests are tables: a row holds a source
// value and its expected result, and one loop runs the call under test on every row. Failing
// conversions come in two sorts, a cast error where the source has no meaning in the target kind
// and an overflow error where its value does not fit. Tests whose texts depend on separators or
// date order hold a DefaultLocaleScope, since the format settings are shared state. The last test
// counts object references instead.
TEST(VariantKinds, CodesSizeAndQueries) {
  // Checked while compiling, so a new member that enlarges the type breaks the build rather than a
  // test run.
  static_assert(sizeof(Variant) == 16);
  // std::vector moves its elements when it grows only if the move cannot throw; otherwise it
  // copies them, which here would mean extra sharing and reference counting.
  static_assert(std::is_nothrow_move_constructible_v<Variant>);
  struct Case {
    Variant v;
    uint16_t vt;
    bool isString, isNumeric, isOrdinal, isFloat;
  };
  // The flags are independent of each other. A Boolean is ordinal but not numeric, a Currency
  // counts as a float, and a Date is neither numeric nor float even though it is built from a
  // double.
  const Case cases[] = {
      {Variant(), varEmpty, false, false, false, false},
      {Variant::Null(), varNull, false, false, false, false},
      {Variant::FromSmallint(-5), varSmallint, false, true, true, false},
      {Variant(7), varInteger, false, true, true, false},
      {Variant::FromSingle(1.5f), varSingle, false, true, false, true},
      {Variant(1.5), varDouble, false, true, false, true},
      {Variant::FromCurrency(1.5), varCurrency, false, true, false, true},
      {Variant::FromDate(2.0), varDate, false, false, false, false},
      {Variant::FromOleStr("w"), varOleStr, true, false, false, false},
      {Variant::FromError(5), varError, false, false, false, false},
      {Variant(true), varBoolean, false, false, true, false},
      {Variant::FromShortInt(-1), varShortInt, false, true, true, false},
      {Variant::FromByte(200), varByte, false, true, true, false},
      {Variant::FromWord(60000), varWord, false, true, true, false},
      {Variant::FromLongWord(4000000000u), varLongWord, false, true, true, false},
      {Variant(int64_t{1} << 40), varInt64, false, true, true, false},
      {Variant::FromStrArg("a"), varStrArg, true, false, false, false},
      {Variant("abc"), varString, true, false, false, false},
      {Variant(std::string("abc")), varString, true, false, false, false},
  };
  for (const Case& c : cases) {
    // The checks below share their lines across all rows, so the trace is what tells which kind
    // failed.
    SCOPED_TRACE(VarTypeName(c.vt));
    EXPECT_EQ(c.v.VType(), c.vt);
    EXPECT_EQ(c.v.IsString(), c.isString);
    EXPECT_EQ(c.v.IsNumeric(), c.isNumeric);
    EXPECT_EQ(c.v.IsOrdinal(), c.isOrdinal);
    EXPECT_EQ(c.v.IsFloat(), c.isFloat);
    EXPECT_FALSE(c.v.IsArray());
  }
}

TEST(VariantKinds, ClassOfEachCode) {
  struct Case {
    uint16_t vt;
    VarClass expected;
  };
  // The array bit outweighs the element kind: varInteger alone is Integer, but varArray |
  // varInteger is Other. The bare code 14 also lands in Other.
  const Case cases[] = {
      {varEmpty, VarClass::EmptyOrNull},   {varNull, VarClass::EmptyOrNull},
      {varString, VarClass::String},       {varOleStr, VarClass::String},
      {varStrArg, VarClass::String},       {varSmallint, VarClass::Integer},
      {varInteger, VarClass::Integer},     {varShortInt, VarClass::Integer},
      {varByte, VarClass::Integer},        {varWord, VarClass::Integer},
      {varLongWord, VarClass::Integer},    {varInt64, VarClass::Integer},
      {varSingle, VarClass::Float},        {varDouble, VarClass::Float},
      {varCurrency, VarClass::Float},      {varDate, VarClass::Date},
      {varBoolean, VarClass::Boolean},     {varDispatch, VarClass::Other},
      {varUnknown, VarClass::Other},       {varError, VarClass::Other},
      {varVariant, VarClass::Other},       {14, VarClass::Other},
      {varArray | varInteger, VarClass::Other}, {varArray | varString, VarClass::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarTypeName(c.vt));
    EXPECT_EQ(VarClassOf(c.vt), c.expected);
  }
}

// Integer types without a kind of their own are stored by value, not by their C++ type: the
// smallest of Integer, Int64 and Double that holds the number is chosen.
TEST(VariantKinds, OtherIntegerTypesPickIntegerOrInt64) {
  EXPECT_EQ(Variant(static_cast<short>(3)).VType(), varInteger);
  EXPECT_EQ(Variant(3u).VType(), varInteger);
  // 4000000000 is above 2147483647, the largest Integer, so the same C++ type as the line before
  // gives a different kind.
  EXPECT_EQ(Variant(4000000000u).VType(), varInt64);
  EXPECT_EQ(Variant(static_cast<long long>(-5)).AsInteger(), -5);
  // 2^63 is one more than INT64_MAX, so no integer kind chosen here can hold it. A double holds
  // this power of two exactly.
  EXPECT_EQ(Variant(uint64_t{1} << 63).VType(), varDouble);
  // These two values sit on either side of the Integer limit, so an off-by-one in the range check
  // fails one of them.
  EXPECT_EQ(Variant::FromInt64Fit(2147483647).VType(), varInteger);
  EXPECT_EQ(Variant::FromInt64Fit(2147483648).VType(), varInt64);
}

TEST(VariantKinds, TypeNames) {
  struct Case {
    uint16_t vt;
    const char* name;
  };
  // The conversion errors quote these names, so renaming a kind also changes the message texts
  // expected further down. An array's name is "Array " followed by the name of its element kind.
  const Case cases[] = {
      {varEmpty, "Empty"},
      {varNull, "Null"},
      {varSmallint, "Smallint"},
      {varInteger, "Integer"},
      {varSingle, "Single"},
      {varDouble, "Double"},
      {varCurrency, "Currency"},
      {varDate, "Date"},
      {varOleStr, "OleStr"},
      {varDispatch, "Dispatch"},
      {varError, "Error"},
      {varBoolean, "Boolean"},
      {varVariant, "Variant"},
      {varUnknown, "Unknown"},
      {varShortInt, "ShortInt"},
      {varByte, "Byte"},
      {varWord, "Word"},
      {varLongWord, "LongWord"},
      {varInt64, "Int64"},
      {varStrArg, "StrArg"},
      {varString, "String"},
      {varArray | varVariant, "Array Variant"},
      {varArray | varInteger, "Array Integer"},
  };
  for (const Case& c : cases) EXPECT_EQ(VarTypeName(c.vt), c.name);
}

// Expected result of a conversion: a value or the error it raises.
enum class Fails { No, Cast, Overflow };

TEST(VariantConversion, ToInteger) {
  // The rows with "2.5" and "1,5" depend on the decimal separator. The scope sets the default
  // format settings and puts the previous ones back when the test ends.
  variant_testing::DefaultLocaleScope locale;
  struct Case {
    Variant v;
    int32_t expected;
    // When this is not No, the loop ignores the expected value, and the 0 or false in such a row
    // is only a filler.
    Fails fails;
  };
  // Halves round to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and the same holds for
  // negative numbers, Single, Currency and numeric text. Anything past the half goes up, as
  // Currency 1.5001 gives 2. True converts to -1. Text that is a number but too large, such as
  // "2147483648", overflows; text that is no number at all, the empty string included, is a cast
  // error.
  const Case cases[] = {
      {Variant(), 0, Fails::No},
      {Variant::FromSmallint(-12), -12, Fails::No},
      {Variant::FromByte(255), 255, Fails::No},
      {Variant::FromLongWord(2147483647u), 2147483647, Fails::No},
      {Variant::FromLongWord(2147483648u), 0, Fails::Overflow},
      {Variant(int64_t{-2147483648LL}), INT32_MIN, Fails::No},
      {Variant(int64_t{1} << 40), 0, Fails::Overflow},
      {Variant(2.5), 2, Fails::No},
      {Variant(3.5), 4, Fails::No},
      {Variant(-2.5), -2, Fails::No},
      {Variant(-3.5), -4, Fails::No},
      {Variant(2.6), 3, Fails::No},
      {Variant(1e10), 0, Fails::Overflow},
      {Variant(std::nan("")), 0, Fails::Overflow},
      {Variant::FromSingle(2.5f), 2, Fails::No},
      {Variant::FromCurrency(2.5), 2, Fails::No},
      {Variant::FromCurrency(-3.5), -4, Fails::No},
      {Variant::FromCurrency(1.5001), 2, Fails::No},
      {Variant::FromDate(45292.75), 45293, Fails::No},
      {Variant(true), -1, Fails::No},
      {Variant(false), 0, Fails::No},
      {Variant(" 12 "), 12, Fails::No},
      {Variant("$FF"), 255, Fails::No},
      {Variant("0x1F"), 31, Fails::No},
      {Variant("-12"), -12, Fails::No},
      {Variant("2.5"), 2, Fails::No},
      {Variant("2.7"), 3, Fails::No},
      {Variant("1.5e3"), 1500, Fails::No},
      {Variant("2147483648"), 0, Fails::Overflow},
      {Variant("abc"), 0, Fails::Cast},
      {Variant(""), 0, Fails::Cast},
      {Variant("1,5"), 0, Fails::Cast},
      {Variant::FromOleStr("77"), 77, Fails::No},
      {Variant::Null(), 0, Fails::Cast},
      {Variant::FromError(1), 0, Fails::Cast},
      {Variant::FromDispatch(nullptr), 0, Fails::Cast},
  };
  for (const Case& c : cases) {
    // Printing goes through PrintTo in the test support header, which gives kind and text, so " 12
    // " as a String and 12 as an Integer can be told apart in a failure.
    SCOPED_TRACE(::testing::PrintToString(c.v));
    switch (c.fails) {
      case Fails::No:
        EXPECT_EQ(c.v.AsInteger(), c.expected);
        break;
      case Fails::Cast:
        EXPECT_THROW(c.v.AsInteger(), EVariantTypeCastError);
        break;
      case Fails::Overflow:
        EXPECT_THROW(c.v.AsInteger(), EVariantOverflowError);
        break;
    }
  }
}

TEST(VariantConversion, ToInt64) {
  EXPECT_EQ(Variant::FromLongWord(4000000000u).AsInt64(), 4000000000);
  // The text has to be read as an integer. Going through a double would round it up to 2^63, which
  // is out of range, and raise an overflow.
  EXPECT_EQ(Variant("9223372036854775807").AsInt64(), INT64_MAX);
  // The minus sign comes before the hexadecimal prefix: $10 is 16, so the result is -16.
  EXPECT_EQ(Variant("-$10").AsInt64(), -16);
  EXPECT_EQ(Variant(1e15).AsInt64(), 1000000000000000);
  EXPECT_THROW(Variant(1e19).AsInt64(), EVariantOverflowError);
  // Text with an exponent is accepted as a number first and only then fails on range, so the error
  // is the same as for the double 1e19.
  EXPECT_THROW(Variant("1e19").AsInt64(), EVariantOverflowError);
  // The scaled value counts ten-thousandths: 9223372036854775807 stands for 922337203685477.5807,
  // which rounds up to end in 478.
  EXPECT_EQ(Variant::FromCurrencyScaled(INT64_MAX).AsInt64(), 922337203685478);
}

TEST(VariantConversion, ToDouble) {
  variant_testing::DefaultLocaleScope locale;
  struct Case {
    Variant v;
    double expected;
    Fails fails;
  };
  // Hexadecimal text is accepted by the integer conversions but not here, so "$FF" is a cast
  // error. A point may stand at either end of the digits: ".5" and "5." both convert. An Int64 of
  // 2^53 must arrive unchanged, as a double represents it exactly.
  const Case cases[] = {
      {Variant(), 0, Fails::No},
      {Variant(-7), -7, Fails::No},
      {Variant(int64_t{1} << 53), 9007199254740992.0, Fails::No},
      {Variant::FromSingle(0.5f), 0.5, Fails::No},
      {Variant::FromCurrency(1.2345), 1.2345, Fails::No},
      {Variant::FromDate(36526.5), 36526.5, Fails::No},
      {Variant(true), -1, Fails::No},
      {Variant(" 12 "), 12, Fails::No},
      {Variant("1.5e3"), 1500, Fails::No},
      {Variant(".5"), 0.5, Fails::No},
      {Variant("5."), 5, Fails::No},
      {Variant("-2.5E-3"), -0.0025, Fails::No},
      {Variant("$FF"), 0, Fails::Cast},
      {Variant("1,5"), 0, Fails::Cast},
      {Variant(""), 0, Fails::Cast},
      {Variant("abc"), 0, Fails::Cast},
      {Variant::Null(), 0, Fails::Cast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.v));
    // The else branch expects a cast error for every other marker. That fits this table, which has
    // no Overflow rows; adding one would need a branch of its own.
    if (c.fails == Fails::No)
      EXPECT_DOUBLE_EQ(c.v.AsDouble(), c.expected);
    else
      EXPECT_THROW(c.v.AsDouble(), EVariantTypeCastError);
  }
}

TEST(VariantConversion, ToBoolean) {
  variant_testing::DefaultLocaleScope locale;
  struct Case {
    Variant v;
    bool expected;
    Fails fails;
  };
  // Zero is false and any other number is true, with no rounding first: 0.25 would become 0 as an
  // integer, yet it is true. Text may be "true" or "false" in any letter case, or a number; other
  // words such as "yes" raise. An Error value raises even when its code is 0.
  const Case cases[] = {
      {Variant(), false, Fails::No},           {Variant(0), false, Fails::No},
      {Variant(-3), true, Fails::No},          {Variant(0.0), false, Fails::No},
      {Variant(0.25), true, Fails::No},        {Variant::FromCurrency(0), false, Fails::No},
      {Variant::FromDate(1), true, Fails::No}, {Variant("true"), true, Fails::No},
      {Variant("FALSE"), false, Fails::No},    {Variant("TrUe"), true, Fails::No},
      {Variant("0"), false, Fails::No},        {Variant(" 2.5 "), true, Fails::No},
      {Variant("yes"), false, Fails::Cast},    {Variant(""), false, Fails::Cast},
      {Variant::Null(), false, Fails::Cast},   {Variant::FromError(0), false, Fails::Cast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.v));
    if (c.fails == Fails::No)
      EXPECT_EQ(c.v.AsBoolean(), c.expected);
    else
      EXPECT_THROW(c.v.AsBoolean(), EVariantTypeCastError);
  }
}

TEST(VariantConversion, ToString) {
  variant_testing::DefaultLocaleScope locale;
  struct Case {
    Variant v;
    const char* expected;
  };
  // Floats print with limited digits: 0.1 + 0.2 is slightly more than 0.3 as a double but prints
  // "0.3", and a third as a Single prints seven digits. Currency is printed from its scaled
  // integer, since the 19 digits of the extreme values are more than a double can carry. A date
  // without a fraction prints no time, while 45356.5 adds 12:00:00 for the half day.
  const Case cases[] = {
      {Variant(), ""},
      {Variant(-12), "-12"},
      {Variant::FromSmallint(-32768), "-32768"},
      {Variant::FromLongWord(4294967295u), "4294967295"},
      {Variant(INT64_MIN), "-9223372036854775808"},
      {Variant(0.1 + 0.2), "0.3"},
      {Variant(1e20), "1E20"},
      {Variant(-1.5), "-1.5"},
      {Variant::FromSingle(0.1f), "0.1"},
      {Variant::FromSingle(1.0f / 3), "0.3333333"},
      {Variant::FromCurrency(1.5), "1.5"},
      {Variant::FromCurrency(-0.0001), "-0.0001"},
      {Variant::FromCurrencyScaled(INT64_MAX), "922337203685477.5807"},
      {Variant::FromCurrencyScaled(INT64_MIN), "-922337203685477.5808"},
      {Variant::FromCurrency(12), "12"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant("as is"), "as is"},
      {Variant::FromOleStr("wide"), "wide"},
      {Variant::FromDate(45356), "03/05/2024"},
      {Variant::FromDate(45356.5), "03/05/2024 12:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.v.AsString(), c.expected);
    // ToStr agrees with AsString for all these kinds. The two part ways on Null, as the next test
    // shows.
    EXPECT_EQ(c.v.ToStr(), c.expected);
  }
}

// Empty converts to 0, false or an empty text, but Null raises in every typed conversion. The
// message names the target, so each accessor has to pass its own kind.
TEST(VariantConversion, NullIsStrict) {
  const Variant null = Variant::Null();
  ExpectRaises([&] { null.AsInteger(); }, "EVariantTypeCastError", CastMessage("Null", "Integer"));
  ExpectRaises([&] { null.AsInt64(); }, "EVariantTypeCastError", CastMessage("Null", "Int64"));
  ExpectRaises([&] { null.AsDouble(); }, "EVariantTypeCastError", CastMessage("Null", "Double"));
  ExpectRaises([&] { null.AsSingle(); }, "EVariantTypeCastError", CastMessage("Null", "Single"));
  ExpectRaises([&] { null.AsCurrency(); }, "EVariantTypeCastError",
               CastMessage("Null", "Currency"));
  ExpectRaises([&] { null.AsBoolean(); }, "EVariantTypeCastError", CastMessage("Null", "Boolean"));
  ExpectRaises([&] { null.AsString(); }, "EVariantTypeCastError", CastMessage("Null", "String"));
  ExpectRaises([&] { null.AsDate(); }, "EVariantTypeCastError", CastMessage("Null", "Date"));
  // ToStr is the lenient form and gives an empty text for Null, which lets SameVariant describe a
  // Null operand without raising.
  EXPECT_EQ(null.ToStr(), "");
}

TEST(VariantConversion, ErrorMessagesNameBothKinds) {
  ExpectRaises([] { Variant(1e10).AsInteger(); }, "EVariantOverflowError",
               OverflowMessage("Double", "Integer"));
  ExpectRaises([] { Variant("abc").AsDouble(); }, "EVariantTypeCastError",
               CastMessage("String", "Double"));
  // The message gives the kind as stored, so the same text "abc" is reported as OleStr here and as
  // String above.
  ExpectRaises([] { Variant::FromOleStr("abc").AsDouble(); }, "EVariantTypeCastError",
               CastMessage("OleStr", "Double"));
  ExpectRaises([] { Variant("x").AsDate(); }, "EVariantTypeCastError",
               CastMessage("String", "Date"));
  ExpectRaises(
      [] {
        Variant::ArrayCreate({0, 1}).AsInteger();
      },
      "EVariantTypeCastError", CastMessage("Array Variant", "Integer"));
  ExpectRaises([] { Variant::FromError(3).AsString(); }, "EVariantTypeCastError",
               CastMessage("Error", "String"));
  ExpectRaises([] { Variant(3).AsDispatch(); }, "EVariantTypeCastError",
               CastMessage("Integer", "Dispatch"));
  // The error comes from building the value, not from converting a variant. The factory takes a
  // double, so Double is named as the source kind.
  ExpectRaises([] { Variant::FromCurrency(1e300); }, "EVariantOverflowError",
               OverflowMessage("Double", "Currency"));
}

TEST(VariantConversion, CurrencyAndSingle) {
  // CurrencyRef shows the stored ten-thousandths: 1.23456 becomes 12345.6 and rounds to 12346,
  // while -1.23454 becomes -12345.4 and rounds to -12345.
  EXPECT_EQ(Variant::FromCurrency(1.23456).CurrencyRef(), 12346);
  EXPECT_EQ(Variant::FromCurrency(-1.23454).CurrencyRef(), -12345);
  EXPECT_EQ(Variant("2.5").AsCurrencyScaled(), 25000);
  EXPECT_EQ(Variant(3).AsCurrencyScaled(), 30000);
  // True counts as -1 here too, so its scaled form is -1 times 10000.
  EXPECT_EQ(Variant(true).AsCurrencyScaled(), -10000);
  // Scaling multiplies by 10000, so an Int64 overflows Currency long before it reaches its own
  // limit.
  EXPECT_THROW(Variant(INT64_MAX).AsCurrencyScaled(), EVariantOverflowError);
  EXPECT_FLOAT_EQ(Variant(0.1).AsSingle(), 0.1f);
  EXPECT_THROW(Variant(1e300).AsSingle(), EVariantOverflowError);
  // Infinity exists in the Single kind and passes through. Only a finite value beyond the Single
  // range, like 1e300 above, is an overflow.
  EXPECT_TRUE(std::isinf(Variant(std::numeric_limits<double>::infinity()).AsSingle()));
}

TEST(VariantConversion, Dates) {
  variant_testing::DefaultLocaleScope locale;
  // The month comes first under the default settings, so this is 5 March, day number 45356. Read
  // as 3 May the number would differ.
  EXPECT_DOUBLE_EQ(Variant("3/5/2024").AsDate(), 45356);
  // The time is the fraction of a day: 14:30 is 14.5 hours, so 14.5 / 24 is added to the day
  // number.
  EXPECT_DOUBLE_EQ(Variant("3/5/2024 14:30").AsDate(), 45356 + 14.5 / 24);
  EXPECT_DOUBLE_EQ(Variant(45292).AsDate(), 45292);
  EXPECT_DOUBLE_EQ(Variant(true).AsDate(), -1);
  EXPECT_DOUBLE_EQ(Variant().AsDate(), 0);
  EXPECT_DOUBLE_EQ(Variant::FromDate(1.5).AsDouble(), 1.5);
  // The text has the form of a date, but February 2024 has only 29 days. It is rejected rather
  // than carried over into March.
  EXPECT_THROW(Variant("2/30/2024").AsDate(), EVariantTypeCastError);
}

TEST(VariantConversion, ChangeType) {
  struct Case {
    Variant v;
    uint16_t vt;
    Variant expected;
  };
  // Narrow targets are tried at the edge of their range, such as -128 for ShortInt and 4294967295
  // for LongWord. Changing to Null or Empty drops the value, and varVariant leaves the value and
  // its kind as they are.
  const Case cases[] = {
      {Variant(2.5), varSmallint, Variant::FromSmallint(2)},
      {Variant("12"), varInteger, Variant(12)},
      {Variant(255), varByte, Variant::FromByte(255)},
      {Variant(-128), varShortInt, Variant::FromShortInt(-128)},
      {Variant(65535), varWord, Variant::FromWord(65535)},
      {Variant(int64_t{4294967295}), varLongWord, Variant::FromLongWord(4294967295u)},
      {Variant(7), varInt64, Variant(int64_t{7})},
      {Variant(5), varString, Variant("5")},
      {Variant(5), varOleStr, Variant::FromOleStr("5")},
      {Variant("x"), varStrArg, Variant::FromStrArg("x")},
      {Variant::FromOleStr("x"), varString, Variant("x")},
      {Variant(true), varInteger, Variant(-1)},
      {Variant("True"), varBoolean, Variant(true)},
      {Variant(1.5), varCurrency, Variant::FromCurrency(1.5)},
      {Variant(0.5), varSingle, Variant::FromSingle(0.5f)},
      {Variant(7), varDate, Variant::FromDate(7)},
      {Variant::FromDate(7.25), varDouble, Variant(7.25)},
      {Variant(3), varNull, Variant::Null()},
      {Variant(3), varEmpty, Variant()},
      {Variant(3), varVariant, Variant(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.v) + " to " + VarTypeName(c.vt));
    // SameVariant compares the kinds before the values, so an Int64 7 returned where an Integer 7
    // is expected fails.
    EXPECT_TRUE(SameVariant(c.v.ChangeType(c.vt), c.expected));
  }
  ExpectRaises([] { Variant(300).ChangeType(varByte); }, "EVariantOverflowError",
               OverflowMessage("Integer", "Byte"));
  // A negative number is refused, not wrapped round to 4294967295.
  ExpectRaises([] { Variant(-1).ChangeType(varLongWord); }, "EVariantOverflowError",
               OverflowMessage("Integer", "LongWord"));
  ExpectRaises([] { Variant(40000).ChangeType(varSmallint); }, "EVariantOverflowError",
               OverflowMessage("Integer", "Smallint"));
  ExpectRaises([] { Variant::Null().ChangeType(varString); }, "EVariantTypeCastError",
               CastMessage("Null", "String"));
  ExpectRaises([] { Variant(1).ChangeType(varError); }, "EVariantTypeCastError",
               CastMessage("Integer", "Error"));
  // A single value is not turned into an array of one element; the request is a cast error.
  ExpectRaises([] { Variant(1).ChangeType(varArray | varVariant); }, "EVariantTypeCastError",
               CastMessage("Integer", "Array Variant"));
}

TEST(VariantDispatch, ReferencesAreCounted) {
  // The object lives on the stack and its Release only counts down, so it must outlive every
  // variant that refers to it. The inner block ends their lives first.
  variant_testing::CountedDispatch object;
  {
    Variant v = Variant::FromDispatch(&object);
    EXPECT_EQ(object.refs, 1u);
    Variant copy = v;
    EXPECT_EQ(object.refs, 2u);
    // A move hands over the reference, so the count stays at 2 and copy no longer holds one.
    Variant moved = std::move(copy);
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(v.AsDispatch(), &object);
    EXPECT_EQ(v.ChangeType(varUnknown).AsUnknown(), &object);
    // The temporary made by ChangeType took a reference and gave it back at the end of its
    // statement. AsDispatch and AsUnknown leave no extra reference behind either.
    EXPECT_EQ(object.refs, 2u);
    // Overwriting a variant releases what it held, which leaves v as the only holder.
    moved = Variant(1);
    EXPECT_EQ(object.refs, 1u);
    // The object's Invoke would answer 42, but these conversions raise for a dispatch variant.
    EXPECT_THROW(v.AsString(), EVariantTypeCastError);
    EXPECT_THROW(v.AsInteger(), EVariantTypeCastError);
  }
  EXPECT_EQ(object.refs, 0u);
  // Empty yields a null pointer instead of an error, unlike the Integer 3 tested earlier.
  EXPECT_EQ(Variant().AsDispatch(), nullptr);
  EXPECT_EQ(Variant::FromDispatch(nullptr).AsDispatch(), nullptr);
}

}  // namespace
}  // namespace qor
