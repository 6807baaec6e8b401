// Variant: the universal value of the script engine.
//
// 16 bytes. Numbers, Booleans, dates, currency and error codes live inline;
// strings and arrays are reference-counted and copied on write, so copying a
// Variant is O(1). Interface references (Dispatch, Unknown) are AddRef'ed on
// copy and Released on destruction. The reference counts are not atomic: the
// engine runs on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/dispatch.h"

namespace qor {

// Kind codes.
inline constexpr uint16_t varEmpty = 0;
inline constexpr uint16_t varNull = 1;
inline constexpr uint16_t varSmallint = 2;
inline constexpr uint16_t varInteger = 3;
inline constexpr uint16_t varSingle = 4;
inline constexpr uint16_t varDouble = 5;
inline constexpr uint16_t varCurrency = 6;
inline constexpr uint16_t varDate = 7;
inline constexpr uint16_t varOleStr = 8;
inline constexpr uint16_t varDispatch = 9;
inline constexpr uint16_t varError = 10;
inline constexpr uint16_t varBoolean = 11;
inline constexpr uint16_t varVariant = 12;
inline constexpr uint16_t varUnknown = 13;
inline constexpr uint16_t varShortInt = 16;
inline constexpr uint16_t varByte = 17;
inline constexpr uint16_t varWord = 18;
inline constexpr uint16_t varLongWord = 19;
inline constexpr uint16_t varInt64 = 20;
inline constexpr uint16_t varStrArg = 72;
inline constexpr uint16_t varString = 256;
inline constexpr uint16_t varArray = 0x2000;
inline constexpr uint16_t varTypeMask = 0x0FFF;

// Scale of the Currency kind: 4 decimals.
inline constexpr int64_t kCurrencyScale = 10000;

// "Integer", "String", "Array Variant", ...
std::string VarTypeName(uint16_t vt);

// The classes of kind codes whose values are handled alike.
enum class VarClass : uint8_t {
  EmptyOrNull,  // Empty, Null
  String,       // String, OleStr, StrArg
  Integer,      // Smallint, Integer, ShortInt, Byte, Word, LongWord, Int64
  Float,        // Single, Double, Currency
  Date,
  Boolean,
  Other,        // Dispatch, Unknown, Error, Variant, arrays, unknown codes
};
VarClass VarClassOf(uint16_t vt) noexcept;

namespace variant_detail {
// Header of every shared payload.
struct Shared {
  uint32_t refs = 1;
  uint32_t charged = 0;  // bytes charged to a memory budget (platform/memory_budget.h)
};
struct StrRep : Shared {
  std::string text;
};
struct ArrayRep;
}  // namespace variant_detail

class Variant {
 public:
  // Construction (Empty by default).
  Variant() noexcept : vt_(varEmpty), owns_(kOwnsNothing) { u_.i64 = 0; }
  Variant(bool value) noexcept : vt_(varBoolean), owns_(kOwnsNothing) {
    u_.i64 = 0;
    u_.b = value;
  }
  Variant(int32_t value) noexcept : vt_(varInteger), owns_(kOwnsNothing) {
    u_.i64 = 0;
    u_.i32 = value;
  }
  Variant(int64_t value) noexcept : vt_(varInt64), owns_(kOwnsNothing) { u_.i64 = value; }
  Variant(double value) noexcept : vt_(varDouble), owns_(kOwnsNothing) { u_.d = value; }
  Variant(const char* text);
  Variant(char* text) : Variant(static_cast<const char*>(text)) {}
  Variant(std::string_view text);
  Variant(const std::string& text) : Variant(std::string_view(text)) {}
  Variant(std::string&& text);
  // Other integer types: Integer when the value fits 32 bits, else Int64
  // (an unsigned value beyond Int64 becomes a Double).
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                 !std::is_same_v<T, char> && !std::is_same_v<T, int32_t> &&
                                 !std::is_same_v<T, int64_t>,
                             int> = 0>
  Variant(T value) noexcept : Variant(FromIntegral(value)) {}
  // No implicit conversions from characters or pointers.
  Variant(char) = delete;
  template <typename T>
  Variant(T*) = delete;
  Variant(std::nullptr_t) = delete;

