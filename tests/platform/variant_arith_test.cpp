// Variant arithmetic, logical operators and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/variant.h"
#include "variant_test_support.h"

namespace qor {
namespace {

using variant_testing::CastMessage;
using variant_testing::ExpectRaises;
using variant_testing::OverflowMessage;
using variant_testing::SameVariant;

using BinaryOp = Variant (*)(const Variant&, const Variant&);

// Plain functions around the operators give them the BinaryOp type, so a table row can hold either
// an operator or a named function such as VarAdd, and the tables exercise both spellings.
Variant Plus(const Variant& a, const Variant& b) {
  return a + b;
}
Variant Minus(const Variant& a, const Variant& b) {
  return a - b;
}
Variant Times(const Variant& a, const Variant& b) {
  return a * b;
}
// Division with this operator yields a real even when it comes out even: 6 / 3 is expected as 2.0.
// Integer division goes through VarIntDiv.
Variant Slash(const Variant& a, const Variant& b) {
  return a / b;
}

// One table row: op is applied to a and b in that order, which matters for subtraction, division
// and shifts.
struct BinaryCase {
  const char* name;
  BinaryOp op;
  Variant a, b;
  // Written with its exact kind, for example Variant(2.0) and not Variant(2), or
  // Variant(int64_t{7}) and not Variant(7).
  Variant expected;
};

// Uses EXPECT, so a failing row does not stop the rows after it; the trace adds the row's name to
// the failure message.
void RunCases(std::initializer_list<BinaryCase> cases) {
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameVariant(c.op(c.a, c.b), c.expected));
  }
}

// The Int64 limits, where the next step outwards has to leave the integer kinds. They are built
// during static initialisation and read only inside tests, which run later.
const Variant kInt64Max(INT64_MAX);
const Variant kInt64Min(INT64_MIN);

// A result too large for Integer becomes Int64, and one too large for Int64 becomes Double:
// 2147483647 + 1 gives Int64 2147483648, and Int64 max + 1 gives the Double 2^63. Nothing narrows
// back, so Int64 3 + Integer 4 stays Int64 7.
TEST(VariantArithmetic, IntegersWidenInsteadOfWrapping) {
  // -65536 * 32768 is exactly -2147483648, which still fits Integer and must not widen. The small
  // kinds compute as Integer first: Byte 200 + Byte 100 is 300, while Word 60000 * 60000 is
  // 3600000000 and needs Int64.
  RunCases({
      {"1 + 2", Plus, Variant(1), Variant(2), Variant(3)},
      {"max + 1", Plus, Variant(INT32_MAX), Variant(1), Variant(int64_t{2147483648})},
      {"min - 1", Minus, Variant(INT32_MIN), Variant(1), Variant(int64_t{-2147483649})},
      {"65536 * 65536", Times, Variant(65536), Variant(65536), Variant(int64_t{1} << 32)},
      {"-65536 * 32768", Times, Variant(-65536), Variant(32768), Variant(INT32_MIN)},
      {"Int64 max + 1", Plus, kInt64Max, Variant(1), Variant(9223372036854775808.0)},
      {"Int64 min - 1", VarSub, kInt64Min, Variant(1), Variant(-9223372036854775808.0)},
      {"Int64 max * 2", VarMul, kInt64Max, Variant(2), Variant(18446744073709551614.0)},
      {"Int64 + Integer stays Int64", VarAdd, Variant(int64_t{3}), Variant(4), Variant(int64_t{7})},
      {"LongWord + 1", VarAdd, Variant::FromLongWord(4000000000u), Variant(1),
       Variant(int64_t{4000000001})},
      {"Smallint + Smallint", VarAdd, Variant::FromSmallint(30000), Variant::FromSmallint(30000),
       Variant(60000)},
      {"Byte + Byte", VarAdd, Variant::FromByte(200), Variant::FromByte(100), Variant(300)},
      {"Word * Word", VarMul, Variant::FromWord(60000), Variant::FromWord(60000),
       Variant(int64_t{3600000000})},
  });
}

