// Variant arithmetic, logical operators and comparison.
#include <cmath>
#include <iterator>

#include "platform/exceptions.h"
#include "platform/variant.h"
#include "platform/variant_internal.h"

namespace qor {

using namespace variant_detail;

namespace {

// Operand classes of the operator rules.
enum class Cat : uint8_t { Empty, Null, Bool, Int, Int64, Cur, Float, Date, Str, Invalid };

// Indexed by kind code from varEmpty (0) to varInt64 (20); the unassigned codes 14 and 15 are
// Invalid. LongWord sits with Int64 because values up to 4294967295 do not fit a signed 32-bit
// result.
constexpr Cat kSmallKindCats[] = {
    Cat::Empty,   Cat::Null,    Cat::Int,     Cat::Int,     Cat::Float, Cat::Float,   Cat::Cur,
    Cat::Date,    Cat::Str,     Cat::Invalid, Cat::Invalid, Cat::Bool,  Cat::Invalid, Cat::Invalid,
    Cat::Invalid, Cat::Invalid, Cat::Int,     Cat::Int,     Cat::Int,   Cat::Int64,   Cat::Int64,
};

// Catches a missing or extra entry, but not two swapped ones: the position in the table is the
// kind code.
static_assert(std::size(kSmallKindCats) == varInt64 + 1);

// StrArg (72) and String (256) lie beyond the table and are tested by hand. An array code has the
// varArray bit set, so it falls through to Invalid whatever its element kind.
Cat CatOf(uint16_t vt) noexcept {
  if (vt < std::size(kSmallKindCats)) return kSmallKindCats[vt];
  if (vt == varString || vt == varStrArg) return Cat::Str;
  return Cat::Invalid;
}

// A numeric operand: Int, Int64 and Cur use i (Cur scaled), Float and Date use d.
struct Num {
  // After ToNum this is Int, Int64, Cur, Float or Date; Empty, Boolean and text have been folded
  // into these.
  Cat cat;
  int64_t i;
  double d;
};

// Brings an operand into the form the arithmetic and comparison code works on. Callers deal with
// Null and Invalid first; here both would raise the invalid operation error.
inline Num ToNum(const Variant& v, Cat cat) {
  switch (cat) {
    case Cat::Empty:
      return {Cat::Int, 0, 0};
    case Cat::Bool:
      // True counts as -1, so True + 1 gives 0.
      return {Cat::Int, v.BoolRef() ? -1 : 0, 0};
    case Cat::Int:
      return {Cat::Int, IntegerValue(v), 0};
    case Cat::Int64:
      return {Cat::Int64, IntegerValue(v), 0};
    case Cat::Cur:
      return {Cat::Cur, v.CurrencyRef(), 0};
    case Cat::Float:
      return {Cat::Float, 0,
              v.VType() == varSingle ? static_cast<double>(v.SingleRef()) : v.DoubleRef()};
    case Cat::Date:
      return {Cat::Date, 0, v.DateRef()};
    case Cat::Str:
      // Text always takes part as a real number, even when it spells a whole one: '2' * 3 gives
      // the Double 6.
      return {Cat::Float, 0, ToDoubleAs(v, varDouble)};
    default:
      ThrowInvalidOp();
  }
}

bool IsIntegral(Cat cat) noexcept {
  return cat == Cat::Int || cat == Cat::Int64;
}

// Currency loses its scale here, so 12500 becomes 1.25. Int64 values beyond 2^53 may be rounded,
// which is why exact paths avoid this function.
double RealOf(const Num& n) noexcept {
  switch (n.cat) {
    case Cat::Int:
    case Cat::Int64:
      return static_cast<double>(n.i);
    case Cat::Cur:
      return static_cast<double>(n.i) / kCurrencyScale;
    default:
      return n.d;
  }
}

enum class Op : uint8_t { Add, Sub, Mul, Div };

// The floating result of p op q; overflow and invalid results raise.
template <Op op>
double RealArith(double p, double q) {
  double r = 0;
  if constexpr (op == Op::Add) {
    r = p + q;
  } else if constexpr (op == Op::Sub) {
    r = p - q;
  } else if constexpr (op == Op::Mul) {
    r = p * q;
  } else {
    // A zero divisor must be caught before dividing, since an infinite dividend would otherwise
    // slip past the checks below. 0/0 and NaN/0 are invalid operations; any other dividend raises
    // EZeroDivide.
    if (q == 0) {
      if (p == 0 || std::isnan(p)) throw EInvalidOp(kMsgInvalidOp);
      throw EZeroDivide(kMsgZeroDivide);
    }
    r = p / q;
  }
  // Only an infinity born from finite operands is an overflow, as in 1e308 * 10. An operand that
  // is already infinite passes through.
  if (std::isinf(r) && std::isfinite(p) && std::isfinite(q)) throw EOverflow(kMsgOverflow);
  // A NaN operand propagates quietly; a NaN made from other values, such as infinity minus
  // infinity, raises.
  if (std::isnan(r) && !std::isnan(p) && !std::isnan(q)) throw EInvalidOp(kMsgInvalidOp);
  return r;
}

// Negates in unsigned arithmetic, so INT64_MIN gives 2^63 without signed overflow.
uint64_t Magnitude(int64_t v) noexcept {
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// a * b / 10000, both scaled, rounded halves to even; false beyond the Int64 range.
bool CurrencyProduct(int64_t a, int64_t b, int64_t& result) noexcept {
  const bool negative = (a < 0) != (b < 0);
  const uint64_t x = Magnitude(a), y = Magnitude(b);
  const uint64_t mask = 0xFFFFFFFFu;
  // Schoolbook multiplication on 32-bit halves gives the full 128-bit product in hi and lo. The
  // sum in mid adds three values below 2^32, so it cannot overflow, and its upper half is the
  // carry into hi.
  const uint64_t p00 = (x & mask) * (y & mask), p01 = (x & mask) * (y >> 32);
  const uint64_t p10 = (x >> 32) * (y & mask), p11 = (x >> 32) * (y >> 32);
  const uint64_t mid = (p00 >> 32) + (p01 & mask) + (p10 & mask);
  const uint64_t lo = (p00 & mask) | (mid << 32);
  const uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
  const uint64_t limbs[4] = {hi >> 32, hi & mask, lo >> 32, lo & mask};
  uint64_t quotient[4] = {0, 0, 0, 0};
  uint64_t remainder = 0;
  // Long division in base 2^32, most significant limb first. The remainder stays below 10000, so
  // current fits 64 bits and each quotient limb fits 32.
  for (int i = 0; i < 4; ++i) {
    const uint64_t current = (remainder << 32) | limbs[i];
    quotient[i] = current / kCurrencyScale;
    remainder = current % kCurrencyScale;
  }
  if (quotient[0] != 0 || quotient[1] != 0) return false;
  uint64_t q = (quotient[2] << 32) | quotient[3];
  const uint64_t half = kCurrencyScale / 2;
  // A remainder of exactly 5000 is a tie and goes to the even neighbour: 1.0001 * 0.5 is 50005000
  // / 10000, quotient 5000, and stays 0.5000, while 1.0003 * 0.5 has quotient 5001 and becomes
  // 0.5002.
  if (remainder > half || (remainder == half && (q & 1) != 0)) ++q;
  // A negative result may reach 2^63 in magnitude, a positive one only 2^63 - 1.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (q > limit) return false;
  result = negative ? static_cast<int64_t>(0 - q) : static_cast<int64_t>(q);
  return true;
}

// Expects at least one Currency operand and the other Currency, Int or Int64. The result is
// Currency while it fits; on overflow the operation is redone in floating point from the original
// operands and gives a Double.
template <Op op>
Variant CurrencyArith(const Num& x, const Num& y) {
  auto asReal = [&] { return Variant(RealArith<op>(RealOf(x), RealOf(y))); };
  int64_t r = 0;
  if constexpr (op == Op::Mul) {
    // Two scaled factors carry the scale twice, so CurrencyProduct divides one out. With a whole
    // number the plain product is already scaled: 1.5 * 3 is 15000 * 3 = 45000, or 4.5.
    if (x.cat == Cat::Cur && y.cat == Cat::Cur) {
      if (!CurrencyProduct(x.i, y.i, r)) return asReal();
    } else if (__builtin_mul_overflow(x.i, y.i, &r)) {
      return asReal();
    }
    return Variant::FromCurrencyScaled(r);
  } else {
    // Addition needs both sides at the same scale, so a whole number is multiplied up first: 2 +
    // 0.5 becomes 20000 + 5000 = 25000, or 2.5.
    int64_t sx = x.i, sy = y.i;
    if (x.cat != Cat::Cur && __builtin_mul_overflow(x.i, kCurrencyScale, &sx)) return asReal();
    if (y.cat != Cat::Cur && __builtin_mul_overflow(y.i, kCurrencyScale, &sy)) return asReal();
    const bool overflow =
        op == Op::Add ? __builtin_add_overflow(sx, sy, &r) : __builtin_sub_overflow(sx, sy, &r);
    if (overflow) return asReal();
    return Variant::FromCurrencyScaled(r);
  }
}

// + - * on numeric operands (Div is handled by VarDiv).
template <Op op>
Variant NumArith(const Num& x, const Num& y) {
  // The tests run from the strongest category down: Date, then Float, then Currency, then whole
  // numbers. Reordering them changes result kinds.
  if (x.cat == Cat::Date || y.cat == Cat::Date) {
    double r = RealArith<op>(RealOf(x), RealOf(y));
    // A date shifted by a number stays a Date, but the difference of two dates is a plain count of
    // days. Multiplication also gives a Double.
    const bool oneDate = (x.cat == Cat::Date) != (y.cat == Cat::Date);
    if (oneDate && (op == Op::Add || op == Op::Sub)) return Variant::FromDate(r);
    return Variant(r);
  }
  if (x.cat == Cat::Float || y.cat == Cat::Float)
    return Variant(RealArith<op>(RealOf(x), RealOf(y)));
  if (x.cat == Cat::Cur || y.cat == Cat::Cur) return CurrencyArith<op>(x, y);
  int64_t r = 0;
  bool overflow = false;
  if constexpr (op == Op::Add) {
    overflow = __builtin_add_overflow(x.i, y.i, &r);
  } else if constexpr (op == Op::Sub) {
    overflow = __builtin_sub_overflow(x.i, y.i, &r);
  } else {
    overflow = __builtin_mul_overflow(x.i, y.i, &r);
  }
  // Beyond Int64 the result widens to Double instead of wrapping.
  if (overflow) return Variant(RealArith<op>(static_cast<double>(x.i), static_cast<double>(y.i)));
  // Two Int operands give the smallest fitting kind, so 2147483647 + 1 becomes an Int64. An Int64
  // operand keeps the result Int64 even when it is small.
  if (x.cat == Cat::Int && y.cat == Cat::Int) return Variant::FromInt64Fit(r);
  return Variant(r);
}

// Both operands must be text or Empty, since StrRef does no checking. If one side adds nothing,
// the other is returned as a copy that shares its payload and keeps its kind; a new string is
// built only when both have characters.
Variant Concat(const Variant& a, const Variant& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const std::string& left = a.StrRef();
  const std::string& right = b.StrRef();
  if (right.empty()) return a;
  if (left.empty()) return b;
  // Only two OleStr operands give an OleStr; every other pairing built here becomes a String.
  const bool wide = a.VType() == varOleStr && b.VType() == varOleStr;
  return VariantAccess::Concat(left, right, wide ? varOleStr : varString);
}

// The value of an Integer or Double operand.
double IntOrDouble(const Variant& v) noexcept {
  return v.VType() == varDouble ? v.DoubleRef() : static_cast<double>(v.IntRef());
}

template <Op op>
Variant Arith(const Variant& a, const Variant& b) {
  const uint16_t va = a.VType(), vb = b.VType();
  // Shortcut for the common real cases. Two Integers are left out on purpose, because they need
  // whole-number arithmetic with widening.
  if ((va == varDouble || va == varInteger) && (vb == varDouble || vb == varInteger) &&
      (va == varDouble || vb == varDouble))
    return Variant(RealArith<op>(IntOrDouble(a), IntOrDouble(b)));
  const Cat ca = CatOf(a.VType()), cb = CatOf(b.VType());
  // Invalid is tested before Null, so Null + an array raises rather than giving Null.
  if (ca == Cat::Invalid || cb == Cat::Invalid) ThrowInvalidOp();
  if (ca == Cat::Null || cb == Cat::Null) return Variant::Null();
  // Plus joins only when both sides are text or Empty: '1' + '2' gives '12', but '1' + 2 goes on
  // to NumArith and gives 3.
  if (op == Op::Add && (ca == Cat::Str || cb == Cat::Str) && (ca == Cat::Str || ca == Cat::Empty) &&
      (cb == Cat::Str || cb == Cat::Empty))
    return Concat(a, b);
  return NumArith<op>(ToNum(a, ca), ToNum(b, cb));
}

// An operand of div, mod, shifts and bitwise operators: a whole number, wide
// when it needs 64 bits (or its kind is Int64 or LongWord).
struct IntOperand {
  int64_t value;
  bool wide;
};

bool Fits32(int64_t v) noexcept {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// Reduces an operand to a whole number and decides its width. Int64 and LongWord are wide whatever
// their value; Currency, reals, dates and text are wide only when the converted value needs more
// than 32 bits.
IntOperand ToIntOperand(const Variant& v, Cat cat) {
  switch (cat) {
    case Cat::Empty:
      return {0, false};
    case Cat::Bool:
      return {v.BoolRef() ? -1 : 0, false};
    case Cat::Int:
      return {IntegerValue(v), false};
    case Cat::Int64:
      return {IntegerValue(v), true};
    case Cat::Cur: {
      // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
      int64_t r = CurrencyToInt64(v.CurrencyRef());
      return {r, !Fits32(r)};
    }
    case Cat::Float:
    case Cat::Date:
    case Cat::Str: {
      int64_t r = ToInt64In(v, varInt64, INT64_MIN, INT64_MAX);
      return {r, !Fits32(r)};
    }
    default:
      ThrowInvalidOp();
  }
}

// Both operands as whole numbers; false when one is Null.
bool IntOperands(const Variant& a, const Variant& b, IntOperand& x, IntOperand& y) {
  // On false, x and y are left untouched and callers return Null at once. Null is found before any
  // conversion, so the other operand's text is never parsed.
  const Cat ca = CatOf(a.VType()), cb = CatOf(b.VType());
  if (ca == Cat::Invalid || cb == Cat::Invalid) ThrowInvalidOp();
  if (ca == Cat::Null || cb == Cat::Null) return false;
  x = ToIntOperand(a, ca);
  y = ToIntOperand(b, cb);
  return true;
}

// The narrow cast loses nothing only if value fits 32 bits. Bitwise operations and remainders on
// two narrow operands guarantee that; division does not, so VarIntDiv picks its kind itself.
Variant IntResult(int64_t value, bool wide) {
  return wide ? Variant(value) : Variant(static_cast<int32_t>(value));
}

enum class Logic : uint8_t { And, Or, Xor };

Variant LogicOp(Logic op, const Variant& a, const Variant& b) {
  // Only two Booleans give a Boolean. A Boolean beside a number acts as -1 or 0 in a bitwise
  // operation, so True and 6 gives 6.
  if (a.IsBoolean() && b.IsBoolean()) {
    const bool p = a.BoolRef(), q = b.BoolRef();
    return Variant(op == Logic::And ? (p && q) : op == Logic::Or ? (p || q) : (p != q));
  }
  IntOperand x{}, y{};
  if (!IntOperands(a, b, x, y)) return Variant::Null();
  const int64_t r = op == Logic::And  ? (x.value & y.value)
                    : op == Logic::Or ? (x.value | y.value)
                                      : (x.value ^ y.value);
  return IntResult(r, x.wide || y.wide);
}

}  // namespace

Variant VarAdd(const Variant& a, const Variant& b) {
  return Arith<Op::Add>(a, b);
}
Variant VarSub(const Variant& a, const Variant& b) {
  return Arith<Op::Sub>(a, b);
}
Variant VarMul(const Variant& a, const Variant& b) {
  return Arith<Op::Mul>(a, b);
}

Variant VarDiv(const Variant& a, const Variant& b) {
  const Cat ca = CatOf(a.VType()), cb = CatOf(b.VType());
  if (ca == Cat::Invalid || cb == Cat::Invalid) ThrowInvalidOp();
  if (ca == Cat::Null || cb == Cat::Null) return Variant::Null();
  const Num x = ToNum(a, ca), y = ToNum(b, cb);
  // The scales cancel, so dividing the raw values avoids rounding each operand first: 1.5 / 0.5 is
  // 15000 / 5000 = 3. A zero divisor falls to the general path, where RealArith raises.
  if (x.cat == Cat::Cur && y.cat == Cat::Cur && y.i != 0)
    return Variant(RealArith<Op::Div>(static_cast<double>(x.i), static_cast<double>(y.i)));
  return Variant(RealArith<Op::Div>(RealOf(x), RealOf(y)));
}

Variant VarIntDiv(const Variant& a, const Variant& b) {
  IntOperand x{}, y{};
  if (!IntOperands(a, b, x, y)) return Variant::Null();
  // Comes after the Null test, so Null div 0 gives Null.
  if (y.value == 0) throw EDivByZero(kMsgDivByZero);
  const bool wide = x.wide || y.wide;
  // The quotient 2^63 has no Int64 form and the C++ division would be undefined, so it becomes a
  // Double.
  if (x.value == INT64_MIN && y.value == -1) return Variant(-static_cast<double>(INT64_MIN));
  const int64_t q = x.value / y.value;
  // Even narrow operands can outgrow 32 bits: -2147483648 div -1 is 2147483648, which FromInt64Fit
  // stores as Int64.
  return wide ? Variant(q) : Variant::FromInt64Fit(q);
}

Variant VarMod(const Variant& a, const Variant& b) {
  IntOperand x{}, y{};
  if (!IntOperands(a, b, x, y)) return Variant::Null();
  if (y.value == 0) throw EDivByZero(kMsgDivByZero);
  // Any remainder by -1 is 0, and answering directly avoids the undefined INT64_MIN % -1.
  // Otherwise the sign follows the dividend: -7 mod 3 is -1.
  const int64_t r = y.value == -1 ? 0 : x.value % y.value;
  return IntResult(r, x.wide || y.wide);
}

Variant VarShl(const Variant& a, const Variant& b) {
  IntOperand x{}, y{};
  if (!IntOperands(a, b, x, y)) return Variant::Null();
  // The left operand alone sets the width, and bits shifted out are lost rather than widening the
  // result. The count is masked, so shifting an Integer by 33 shifts it by 1.
  if (x.wide)
    return Variant(static_cast<int64_t>(static_cast<uint64_t>(x.value) << (y.value & 63)));
  return Variant(static_cast<int32_t>(static_cast<uint32_t>(x.value) << (y.value & 31)));
}

Variant VarShr(const Variant& a, const Variant& b) {
  IntOperand x{}, y{};
  if (!IntOperands(a, b, x, y)) return Variant::Null();
  if (x.wide)
    return Variant(static_cast<int64_t>(static_cast<uint64_t>(x.value) >> (y.value & 63)));
  // The shift fills with zeros, not the sign. Cutting to 32 bits first removes the sign extension,
  // so -1 shr 1 gives 2147483647.
  return Variant(static_cast<int32_t>(static_cast<uint32_t>(x.value) >> (y.value & 31)));
}

Variant VarAnd(const Variant& a, const Variant& b) {
  return LogicOp(Logic::And, a, b);
}
Variant VarOr(const Variant& a, const Variant& b) {
  return LogicOp(Logic::Or, a, b);
}
Variant VarXor(const Variant& a, const Variant& b) {
  return LogicOp(Logic::Xor, a, b);
}

Variant VarNot(const Variant& a) {
  const Cat cat = CatOf(a.VType());
  if (cat == Cat::Invalid) ThrowInvalidOp();
  if (cat == Cat::Null) return Variant::Null();
  // A Boolean is inverted logically; every other accepted kind is inverted bit by bit, so not 5
  // gives -6 and not Empty gives -1.
  if (cat == Cat::Bool) return Variant(!a.BoolRef());
  const IntOperand x = ToIntOperand(a, cat);
  return IntResult(~x.value, x.wide);
}

Variant VarNeg(const Variant& a) {
  switch (CatOf(a.VType())) {
    case Cat::Null:
      return Variant::Null();
    case Cat::Empty:
      return Variant(0);
    case Cat::Bool:
      // True counts as -1, so its negation is 1.
      return Variant(a.BoolRef() ? 1 : 0);
    case Cat::Int:
      // The value is negated in 64 bits, so -2147483648 safely becomes the Int64 2147483648.
      return Variant::FromInt64Fit(-IntegerValue(a));
    case Cat::Int64: {
      const int64_t v = IntegerValue(a);
      // INT64_MIN has no positive Int64 counterpart; its negation widens to Double. The Currency
      // case below does the same.
      if (v == INT64_MIN) return Variant(-static_cast<double>(v));
      return Variant(-v);
    }
    case Cat::Cur: {
      const int64_t c = a.CurrencyRef();
      if (c == INT64_MIN) return Variant(-static_cast<double>(c) / kCurrencyScale);
      return Variant::FromCurrencyScaled(-c);
    }
    case Cat::Float:
      if (a.VType() == varSingle) return Variant::FromSingle(-a.SingleRef());
      return Variant(-a.DoubleRef());
    case Cat::Date:
      return Variant::FromDate(-a.DateRef());
    case Cat::Str:
      return Variant(-ToDoubleAs(a, varDouble));
    default:
      ThrowInvalidOp();
  }
}

void VarAddInPlace(Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger) {
    a = Variant::FromInt64Fit(static_cast<int64_t>(a.IntRef()) + b.IntRef());
    return;
  }
  // Only a String on the left is extended in place; an OleStr must go through VarAdd, since
  // joining two OleStr values keeps that kind.
  if (a.VType() == varString && b.IsString()) {
    if (!b.StrRef().empty()) a.AppendStr(b.StrRef());
    return;
  }
  a = VarAdd(a, b);
}

// ---- Comparison ------------------------------------------------------------

namespace {

// Uses only less-than, so a NaN would come out as Equal; callers with real operands must rule NaN
// out first.
template <typename T>
VarOrder OrderOf(T x, T y) noexcept {
  return x < y ? VarOrder::Less : (y < x ? VarOrder::Greater : VarOrder::Equal);
}

// Compares without turning i into a double, which would round beyond 2^53: 9007199254740993 is
// Greater than 9007199254740992.0, though both convert to the same double.
VarOrder CompareIntReal(int64_t i, double d) noexcept {
  if (std::isnan(d)) return VarOrder::Unordered;
  // The two bounds are exactly 2^63 and -2^63. They settle infinities and keep the cast below
  // within range, where it would otherwise be undefined.
  if (d >= 9223372036854775808.0) return VarOrder::Less;
  if (d < -9223372036854775808.0) return VarOrder::Greater;
  const int64_t whole = static_cast<int64_t>(d);
  if (i != whole) return OrderOf(i, whole);
  // The cast cut towards zero, so with equal whole parts the sign of the rest decides: -2 against
  // -2.5 leaves -0.5, hence Greater.
  const double fraction = d - static_cast<double>(whole);
  return fraction > 0 ? VarOrder::Less : (fraction < 0 ? VarOrder::Greater : VarOrder::Equal);
}

// Turns the answer for (b, a) into the one for (a, b); Equal and Unordered read the same both
// ways.
VarOrder Reverse(VarOrder order) noexcept {
  if (order == VarOrder::Less) return VarOrder::Greater;
  if (order == VarOrder::Greater) return VarOrder::Less;
  return order;
}

// Currency (scaled) against a whole number.
VarOrder CompareCurrencyInt(int64_t scaled, int64_t i) noexcept {
  int64_t si = 0;
  // If scaling overflows, i lies outside the whole Currency range, so its sign alone gives the
  // order.
  if (__builtin_mul_overflow(i, kCurrencyScale, &si))
    return i > 0 ? VarOrder::Less : VarOrder::Greater;
  return OrderOf(scaled, si);
}

VarOrder CompareNums(const Num& x, const Num& y) noexcept {
  const bool xi = IsIntegral(x.cat), yi = IsIntegral(y.cat);
  // Pairs of whole numbers and Currency are compared exactly as integers. Only reals and dates,
  // among themselves or against Currency, reach the floating comparison at the end.
  if (xi && yi) return OrderOf(x.i, y.i);
  if (x.cat == Cat::Cur && y.cat == Cat::Cur) return OrderOf(x.i, y.i);
  if (x.cat == Cat::Cur && yi) return CompareCurrencyInt(x.i, y.i);
  if (xi && y.cat == Cat::Cur) return Reverse(CompareCurrencyInt(y.i, x.i));
  if (xi && y.cat != Cat::Cur) return CompareIntReal(x.i, y.d);
  if (yi && x.cat != Cat::Cur) return Reverse(CompareIntReal(y.i, x.d));
  const double p = RealOf(x), q = RealOf(y);
  if (std::isnan(p) || std::isnan(q)) return VarOrder::Unordered;
  return OrderOf(p, q);
}

bool BooleanOperand(const Variant& v, Cat cat) {
  if (cat == Cat::Bool) return v.BoolRef();
  if (cat == Cat::Empty) return false;
  // Only text gets here, because VarCompare admits just Boolean, text and Empty operands.
  return v.AsBoolean();
}

bool IsTextual(Cat cat) noexcept {
  return cat == Cat::Str || cat == Cat::Empty;
}

}  // namespace

VarOrder VarCompare(const Variant& a, const Variant& b) {
  const uint16_t va = a.VType(), vb = b.VType();
  if ((va == varDouble || va == varInteger) && (vb == varDouble || vb == varInteger)) {
    const double p = IntOrDouble(a), q = IntOrDouble(b);  // exact for Integer
    if (std::isnan(p) || std::isnan(q)) return VarOrder::Unordered;
    return OrderOf(p, q);
  }
  if (va == varString && vb == varString) {
    const int c = a.StrRef().compare(b.StrRef());
    return c < 0 ? VarOrder::Less : (c > 0 ? VarOrder::Greater : VarOrder::Equal);
  }
  const Cat ca = CatOf(a.VType()), cb = CatOf(b.VType());
  // Null is settled before the Invalid test, unlike in arithmetic: comparing Null with an array
  // gives an order instead of raising.
  if (ca == Cat::Null || cb == Cat::Null)
    return ca == cb ? VarOrder::Equal : (ca == Cat::Null ? VarOrder::Less : VarOrder::Greater);
  if (ca == Cat::Invalid || cb == Cat::Invalid) ThrowInvalidOp();
  if (ca == Cat::Empty && cb == Cat::Empty) return VarOrder::Equal;
  // Empty compares as the empty string. Two texts are never read as numbers, so '10' is Less than
  // '9'.
  if (IsTextual(ca) && IsTextual(cb)) {
    const std::string_view left =
        ca == Cat::Str ? std::string_view(a.StrRef()) : std::string_view();
    const std::string_view right =
        cb == Cat::Str ? std::string_view(b.StrRef()) : std::string_view();
    const int c = left.compare(right);
    return c < 0 ? VarOrder::Less : (c > 0 ? VarOrder::Greater : VarOrder::Equal);
  }
  // Against text or Empty, a Boolean is compared as a Boolean, with False before True. Against a
  // number it goes on to CompareNums as -1 or 0, so True equals -1 and is less than 0.
  if ((ca == Cat::Bool || cb == Cat::Bool) && (ca == Cat::Bool || IsTextual(ca)) &&
      (cb == Cat::Bool || IsTextual(cb)))
    return OrderOf(BooleanOperand(a, ca), BooleanOperand(b, cb));
  // Text against a number is compared by value here, so '10' is Greater than 9.
  return CompareNums(ToNum(a, ca), ToNum(b, cb));
}

}  // namespace qor