  static Variant Null() noexcept {
    Variant v;
    v.vt_ = varNull;
    return v;
  }
  // Integer when the value fits 32 bits, else Int64.
  static Variant FromInt64Fit(int64_t value) noexcept {
    if (value >= INT32_MIN && value <= INT32_MAX) return Variant(static_cast<int32_t>(value));
    return Variant(value);
  }
  static Variant FromSmallint(int16_t value) noexcept;
  static Variant FromShortInt(int8_t value) noexcept;
  static Variant FromByte(uint8_t value) noexcept;
  static Variant FromWord(uint16_t value) noexcept;
  static Variant FromLongWord(uint32_t value) noexcept;
  static Variant FromInt64(int64_t value) noexcept { return Variant(value); }
  static Variant FromSingle(float value) noexcept;
  static Variant FromDouble(double value) noexcept { return Variant(value); }
  // Rounds to 4 decimals (halves to even); out of range raises EVariantOverflowError.
  static Variant FromCurrency(double value);
  // value counts ten-thousandths.
  static Variant FromCurrencyScaled(int64_t value) noexcept;
  static Variant FromDate(double days) noexcept;
  static Variant FromOleStr(std::string_view text);
  static Variant FromStrArg(std::string_view text);
  // Takes a reference (AddRef); a null pointer gives a Dispatch kind holding null.
  static Variant FromDispatch(IDispatch* object) noexcept;
  static Variant FromUnknown(IUnknownObj* object) noexcept;
  static Variant FromError(int32_t code) noexcept;

  // Copy is O(1); move leaves the source Empty.
  Variant(const Variant& other) noexcept : vt_(other.vt_), owns_(other.owns_), u_(other.u_) {
    if (owns_ != kOwnsNothing) Retain();
  }
  Variant(Variant&& other) noexcept : vt_(other.vt_), owns_(other.owns_), u_(other.u_) {
    other.vt_ = varEmpty;
    other.owns_ = kOwnsNothing;
  }
  // Safe when other lives inside this value (an element of this array): the
  // old payload is released only after other has been read.
  Variant& operator=(const Variant& other) noexcept {
    if (owns_ == kOwnsNothing) {
      vt_ = other.vt_;
      owns_ = other.owns_;
      u_ = other.u_;
      if (owns_ != kOwnsNothing) Retain();
    } else {
      Variant copy(other);
      swap(copy);
    }
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this == &other) return *this;
    if (owns_ == kOwnsNothing) {
      vt_ = other.vt_;
      owns_ = other.owns_;
      u_ = other.u_;
      other.vt_ = varEmpty;
      other.owns_ = kOwnsNothing;
    } else {
      Variant taken(std::move(other));
      swap(taken);
    }
    return *this;
  }
  ~Variant() {
    if (owns_ != kOwnsNothing) ReleasePayload();
  }
  void swap(Variant& other) noexcept {
    std::swap(vt_, other.vt_);
    std::swap(owns_, other.owns_);
    std::swap(u_, other.u_);
  }
  // Back to Empty.
  void Clear() noexcept {
    if (owns_ != kOwnsNothing) ReleasePayload();
    vt_ = varEmpty;
    owns_ = kOwnsNothing;
    u_.i64 = 0;
  }