// Currency stays Currency beside Currency or Integer in sums and products, but a Double operand, a
// division or a result out of range makes it Double. Date plus or minus a number is a Date, Date
// minus Date is a Double count of days, and Date * 2 is a plain Double.
TEST(VariantArithmetic, ResultKinds) {
  // Currency is scaled by 10000. Scaled 1 is 0.0001; times 0.5 it is 0.00005, halfway between 0
  // and 0.0001, and the even neighbour is 0. For 1e11 * 1000 the scaled factors are 1e15 and 1e7,
  // whose product 1e22 exceeds 64 bits although the result 1e14 fits. True counts as -1, so True +
  // 1 is 0 and True + True is -2. Empty counts as 0.
  RunCases({
      {"1 + 1.5", Plus, Variant(1), Variant(1.5), Variant(2.5)},
      {"Single + 1", VarAdd, Variant::FromSingle(1.5f), Variant(1), Variant(2.5)},
      {"Currency + Integer", VarAdd, Variant::FromCurrency(1.5), Variant(1),
       Variant::FromCurrency(2.5)},
      {"Currency - Currency", VarSub, Variant::FromCurrency(1.5), Variant::FromCurrency(0.25),
       Variant::FromCurrency(1.25)},
      {"Currency * Currency", VarMul, Variant::FromCurrency(1.5), Variant::FromCurrency(2),
       Variant::FromCurrency(3)},
      {"Currency * Currency rounds half to even", VarMul, Variant::FromCurrencyScaled(1),
       Variant::FromCurrency(0.5), Variant::FromCurrencyScaled(0)},
      {"Currency * Currency, 128-bit product", VarMul, Variant::FromCurrency(100000000000.0),
       Variant::FromCurrency(1000), Variant::FromCurrency(100000000000000.0)},
      {"Currency * Currency beyond range", VarMul, Variant::FromCurrency(1e14),
       Variant::FromCurrency(1e14), Variant(1e28)},
      {"Currency * Integer", VarMul, Variant::FromCurrency(1.25), Variant(4),
       Variant::FromCurrency(5)},
      {"Currency + Double", VarAdd, Variant::FromCurrency(1.5), Variant(0.25), Variant(1.75)},
      {"Currency overflow", VarAdd, Variant::FromCurrencyScaled(INT64_MAX), Variant(1),
       Variant(922337203685478.5807)},
      {"7 / 2", Slash, Variant(7), Variant(2), Variant(3.5)},
      {"6 / 3 is Double", Slash, Variant(6), Variant(3), Variant(2.0)},
      {"Currency / Currency", VarDiv, Variant::FromCurrency(1), Variant::FromCurrency(4),
       Variant(0.25)},
      {"Date + 1", Plus, Variant::FromDate(45292), Variant(1), Variant::FromDate(45293)},
      {"1.5 + Date", Plus, Variant(1.5), Variant::FromDate(2), Variant::FromDate(3.5)},
      {"Date - 0.5", Minus, Variant::FromDate(2), Variant(0.5), Variant::FromDate(1.5)},
      {"Date - Date", Minus, Variant::FromDate(45293), Variant::FromDate(45292), Variant(1.0)},
      {"Date * 2", Times, Variant::FromDate(2), Variant(2), Variant(4.0)},
      {"True + 1", Plus, Variant(true), Variant(1), Variant(0)},
      {"True + True", Plus, Variant(true), Variant(true), Variant(-2)},
      {"Empty + 1", Plus, Variant(), Variant(1), Variant(1)},
      {"Empty + 1.5", Plus, Variant(), Variant(1.5), Variant(1.5)},
      {"Empty + Empty", Plus, Variant(), Variant(), Variant(0)},
      {"Empty * Empty", Times, Variant(), Variant(), Variant(0)},
      {"1e-308 * 1e-308 underflows to 0", Times, Variant(1e-308), Variant(1e-308), Variant(0.0)},
  });
}

// Two strings are joined by +, and Empty beside a string adds nothing. As soon as one side is a
// number, or the operator is not +, the text is converted: '1000' + 1 is the Double 1001.0 and '6'
// * '7' is 42.0.
TEST(VariantArithmetic, Strings) {
  // Text such as ' 2.5 ' is read with a point as decimal separator, so this scope has to last
  // until the end of the test.
  variant_testing::DefaultLocaleScope locale;
  // VarIntDiv and VarMod turn text into integers and give an integer back: '7' div '2' is 3. '$10'
  // is hexadecimal 16, and 16 mod 3 is 1. Two OleStr operands give an OleStr, but String + OleStr
  // gives a String.
  RunCases({
      {"'a' + 'b'", Plus, Variant("a"), Variant("b"), Variant("ab")},
      {"'' + 'b'", Plus, Variant(""), Variant("b"), Variant("b")},
      {"Empty + 'x'", Plus, Variant(), Variant("x"), Variant("x")},
      {"'x' + Empty", Plus, Variant("x"), Variant(), Variant("x")},
      {"OleStr + OleStr", VarAdd, Variant::FromOleStr("a"), Variant::FromOleStr("b"),
       Variant::FromOleStr("ab")},
      {"String + OleStr", VarAdd, Variant("a"), Variant::FromOleStr("b"), Variant("ab")},
      {"'1000' + 1", Plus, Variant("1000"), Variant(1), Variant(1001.0)},
      {"1 + ' 2.5 '", Plus, Variant(1), Variant(" 2.5 "), Variant(3.5)},
      {"'6' * '7'", Times, Variant("6"), Variant("7"), Variant(42.0)},
      {"'10' - '4'", Minus, Variant("10"), Variant("4"), Variant(6.0)},
      {"'1' / '4'", Slash, Variant("1"), Variant("4"), Variant(0.25)},
      {"'7' div '2'", VarIntDiv, Variant("7"), Variant("2"), Variant(3)},
      {"'$10' mod 3", VarMod, Variant("$10"), Variant(3), Variant(1)},
  });
  ExpectRaises([] { Variant("abc") + Variant(1); }, "EVariantTypeCastError",
               CastMessage("String", "Double"));
  ExpectRaises([] { Variant("") - Variant(""); }, "EVariantTypeCastError",
               CastMessage("String", "Double"));
  // The target named in the message depends on the operator: integer division converts to Int64,
  // whereas + and - convert to Double.
  ExpectRaises([] { VarIntDiv(Variant("x"), Variant(1)); }, "EVariantTypeCastError",
               CastMessage("String", "Int64"));
}

// Null on either side gives Null, and this must be decided before operands are converted or
// checked. Otherwise Null div 0 would raise EDivByZero and Null * 'a' a cast error.
TEST(VariantArithmetic, NullPropagates) {
  const Variant null = Variant::Null();
  const BinaryOp ops[] = {VarAdd, VarSub, VarMul, VarDiv, VarIntDiv, VarMod,
                          VarShl, VarShr, VarAnd, VarOr,  VarXor};
  // Includes a zero divisor, text that is no number, Empty and Null itself, so that each would-be
  // error or conversion is seen to give way to Null.
  const Variant others[] = {Variant(3), Variant("a"), Variant(), Variant(0), Variant(true), null};
  for (BinaryOp op : ops) {
    for (const Variant& other : others) {
      EXPECT_TRUE(op(null, other).IsNull());
      EXPECT_TRUE(op(other, null).IsNull());
    }
  }
  EXPECT_TRUE(VarNot(null).IsNull());
  EXPECT_TRUE(VarNeg(null).IsNull());
  // + with a string operand has a joining path of its own, which must honour Null too.
  EXPECT_TRUE((Variant("a") + null).IsNull());
}