  // Kind queries.
  uint16_t VType() const noexcept { return vt_; }
  bool IsEmpty() const noexcept { return vt_ == varEmpty; }
  bool IsNull() const noexcept { return vt_ == varNull; }
  bool IsEmptyOrNull() const noexcept { return vt_ <= varNull; }
  bool IsArray() const noexcept { return (vt_ & varArray) != 0; }
  // String, OleStr, StrArg.
  bool IsString() const noexcept {
    return vt_ == varString || vt_ == varOleStr || vt_ == varStrArg;
  }
  // Smallint, Integer, ShortInt, Byte, Word, LongWord, Int64.
  bool IsInteger() const noexcept;
  // The integer kinds and Boolean.
  bool IsOrdinal() const noexcept { return vt_ == varBoolean || IsInteger(); }
  // Single, Double, Currency.
  bool IsFloat() const noexcept {
    return vt_ == varSingle || vt_ == varDouble || vt_ == varCurrency;
  }
  // The integer kinds, Single, Double, Currency.
  bool IsNumeric() const noexcept { return IsInteger() || IsFloat(); }
  bool IsBoolean() const noexcept { return vt_ == varBoolean; }
  bool IsDate() const noexcept { return vt_ == varDate; }
  bool IsDispatch() const noexcept { return vt_ == varDispatch; }

  // Conversions; a conversion that cannot succeed raises EVariantTypeCastError,
  // one out of the target's range EVariantOverflowError. Null converts to nothing.
  int32_t AsInteger() const {
    if (vt_ == varInteger) return u_.i32;
    return ConvertToInteger();
  }
  int64_t AsInt64() const {
    if (vt_ == varInt64) return u_.i64;
    return ConvertToInt64();
  }
  double AsDouble() const {
    if (vt_ == varDouble) return u_.d;
    return ConvertToDouble();
  }
  float AsSingle() const;
  // Ten-thousandths.
  int64_t AsCurrencyScaled() const;
  double AsCurrency() const { return static_cast<double>(AsCurrencyScaled()) / kCurrencyScale; }
  bool AsBoolean() const {
    if (vt_ == varBoolean) return u_.b;
    return ConvertToBoolean();
  }
  std::string AsString() const;
  // As AsString, but Null gives ''.
  std::string ToStr() const;
  double AsDate() const;
  // Borrowed pointer (no AddRef); Empty gives null.
  IDispatch* AsDispatch() const;
  IUnknownObj* AsUnknown() const;
  // The value converted to kind vt.
  Variant ChangeType(uint16_t vt) const;

  // Direct access without conversion; the kind must match.
  const std::string& StrRef() const noexcept {
    return static_cast<variant_detail::StrRep*>(u_.shared)->text;
  }
  // The text for writing; unshares it first. Growing it is left uncounted by the memory
  // budget: append with AppendStr.
  std::string& MutableStr();
  // Appends to the text in place (unsharing it first), counting the growth against the
  // current memory budget.
  void AppendStr(std::string_view text);
  // Both hold the same shared string or array (one of them a copy of the other).
  bool SharesPayload(const Variant& other) const noexcept {
    return owns_ == kOwnsShared && other.owns_ == kOwnsShared && u_.shared == other.u_.shared;
  }
  int32_t IntRef() const noexcept { return u_.i32; }
  // A new value for an Integer, written in place; the value must be an Integer.
  void ReplaceInteger(int32_t value) noexcept { u_.i32 = value; }
  int64_t Int64Ref() const noexcept { return u_.i64; }
  double DoubleRef() const noexcept { return u_.d; }
  float SingleRef() const noexcept { return u_.f; }
  bool BoolRef() const noexcept { return u_.b; }
  int64_t CurrencyRef() const noexcept { return u_.i64; }
  double DateRef() const noexcept { return u_.d; }
  int32_t ErrorRef() const noexcept { return u_.i32; }
  IDispatch* DispatchRef() const noexcept { return static_cast<IDispatch*>(u_.unk); }
  IUnknownObj* UnknownRef() const noexcept { return u_.unk; }