// Division truncates toward zero and the remainder takes the sign of the left operand, so a = (a
// div b) * b + (a mod b) holds: -7 div 2 is -3, -7 mod 2 is -1, and -3 * 2 - 1 is -7.
TEST(VariantArithmetic, DivAndModSigns) {
  // Real operands are rounded half to even before dividing: 7.5 becomes 8 and gives 4, 6.5 becomes
  // 6 and gives 3. Dividing the smallest value by -1 overflows its own kind, so Integer min widens
  // to Int64 and Int64 min to Double. Int64 min mod -1 is 0, but the C++ % operator is undefined
  // for that pair, so it needs separate handling.
  RunCases({
      {"7 div 2", VarIntDiv, Variant(7), Variant(2), Variant(3)},
      {"-7 div 2", VarIntDiv, Variant(-7), Variant(2), Variant(-3)},
      {"7 div -2", VarIntDiv, Variant(7), Variant(-2), Variant(-3)},
      {"-7 div -2", VarIntDiv, Variant(-7), Variant(-2), Variant(3)},
      {"7 mod 2", VarMod, Variant(7), Variant(2), Variant(1)},
      {"-7 mod 2", VarMod, Variant(-7), Variant(2), Variant(-1)},
      {"7 mod -2", VarMod, Variant(7), Variant(-2), Variant(1)},
      {"-7 mod -2", VarMod, Variant(-7), Variant(-2), Variant(-1)},
      {"7.5 div 2 rounds 7.5 to 8", VarIntDiv, Variant(7.5), Variant(2), Variant(4)},
      {"6.5 div 2 rounds 6.5 to 6", VarIntDiv, Variant(6.5), Variant(2), Variant(3)},
      {"Currency div", VarIntDiv, Variant::FromCurrency(9), Variant(2), Variant(4)},
      {"True div 1", VarIntDiv, Variant(true), Variant(1), Variant(-1)},
      {"Integer min div -1", VarIntDiv, Variant(INT32_MIN), Variant(-1),
       Variant(int64_t{2147483648})},
      {"Int64 min div -1", VarIntDiv, kInt64Min, Variant(-1), Variant(9223372036854775808.0)},
      {"Int64 min mod -1", VarMod, kInt64Min, Variant(-1), Variant(int64_t{0})},
      {"Int64 div keeps Int64", VarIntDiv, Variant(int64_t{7}), Variant(2), Variant(int64_t{3})},
      {"1e10 div 3", VarIntDiv, Variant(1e10), Variant(3), Variant(int64_t{3333333333})},
  });
  ExpectRaises([] { VarIntDiv(Variant(1), Variant(0)); }, "EDivByZero", "Division by zero");
  ExpectRaises([] { VarMod(Variant(1), Variant(0)); }, "EDivByZero", "Division by zero");
  // Empty is 0 as a divisor as well.
  ExpectRaises([] { VarIntDiv(Variant(1), Variant()); }, "EDivByZero", "Division by zero");
  // 0.4 is rounded to 0 before the division, so the divisor check has to come after the
  // conversion.
  ExpectRaises([] { VarMod(Variant(5), Variant(0.4)); }, "EDivByZero", "Division by zero");
  // 1e20 lies above the Int64 maximum of about 9.22e18, so converting the operand fails before any
  // division takes place.
  ExpectRaises([] { VarIntDiv(Variant(1e20), Variant(1)); }, "EVariantOverflowError",
               OverflowMessage("Double", "Int64"));
}

// Real arithmetic reports errors as exceptions instead of returning infinity or NaN. These class
// names differ from the EDivByZero of integer division, so callers can tell the two apart.
TEST(VariantArithmetic, FloatingPointErrors) {
  ExpectRaises([] { Variant(1) / Variant(0); }, "EZeroDivide", "Floating point division by zero");
  ExpectRaises([] { Variant(-1.5) / Variant(0.0); }, "EZeroDivide",
               "Floating point division by zero");
  ExpectRaises([] { Variant(1) / Variant(); }, "EZeroDivide", "Floating point division by zero");
  ExpectRaises([] { Variant::FromCurrency(1) / Variant::FromCurrency(0); }, "EZeroDivide",
               "Floating point division by zero");
  // Zero over zero has no defined value and is an invalid operation, whereas a nonzero value over
  // zero is a division by zero.
  ExpectRaises([] { Variant(0) / Variant(0); }, "EInvalidOp", "Invalid floating point operation");
  ExpectRaises([] { Variant() / Variant(); }, "EInvalidOp", "Invalid floating point operation");
  // 1e309 would exceed the largest double, about 1.8e308. The sum 2e308 and the quotient 1e318
  // below do so as well.
  ExpectRaises([] { Variant(1e308) * Variant(10); }, "EOverflow", "Floating point overflow");
  ExpectRaises([] { Variant(1e308) + Variant(1e308); }, "EOverflow", "Floating point overflow");
  ExpectRaises([] { Variant(1e308) / Variant(1e-10); }, "EOverflow", "Floating point overflow");
  // An infinity can be stored in a Variant without raising; the error comes from the subtraction,
  // whose result would be NaN.
  const double inf = std::numeric_limits<double>::infinity();
  ExpectRaises([&] { Variant(inf) - Variant(inf); }, "EInvalidOp",
               "Invalid floating point operation");
}