  // Arrays of 1 to 3 dimensions with arbitrary bounds; the elements are Variants.
  // bounds holds low, high pairs. Bad bounds or element kind raise
  // EVariantArrayCreateError. Elements start as the element kind's zero value.
  static Variant ArrayCreate(std::span<const int32_t> bounds, uint16_t elemType = varVariant);
  static Variant ArrayCreate(std::initializer_list<int32_t> bounds,
                             uint16_t elemType = varVariant) {
    return ArrayCreate(std::span<const int32_t>(bounds.begin(), bounds.size()), elemType);
  }
  // 0 for a non-array.
  int ArrayDimCount() const noexcept;
  // dim is 1-based; a dim outside the array raises EVariantBadIndexError,
  // a non-array EVariantNotAnArrayError.
  int32_t ArrayLowBound(int dim) const;
  int32_t ArrayHighBound(int dim) const;
  uint16_t ArrayElemType() const;
  // One index per dimension.
  const Variant& ArrayGet(std::span<const int32_t> index) const;
  const Variant& ArrayGet(std::initializer_list<int32_t> index) const {
    return ArrayGet(std::span<const int32_t>(index.begin(), index.size()));
  }
  // The element for writing; unshares the array first. The caller keeps the
  // element's kind compatible with the array (ArrayPut converts). To store the
  // array into one of its own elements use ArrayPut, which copies it first.
  Variant& ArrayAt(std::span<const int32_t> index);
  Variant& ArrayAt(std::initializer_list<int32_t> index) {
    return ArrayAt(std::span<const int32_t>(index.begin(), index.size()));
  }
  // Stores value converted to the element kind.
  void ArrayPut(std::span<const int32_t> index, const Variant& value);
  void ArrayPut(std::initializer_list<int32_t> index, const Variant& value) {
    ArrayPut(std::span<const int32_t>(index.begin(), index.size()), value);
  }
  // Changes the high bound of the last dimension, keeping the elements in range.
  void ArrayRedim(int32_t newHigh);
  // All elements, the first index varying fastest.
  std::span<const Variant> ArrayElements() const;

 private:
  enum : uint8_t { kOwnsNothing = 0, kOwnsShared = 1, kOwnsInterface = 2 };

  template <typename T>
  static Variant FromIntegral(T value) noexcept {
    if constexpr (std::is_signed_v<T>) {
      return FromInt64Fit(static_cast<int64_t>(value));
    } else {
      if (static_cast<uint64_t>(value) <= static_cast<uint64_t>(INT64_MAX))
        return FromInt64Fit(static_cast<int64_t>(value));
      return Variant(static_cast<double>(value));
    }
  }
  void Retain() const noexcept {
    if (owns_ == kOwnsShared)
      ++u_.shared->refs;
    else
      u_.unk->AddRef();
  }
  void ReleasePayload() noexcept;
  bool ConvertToBoolean() const;
  int32_t ConvertToInteger() const;
  int64_t ConvertToInt64() const;
  double ConvertToDouble() const;
  variant_detail::StrRep* Str() const noexcept {
    return static_cast<variant_detail::StrRep*>(u_.shared);
  }
  variant_detail::ArrayRep* Arr() const noexcept;
  variant_detail::ArrayRep& CheckedArray() const;
  size_t ElementOffset(std::span<const int32_t> index) const;
  void SetString(uint16_t vt, std::string_view text);

  uint16_t vt_;
  uint8_t owns_;
  union alignas(8) Payload {
    int32_t i32;
    int64_t i64;
    uint32_t u32;
    int16_t i16;
    uint16_t u16;
    int8_t i8;
    uint8_t u8;
    float f;
    double d;
    bool b;
    variant_detail::Shared* shared;
    IUnknownObj* unk;
  } u_;

  friend class VariantAccess;
};

static_assert(sizeof(Variant) == 16, "Variant is 16 bytes");

inline void swap(Variant& a, Variant& b) noexcept {
  a.swap(b);
}

// Arithmetic and logical operators. Null operands give Null; integers widen
// (Integer -> Int64 -> Double) instead of wrapping.
Variant VarAdd(const Variant& a, const Variant& b);
Variant VarSub(const Variant& a, const Variant& b);
Variant VarMul(const Variant& a, const Variant& b);
Variant VarDiv(const Variant& a, const Variant& b);  // real division, always Double
Variant VarIntDiv(const Variant& a, const Variant& b);
Variant VarMod(const Variant& a, const Variant& b);
Variant VarShl(const Variant& a, const Variant& b);
Variant VarShr(const Variant& a, const Variant& b);
Variant VarAnd(const Variant& a, const Variant& b);
Variant VarOr(const Variant& a, const Variant& b);
Variant VarXor(const Variant& a, const Variant& b);
Variant VarNot(const Variant& a);
Variant VarNeg(const Variant& a);
// a := a + b, appending in place when a holds an unshared string.
void VarAddInPlace(Variant& a, const Variant& b);

namespace variant_detail {
// Integer and Int64 operands: their value; false for every other kind.
inline bool WholeOperand(const Variant& v, int64_t& value) noexcept {
  if (v.VType() == varInteger) {
    value = v.IntRef();
    return true;
  }
  if (v.VType() == varInt64) {
    value = v.Int64Ref();
    return true;
  }
  return false;
}
}  // namespace variant_detail

inline Variant operator+(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger)
    return Variant::FromInt64Fit(static_cast<int64_t>(a.IntRef()) + b.IntRef());
  // An Int64 operand gives an Int64 sum unless it overflows (VarAdd widens that).
  int64_t x = 0, y = 0, sum = 0;
  if (variant_detail::WholeOperand(a, x) && variant_detail::WholeOperand(b, y) &&
      !__builtin_add_overflow(x, y, &sum))
    return Variant(sum);
  return VarAdd(a, b);
}
inline Variant operator-(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger)
    return Variant::FromInt64Fit(static_cast<int64_t>(a.IntRef()) - b.IntRef());
  int64_t x = 0, y = 0, difference = 0;
  if (variant_detail::WholeOperand(a, x) && variant_detail::WholeOperand(b, y) &&
      !__builtin_sub_overflow(x, y, &difference))
    return Variant(difference);
  return VarSub(a, b);
}
inline Variant operator*(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger)
    return Variant::FromInt64Fit(static_cast<int64_t>(a.IntRef()) * b.IntRef());
  return VarMul(a, b);
}
inline Variant operator/(const Variant& a, const Variant& b) {
  return VarDiv(a, b);
}
inline Variant operator-(const Variant& a) {
  return VarNeg(a);
}
inline Variant& operator+=(Variant& a, const Variant& b) {
  VarAddInPlace(a, b);
  return a;
}

// Comparison. Null is equal to Null and less than every other value; strings
// compare case-sensitively by character code. Unordered only for NaN.
enum class VarOrder : int8_t { Less = -1, Equal = 0, Greater = 1, Unordered = 2 };
VarOrder VarCompare(const Variant& a, const Variant& b);

namespace variant_detail {
inline VarOrder CompareInts(int32_t a, int32_t b) noexcept {
  return a < b ? VarOrder::Less : (a > b ? VarOrder::Greater : VarOrder::Equal);
}
inline VarOrder FastCompare(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger)
    return CompareInts(a.IntRef(), b.IntRef());
  return VarCompare(a, b);
}
}  // namespace variant_detail

inline bool operator==(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger) return a.IntRef() == b.IntRef();
  return VarCompare(a, b) == VarOrder::Equal;
}
inline bool operator!=(const Variant& a, const Variant& b) {
  return !(a == b);
}
inline bool operator<(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger) return a.IntRef() < b.IntRef();
  return VarCompare(a, b) == VarOrder::Less;
}
inline bool operator>(const Variant& a, const Variant& b) {
  if (a.VType() == varInteger && b.VType() == varInteger) return a.IntRef() > b.IntRef();
  return VarCompare(a, b) == VarOrder::Greater;
}
inline bool operator<=(const Variant& a, const Variant& b) {
  VarOrder order = variant_detail::FastCompare(a, b);
  return order == VarOrder::Less || order == VarOrder::Equal;
}
inline bool operator>=(const Variant& a, const Variant& b) {
  VarOrder order = variant_detail::FastCompare(a, b);
  return order == VarOrder::Greater || order == VarOrder::Equal;
}

}  // namespace qor