TEST(VariantArithmetic, InvalidOperands) {
  // Declared before the Variants that refer to it, so it is destroyed after them and they never
  // hold a dangling pointer.
  variant_testing::CountedDispatch object;
  const Variant invalid[] = {Variant::ArrayCreate({0, 1}), Variant::FromDispatch(&object),
                             Variant::FromUnknown(&object), Variant::FromError(0)};
  const BinaryOp ops[] = {VarAdd, VarSub, VarMul, VarDiv, VarIntDiv, VarMod,
                          VarShl, VarShr, VarAnd, VarOr,  VarXor};
  for (const Variant& v : invalid) {
    // The expected message is the same for all four kinds, so the trace is what tells which one
    // failed.
    SCOPED_TRACE(VarTypeName(v.VType()));
    for (BinaryOp op : ops) {
      ExpectRaises([&] { op(v, Variant(1)); }, "EVariantInvalidOpError",
                   "Invalid variant operation");
      // The left operand is text that converts to a number, so the error can only come from v.
      // Both positions are tried because either side may be examined first.
      ExpectRaises([&] { op(Variant("1"), v); }, "EVariantInvalidOpError",
                   "Invalid variant operation");
    }
    EXPECT_THROW(VarNot(v), EVariantInvalidOpError);
    EXPECT_THROW(VarNeg(v), EVariantInvalidOpError);
  }
}

// Two Booleans give a Boolean; any other mix works on integer bits. True is -1, all bits set, so
// True and 6 is 6. Real operands are rounded first: 2.6 becomes 3, and 3 and 7 is 3.
TEST(VariantArithmetic, LogicalAndShifts) {
  // Shifts keep the operand's width and do not widen: 1 shl 31 is Integer min. VarShr fills with
  // zeros even for negative values: -16 is 0xFFFFFFF0 in 32 bits, and shifted by 2 it is
  // 0x3FFFFFFC, or 1073741820. A LongWord is shifted as Int64, so its top bit is not taken for a
  // sign.
  RunCases({
      {"6 and 3", VarAnd, Variant(6), Variant(3), Variant(2)},
      {"5 or 2", VarOr, Variant(5), Variant(2), Variant(7)},
      {"5 xor 1", VarXor, Variant(5), Variant(1), Variant(4)},
      {"True and False", VarAnd, Variant(true), Variant(false), Variant(false)},
      {"True or False", VarOr, Variant(true), Variant(false), Variant(true)},
      {"True xor True", VarXor, Variant(true), Variant(true), Variant(false)},
      {"True and 6", VarAnd, Variant(true), Variant(6), Variant(6)},
      {"Int64 or 1", VarOr, Variant(int64_t{1} << 40), Variant(1), Variant((int64_t{1} << 40) | 1)},
      {"2.6 and 7", VarAnd, Variant(2.6), Variant(7), Variant(3)},
      {"'12' and 4", VarAnd, Variant("12"), Variant(4), Variant(4)},
      {"1 shl 4", VarShl, Variant(1), Variant(4), Variant(16)},
      {"1 shl 31", VarShl, Variant(1), Variant(31), Variant(INT32_MIN)},
      {"-1 shr 28", VarShr, Variant(-1), Variant(28), Variant(15)},
      {"-16 shr 2 is logical", VarShr, Variant(-16), Variant(2), Variant(1073741820)},
      {"Int64 shl 40", VarShl, Variant(int64_t{1}), Variant(40), Variant(int64_t{1} << 40)},
      {"LongWord shr 28", VarShr, Variant::FromLongWord(0xFFFFFFFFu), Variant(28),
       Variant(int64_t{15})},
  });
  // The one-operand counterpart of BinaryCase, local because only this test needs it.
  struct UnaryCase {
    const char* name;
    Variant (*op)(const Variant&);
    Variant a;
    Variant expected;
  };
  // VarNot flips all bits of a number, so 5 gives -6 and Empty, as 0, gives -1; a Boolean is
  // inverted logically instead. VarNeg widens where the positive value does not fit, as for
  // Integer min, and turns True, being -1, into 1. Single, Currency and Date keep their kind,
  // while text becomes a Double.
  const UnaryCase unary[] = {
      {"not 5", VarNot, Variant(5), Variant(-6)},
      {"not True", VarNot, Variant(true), Variant(false)},
      {"not Int64 0", VarNot, Variant(int64_t{0}), Variant(int64_t{-1})},
      {"not Empty", VarNot, Variant(), Variant(-1)},
      {"-5", VarNeg, Variant(5), Variant(-5)},
      {"-Integer min", VarNeg, Variant(INT32_MIN), Variant(int64_t{2147483648})},
      {"-Int64 min", VarNeg, kInt64Min, Variant(9223372036854775808.0)},
      {"-True", VarNeg, Variant(true), Variant(1)},
      {"-Single", VarNeg, Variant::FromSingle(1.5f), Variant::FromSingle(-1.5f)},
      {"-Currency", VarNeg, Variant::FromCurrency(2.5), Variant::FromCurrency(-2.5)},
      {"-'2.5'", VarNeg, Variant("2.5"), Variant(-2.5)},
      {"-Empty", VarNeg, Variant(), Variant(0)},
      {"-Date", VarNeg, Variant::FromDate(1.25), Variant::FromDate(-1.25)},
      {"-Smallint", VarNeg, Variant::FromSmallint(-32768), Variant(32768)},
  };
  for (const UnaryCase& c : unary) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameVariant(c.op(c.a), c.expected));
  }
  // Checks the unary minus operator too, since the table goes through VarNeg only.
  EXPECT_TRUE(SameVariant(-Variant(3), Variant(-3)));
}

TEST(VariantArithmetic, AddInPlace) {
  Variant s("ab");
  // Copies of a string Variant share their text, so the append below must not write into the
  // buffer that this copy still reads.
  const Variant shared = s;
  s += Variant("cd");
  EXPECT_EQ(s.StrRef(), "abcd");
  EXPECT_EQ(shared.StrRef(), "ab");
  // Source and target are the same object here. An append that moves or frees the old text before
  // reading it would lose the right operand.
  s += s;
  EXPECT_EQ(s.StrRef(), "abcdabcd");
  // Adding a number to text that is no number raises, and the target must still hold its former
  // value afterwards.
  EXPECT_THROW(s += Variant(1), EVariantTypeCastError);
  EXPECT_EQ(s.StrRef(), "abcdabcd");
  // The target takes the kind of the result, not its own former kind: here Integer turns into
  // Int64.
  Variant n(INT32_MAX);
  n += Variant(1);
  EXPECT_TRUE(SameVariant(n, Variant(int64_t{2147483648})));
  // Text beside a number is converted, so the string is replaced by the Double 6.5.
  Variant text("5");
  text += Variant(1.5);
  EXPECT_TRUE(SameVariant(text, Variant(6.5)));
}

// Expected order of a against b; each of the six operators must agree with it.
struct CompareCase {
  const char* name;
  Variant a, b;
  // Order of a relative to b. Unordered is the outcome when NaN takes part.
  VarOrder order;
};

// For Unordered, only != may be true. <= and >= therefore cannot be implemented as the negation of
// > and <, because with NaN both would then come out true.
void ExpectOrder(const CompareCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(VarCompare(c.a, c.b), c.order);
  EXPECT_EQ(c.a == c.b, c.order == VarOrder::Equal);
  EXPECT_EQ(c.a != c.b, c.order != VarOrder::Equal);
  EXPECT_EQ(c.a < c.b, c.order == VarOrder::Less);
  EXPECT_EQ(c.a > c.b, c.order == VarOrder::Greater);
  EXPECT_EQ(c.a <= c.b, c.order == VarOrder::Less || c.order == VarOrder::Equal);
  EXPECT_EQ(c.a >= c.b, c.order == VarOrder::Greater || c.order == VarOrder::Equal);
}

// Numbers of different kinds compare by value, so the kind alone never makes two of them unequal.
TEST(VariantComparison, ByValueAcrossKinds) {
  const double nan = std::nan("");
  // Int64 against Double must be exact. 2^53 + 1 would round to 2^53 as a Double and look equal,
  // and Int64 max would round up to 2^63. Beside Currency, scaling Int64 max by 10000 would
  // overflow 64 bits, so that row also guards against a wrapped result.
  const CompareCase cases[] = {
      {"1 = 1.0", Variant(1), Variant(1.0), VarOrder::Equal},
      {"1 < 2", Variant(1), Variant(2), VarOrder::Less},
      {"Byte 255 > Smallint -1", Variant::FromByte(255), Variant::FromSmallint(-1),
       VarOrder::Greater},
      {"LongWord > Integer", Variant::FromLongWord(4000000000u), Variant(1), VarOrder::Greater},
      {"Currency 2 = 2", Variant::FromCurrency(2), Variant(2), VarOrder::Equal},
      {"Currency 1.5 < 2", Variant::FromCurrency(1.5), Variant(2), VarOrder::Less},
      {"Currency = Double", Variant::FromCurrency(1.5), Variant(1.5), VarOrder::Equal},
      {"Integer < huge Int64 beside Currency", Variant::FromCurrency(1), Variant(INT64_MAX),
       VarOrder::Less},
      {"Int64 exact against Double", Variant((int64_t{1} << 53) + 1), Variant(9007199254740992.0),
       VarOrder::Greater},
      {"Int64 max < 2^63", kInt64Max, Variant(9223372036854775808.0), VarOrder::Less},
      {"2.5 > 2", Variant(2.5), Variant(2), VarOrder::Greater},
      {"-2.5 < -2", Variant(-2.5), Variant(-2), VarOrder::Less},
      {"Date = Double", Variant::FromDate(45292), Variant(45292.0), VarOrder::Equal},
      {"Single = Double", Variant::FromSingle(0.5f), Variant(0.5), VarOrder::Equal},
      {"NaN unordered", Variant(nan), Variant(1), VarOrder::Unordered},
      {"NaN against Integer", Variant(1), Variant(nan), VarOrder::Unordered},
  };
  for (const CompareCase& c : cases) ExpectOrder(c);
}

// Two strings compare as text, but a string beside a number is converted first. So '10' is less
// than '9' but greater than the number 9, and '010' equals 10.
TEST(VariantComparison, Strings) {
  variant_testing::DefaultLocaleScope locale;
  // Text order follows unsigned character codes, not a dictionary: 'B' is 66 and 'a' is 97, and
  // code 233 (0xE9) sorts above 'z' at 122, which a signed char would reverse. A string that is
  // the beginning of another comes first.
  const CompareCase cases[] = {
      {"'abc' = 'abc'", Variant("abc"), Variant("abc"), VarOrder::Equal},
      {"case-sensitive", Variant("abc"), Variant("ABC"), VarOrder::Greater},
      {"'B' < 'a'", Variant("B"), Variant("a"), VarOrder::Less},
      {"prefix first", Variant("abc"), Variant("abcd"), VarOrder::Less},
      {"codes above 127", Variant("\xE9"), Variant("z"), VarOrder::Greater},
      {"OleStr = String", Variant::FromOleStr("x"), Variant("x"), VarOrder::Equal},
      {"'10' > 9", Variant("10"), Variant(9), VarOrder::Greater},
      {"'010' = 10", Variant("010"), Variant(10), VarOrder::Equal},
      {"9 < '10'", Variant(9), Variant("10"), VarOrder::Less},
      {"'2.5' = Currency", Variant("2.5"), Variant::FromCurrency(2.5), VarOrder::Equal},
      {"String beside Date", Variant("45292"), Variant::FromDate(45292), VarOrder::Equal},
      {"'10' < '9' as text", Variant("10"), Variant("9"), VarOrder::Less},
  };
  for (const CompareCase& c : cases) ExpectOrder(c);
  // Even == raises when the text is no number; it does not simply answer false. The cast to void
  // marks the unused result as intended.
  ExpectRaises([] { (void)(Variant("abc") == Variant(1)); }, "EVariantTypeCastError",
               CastMessage("String", "Double"));
  ExpectRaises([] { (void)(Variant("") == Variant(0)); }, "EVariantTypeCastError",
               CastMessage("String", "Double"));
}

// Unlike in arithmetic, Null does not propagate here: it equals itself and sorts below everything
// else, even an array, which beside other operands is an error. Null must therefore be handled
// before the kinds are checked.
TEST(VariantComparison, NullEmptyAndBooleans) {
  const Variant null = Variant::Null();
  // Empty takes the zero value of the other side's kind: 0, False or Date 0. Two Booleans order
  // False before True, but beside a number True is -1, so True < 0 holds. Text beside a Boolean is
  // read as a Boolean, so 'False' < True.
  const CompareCase cases[] = {
      {"Null = Null", null, null, VarOrder::Equal},
      {"Null < -3", null, Variant(-3), VarOrder::Less},
      {"-3 > Null", Variant(-3), null, VarOrder::Greater},
      {"Null < Empty", null, Variant(), VarOrder::Less},
      {"Null < ''", null, Variant(""), VarOrder::Less},
      {"Null < False", null, Variant(false), VarOrder::Less},
      {"Null < array", null, Variant::ArrayCreate({0, 0}), VarOrder::Less},
      {"Empty = Empty", Variant(), Variant(), VarOrder::Equal},
      {"Empty = 0", Variant(), Variant(0), VarOrder::Equal},
      {"Empty > -1", Variant(), Variant(-1), VarOrder::Greater},
      {"Empty = ''", Variant(), Variant(""), VarOrder::Equal},
      {"Empty < 'a'", Variant(), Variant("a"), VarOrder::Less},
      {"Empty = False", Variant(), Variant(false), VarOrder::Equal},
      {"Empty < True", Variant(), Variant(true), VarOrder::Less},
      {"Empty = Date 0", Variant(), Variant::FromDate(0), VarOrder::Equal},
      {"False < True", Variant(false), Variant(true), VarOrder::Less},
      {"True = True", Variant(true), Variant(true), VarOrder::Equal},
      {"True = -1", Variant(true), Variant(-1), VarOrder::Equal},
      {"True < 0", Variant(true), Variant(0), VarOrder::Less},
      {"False = 0.0", Variant(false), Variant(0.0), VarOrder::Equal},
      {"True = 'true'", Variant(true), Variant("true"), VarOrder::Equal},
      {"'False' < True", Variant("False"), Variant(true), VarOrder::Less},
  };
  for (const CompareCase& c : cases) ExpectOrder(c);
}

// Arrays, interfaces and error values have no order, so comparing them raises instead of returning
// Unordered.
TEST(VariantComparison, InvalidOperands) {
  variant_testing::CountedDispatch object;
  const Variant invalid[] = {Variant::ArrayCreate({0, 1}), Variant::FromUnknown(&object),
                             Variant::FromError(0), Variant::FromDispatch(&object)};
  for (const Variant& v : invalid) {
    SCOPED_TRACE(VarTypeName(v.VType()));
    ExpectRaises([&] { VarCompare(v, Variant(1)); }, "EVariantInvalidOpError",
                 "Invalid variant operation");
    // Empty on the left does not hide the invalid right operand.
    ExpectRaises([&] { (void)(Variant() == v); }, "EVariantInvalidOpError",
                 "Invalid variant operation");
    // Both sides are the same object, so a shortcut that treats identical operands as equal would
    // miss this error.
    ExpectRaises([&] { (void)(v < v); }, "EVariantInvalidOpError", "Invalid variant operation");
  }
}

}  // namespace
}  // namespace qor
