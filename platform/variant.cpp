#include "platform/variant.h"

#include <cmath>
#include <limits>
#include <new>

#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/float_text.h"
#include "platform/locale.h"
#include "platform/variant_internal.h"

namespace qor {

namespace variant_detail {

// One array payload, possibly held by several values. The length of items equals the product of
// the first dims entries of count; OffsetIn and ArrayRedim rely on that.
struct ArrayRep : Shared {
  uint16_t elemType = varVariant;
  int dims = 0;
  int32_t low[3] = {0, 0, 0};
  // Elements per dimension, not the high bound: bounds 1..4 are kept as low 1 and count 4, and an
  // empty dimension has count 0.
  int32_t count[3] = {0, 0, 0};
  std::vector<Variant> items;
  ArrayRep* nextToFree = nullptr;  // the list of arrays being freed (ReleasePayload)
};

namespace {

const char* BaseTypeName(uint16_t vt) {
  switch (vt) {
    case varEmpty:
      return "Empty";
    case varNull:
      return "Null";
    case varSmallint:
      return "Smallint";
    case varInteger:
      return "Integer";
    case varSingle:
      return "Single";
    case varDouble:
      return "Double";
    case varCurrency:
      return "Currency";
    case varDate:
      return "Date";
    case varOleStr:
      return "OleStr";
    case varDispatch:
      return "Dispatch";
    case varError:
      return "Error";
    case varBoolean:
      return "Boolean";
    case varVariant:
      return "Variant";
    case varUnknown:
      return "Unknown";
    case 14:
      return "Decimal";
    case varShortInt:
      return "ShortInt";
    case varByte:
      return "Byte";
    case varWord:
      return "Word";
    case varLongWord:
      return "LongWord";
    case varInt64:
      return "Int64";
    case 21:
      return "UInt64";
    case varStrArg:
      return "StrArg";
    case varString:
      return "String";
    default:
      return nullptr;
  }
}

}  // namespace

[[noreturn]] void ThrowCastError(uint16_t from, uint16_t to) {
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeName(from) +
                              ") into type (" + VarTypeName(to) + ")");
}

// For a source that reads as a number but does not fit the target; text that is no number goes to
// ThrowCastError instead.
[[noreturn]] void ThrowOverflowError(uint16_t from, uint16_t to) {
  throw EVariantOverflowError("Overflow while converting variant of type (" + VarTypeName(from) +
                              ") into type (" + VarTypeName(to) + ")");
}

[[noreturn]] void ThrowInvalidOp() {
  throw EVariantInvalidOpError(kMsgVarInvalidOp);
}

// Rounds to the nearest whole number, ties to the even one: 2.5 has floor 2, which is even, and
// stays 2; 3.5 has floor 3 and becomes 4; -2.5 has floor -3 and becomes -2. Returns false for NaN
// and infinities, leaving result unset.
bool RoundHalfEven(double value, double& result) noexcept {
  if (!std::isfinite(value)) return false;
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) floor += 1;
  result = floor;
  return true;
}

bool DoubleToInt64(double value, int64_t& result) noexcept {
  double rounded = 0;
  if (!RoundHalfEven(value, rounded)) return false;
  // The upper limit is excluded because 2^63 is an exact double but one more than int64 holds,
  // while -2^63 does fit. Outside these limits the cast below would be undefined.
  if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return false;
  result = static_cast<int64_t>(rounded);
  return true;
}

// Rounds in integer arithmetic, ties to even, so no digit is lost in a double. With a scale of
// 10000, 25000 gives 2 and 35000 gives 4.
int64_t CurrencyToInt64(int64_t scaled) noexcept {
  int64_t quotient = scaled / kCurrencyScale;
  int64_t remainder = scaled % kCurrencyScale;
  int64_t half = kCurrencyScale / 2;
  int64_t absRem = remainder < 0 ? -remainder : remainder;
  // The step takes its sign from scaled, since the quotient may be 0: -6000 has quotient 0 and
  // remainder -6000, and must become -1.
  if (absRem > half || (absRem == half && (quotient & 1) != 0)) quotient += scaled < 0 ? -1 : 1;
  return quotient;
}

// Multiplies before rounding, so ties are settled at the last currency digit. False for NaN,
// infinities and amounts whose scaled value leaves int64.
bool DoubleToCurrency(double value, int64_t& scaled) noexcept {
  return DoubleToInt64(value * static_cast<double>(kCurrencyScale), scaled);
}

std::string CurrencyToStr(int64_t scaled, char decimalSeparator) {
  // Negated as unsigned, because the magnitude of the lowest int64 has no signed form.
  uint64_t magnitude =
      scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string out = scaled < 0 ? "-" : "";
  out += std::to_string(magnitude / kCurrencyScale);
  unsigned fraction = static_cast<unsigned>(magnitude % kCurrencyScale);
  if (fraction != 0) {
    char digits[5] = {
        static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
        static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10), 0};
    // For 12500 the whole part is 1 and the digits are 2500; dropping the trailing zeros leaves 25
    // and the result 1.25. The fraction is not 0 here, so a last nonzero digit exists.
    std::string_view text(digits, 4);
    out.push_back(decimalSeparator);
    out.append(text.substr(0, text.find_last_not_of('0') + 1));
  }
  return out;
}

// Accepts true and false in either letter case, then number text, where nonzero means true. On
// failure result is left unchanged.
bool TextToBoolean(std::string_view text, bool& result) noexcept {
  // Only the input is lowered, so word must be passed in lower case.
  auto same = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != word[i]) return false;
    }
    return true;
  };
  if (same("true")) {
    result = true;
    return true;
  }
  if (same("false")) {
    result = false;
    return true;
  }
  double number = 0;
  if (!TryStrToFloat(text, number)) return false;
  result = number != 0;
  return true;
}

}  // namespace variant_detail

using namespace variant_detail;

// The array flag becomes a prefix and the base kind is named separately, as in "Array Integer".
std::string VarTypeName(uint16_t vt) {
  std::string prefix = (vt & varArray) != 0 ? "Array " : "";
  const uint16_t base = vt & varTypeMask;
  if (const char* name = BaseTypeName(base)) return prefix + name;
  static const char hex[] = "0123456789ABCDEF";
  std::string code = "$0000";
  // Digit i counts from the right and goes to position 4 - i, behind the dollar sign: 0x0ABC puts
  // C at 4, B at 3 and A at 2, giving $0ABC.
  for (int i = 0; i < 4; ++i) code[static_cast<size_t>(4 - i)] = hex[(base >> (4 * i)) & 15];
  return prefix + code;
}

// ---- Construction ----------------------------------------------------------

namespace {

StrRep* SharedEmptyString() noexcept {
  // In static storage and never destroyed. Empty strings point to it without holding a
  // reference (they own nothing), so that threads never write to it and an empty string
  // holds no memory.
  alignas(StrRep) static unsigned char storage[sizeof(StrRep)];
  // Initialisation of a local static runs once, even when several threads make the first call
  // together.
  static StrRep* const rep = ::new (static_cast<void*>(storage)) StrRep();
  return rep;
}

}  // namespace

// Overwrites the payload without releasing it, so the value must own nothing on entry.
void Variant::SetString(uint16_t vt, std::string_view text) {
  vt_ = vt;
  u_.i64 = 0;
  if (text.empty()) {
    u_.shared = SharedEmptyString();
    owns_ = kOwnsNothing;
    return;
  }
  u_.shared = NewStrRep(text.size(), [&](std::string& stored) { stored.assign(text); });
  // Set last: if NewStrRep throws, owns_ still says that there is nothing to release.
  owns_ = kOwnsShared;
}

// A null pointer gives an empty string value, not Empty or Null.
Variant::Variant(const char* text) : vt_(varEmpty), owns_(kOwnsNothing) {
  SetString(varString, text != nullptr ? std::string_view(text) : std::string_view());
}

Variant::Variant(std::string_view text) : vt_(varEmpty), owns_(kOwnsNothing) {
  SetString(varString, text);
}

// Moves the text into the new payload. Empty text goes through SetString, so that it too ends up
// on the shared empty payload.
Variant::Variant(std::string&& text) : vt_(varEmpty), owns_(kOwnsNothing) {
  if (text.empty()) {
    SetString(varString, {});
    return;
  }
  StrRep* rep = NewStrRep(text.size(), [&](std::string& stored) { stored = std::move(text); });
  vt_ = varString;
  u_.i64 = 0;
  u_.shared = rep;
  owns_ = kOwnsShared;
}

// Writes only the member of u_ that belongs to the tag, so code reading u_ must look at vt_ first.
// The factories down to FromSingle work the same way.
Variant Variant::FromSmallint(int16_t value) noexcept {
  Variant v;
  v.vt_ = varSmallint;
  v.u_.i16 = value;
  return v;
}

Variant Variant::FromShortInt(int8_t value) noexcept {
  Variant v;
  v.vt_ = varShortInt;
  v.u_.i8 = value;
  return v;
}

Variant Variant::FromByte(uint8_t value) noexcept {
  Variant v;
  v.vt_ = varByte;
  v.u_.u8 = value;
  return v;
}

Variant Variant::FromWord(uint16_t value) noexcept {
  Variant v;
  v.vt_ = varWord;
  v.u_.u16 = value;
  return v;
}

Variant Variant::FromLongWord(uint32_t value) noexcept {
  Variant v;
  v.vt_ = varLongWord;
  v.u_.u32 = value;
  return v;
}

Variant Variant::FromSingle(float value) noexcept {
  Variant v;
  v.vt_ = varSingle;
  v.u_.f = value;
  return v;
}

// Rounds to the currency scale, ties to even. NaN and infinities raise the overflow error as well.
Variant Variant::FromCurrency(double value) {
  int64_t scaled = 0;
  if (!DoubleToCurrency(value, scaled)) ThrowOverflowError(varDouble, varCurrency);
  return FromCurrencyScaled(scaled);
}

// Takes an amount already multiplied by kCurrencyScale, so there is nothing to round or check.
Variant Variant::FromCurrencyScaled(int64_t value) noexcept {
  Variant v;
  v.vt_ = varCurrency;
  v.u_.i64 = value;
  return v;
}

Variant Variant::FromDate(double days) noexcept {
  Variant v;
  v.vt_ = varDate;
  v.u_.d = days;
  return v;
}

Variant Variant::FromOleStr(std::string_view text) {
  Variant v;
  v.SetString(varOleStr, text);
  return v;
}

Variant Variant::FromStrArg(std::string_view text) {
  Variant v;
  v.SetString(varStrArg, text);
  return v;
}

// Adds a reference of its own; the caller keeps, and must still release, the one it has. A null
// object keeps the Dispatch tag but owns nothing, since ReleasePayload would otherwise call
// Release through a null pointer.
Variant Variant::FromDispatch(IDispatch* object) noexcept {
  Variant v;
  v.vt_ = varDispatch;
  v.u_.unk = object;
  if (object != nullptr) {
    object->AddRef();
    v.owns_ = kOwnsInterface;
  }
  return v;
}

Variant Variant::FromUnknown(IUnknownObj* object) noexcept {
  Variant v;
  v.vt_ = varUnknown;
  v.u_.unk = object;
  if (object != nullptr) {
    object->AddRef();
    v.owns_ = kOwnsInterface;
  }
  return v;
}

Variant Variant::FromError(int32_t code) noexcept {
  Variant v;
  v.vt_ = varError;
  v.u_.i32 = code;
  return v;
}

// Gives up this value's share of its payload. Call it only when owns_ is not kOwnsNothing, because
// whatever is not kOwnsShared is treated as an interface. The fields stay as they were, so the
// value must then be overwritten or go away.
void Variant::ReleasePayload() noexcept {
  if (owns_ != kOwnsShared) {
    u_.unk->Release();
    return;
  }
  if (--u_.shared->refs != 0) return;
  if ((vt_ & varArray) == 0) {
    // Must come before the delete, since the charge is stored in the payload.
    ReleaseScriptMemory(u_.shared->charged);
    delete static_cast<StrRep*>(u_.shared);
    return;
  }
  // Arrays may hold arrays nested to any depth: an element array whose last reference this
  // is joins a list instead of being freed from inside its holder, so no recursion.
  ArrayRep* pending = static_cast<ArrayRep*>(u_.shared);
  pending->nextToFree = nullptr;
  while (pending != nullptr) {
    ArrayRep* array = pending;
    pending = array->nextToFree;
    for (Variant& item : array->items) {
      // Only an element array with a single reference may be taken over; one that is also held
      // elsewhere has to survive this holder.
      if (item.owns_ != kOwnsShared || (item.vt_ & varArray) == 0 || item.u_.shared->refs != 1)
        continue;
      auto* inner = static_cast<ArrayRep*>(item.u_.shared);
      // The item is emptied before its array is deleted; otherwise inner, which is now on the
      // list, would be released a second time.
      item.vt_ = varEmpty;
      item.owns_ = kOwnsNothing;
      inner->refs = 0;
      inner->nextToFree = pending;
      pending = inner;
    }
    ReleaseScriptMemory(array->charged);
    delete array;
  }
}

// Compares the whole number, so a kind with the varArray flag falls under Other, together with
// interfaces and errors. Currency counts as Float although it is stored as an integer.
VarClass VarClassOf(uint16_t vt) noexcept {
  switch (vt) {
    case varEmpty:
    case varNull:
      return VarClass::EmptyOrNull;
    case varString:
    case varOleStr:
    case varStrArg:
      return VarClass::String;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return VarClass::Integer;
    case varSingle:
    case varDouble:
    case varCurrency:
      return VarClass::Float;
    case varDate:
      return VarClass::Date;
    case varBoolean:
      return VarClass::Boolean;
    default:
      return VarClass::Other;
  }
}

bool Variant::IsInteger() const noexcept {
  return VarClassOf(vt_) == VarClass::Integer;
}

// Returns text that this value alone holds, copying it first when it is shared or is the static
// empty payload. The copy is made before a field changes, so a throw leaves the value as it was.
// The value must be a string.
std::string& Variant::MutableStr() {
  StrRep* rep = Str();
  if (owns_ != kOwnsShared || rep->refs > 1) {
    StrRep* copy = NewStrRep(rep->text.size(), [&](std::string& text) { text = rep->text; });
    // An owned payload reaches this point only with more than one holder, so the count cannot drop
    // to 0.
    if (owns_ == kOwnsShared) --rep->refs;
    owns_ = kOwnsShared;
    u_.shared = copy;
    rep = copy;
  }
  return rep->text;
}

void Variant::AppendStr(std::string_view text) {
  std::string& stored = MutableStr();
  // MutableStr has to run first: it may replace u_.shared, and the charge belongs to the payload
  // that grows.
  ChargePayload(*u_.shared, text.size());
  stored.append(text);
}

// ---- Conversions -----------------------------------------------------------

namespace variant_detail {

// Reads v as an integer, fractions rounded with ties to even, and checks it against low..high.
// target serves only the error texts. Empty gives 0; Null, arrays, interfaces and error values
// raise the cast error.
int64_t ToInt64In(const Variant& v, uint16_t target, int64_t low, int64_t high) {
  const uint16_t vt = v.VType();
  int64_t result = 0;
  switch (vt) {
    case varEmpty:
      return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      result = IntegerValue(v);
      break;
    case varSingle:
    case varDouble:
    case varDate: {
      double d = vt == varSingle ? static_cast<double>(v.SingleRef()) : v.DoubleRef();
      if (!DoubleToInt64(d, result)) ThrowOverflowError(vt, target);
      break;
    }
    case varCurrency:
      result = CurrencyToInt64(v.CurrencyRef());
      break;
    case varBoolean:
      // True counts as -1, which is below low for the unsigned targets and raises the overflow
      // error there.
      result = v.BoolRef() ? -1 : 0;
      break;
    case varString:
    case varOleStr:
    case varStrArg: {
      // Integer text is read directly, because a double cannot hold every int64 exactly. Other
      // number text goes through a double, so "2.5" gives 2 and "3.5" gives 4.
      if (!TryStrToInt64(v.StrRef(), result)) {
        double d = 0;
        if (!TryStrToFloat(v.StrRef(), d)) ThrowCastError(vt, target);
        if (!DoubleToInt64(d, result)) ThrowOverflowError(vt, target);
      }
      break;
    }
    default:
      ThrowCastError(vt, target);
  }
  if (result < low || result > high) ThrowOverflowError(vt, target);
  return result;
}

// Follows ToInt64In in the kinds it accepts and in True being -1, but has no range check. Integers
// beyond 2^53 may be rounded.
double ToDoubleAs(const Variant& v, uint16_t target) {
  const uint16_t vt = v.VType();
  switch (vt) {
    case varEmpty:
      return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return static_cast<double>(IntegerValue(v));
    case varSingle:
      return static_cast<double>(v.SingleRef());
    case varDouble:
    case varDate:
      return v.DoubleRef();
    case varCurrency:
      return static_cast<double>(v.CurrencyRef()) / kCurrencyScale;
    case varBoolean:
      return v.BoolRef() ? -1.0 : 0.0;
    case varString:
    case varOleStr:
    case varStrArg: {
      double d = 0;
      if (!TryStrToFloat(v.StrRef(), d)) ThrowCastError(vt, target);
      return d;
    }
    default:
      ThrowCastError(vt, target);
  }
}

}  // namespace variant_detail

int32_t Variant::ConvertToInteger() const {
  return static_cast<int32_t>(ToInt64In(*this, varInteger, INT32_MIN, INT32_MAX));
}

int64_t Variant::ConvertToInt64() const {
  return ToInt64In(*this, varInt64, INT64_MIN, INT64_MAX);
}

double Variant::ConvertToDouble() const {
  return ToDoubleAs(*this, varDouble);
}

float Variant::AsSingle() const {
  if (vt_ == varSingle) return u_.f;
  double d = ToDoubleAs(*this, varSingle);
  // Infinities and NaN pass through to the cast, while a finite 1e39 raises the overflow error
  // instead of turning into infinity.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    ThrowOverflowError(vt_, varSingle);
  return static_cast<float>(d);
}

int64_t Variant::AsCurrencyScaled() const {
  switch (vt_) {
    case varCurrency:
      return u_.i64;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varBoolean: {
      int64_t value = vt_ == varBoolean ? (u_.b ? -1 : 0) : IntegerValue(*this);
      int64_t scaled = 0;
      // Multiplied as integers because a double would lose digits: 900000000000001 times 10000
      // fits int64 but has no exact double.
      if (__builtin_mul_overflow(value, kCurrencyScale, &scaled))
        ThrowOverflowError(vt_, varCurrency);
      return scaled;
    }
    default: {
      int64_t scaled = 0;
      if (!DoubleToCurrency(ToDoubleAs(*this, varCurrency), scaled))
        ThrowOverflowError(vt_, varCurrency);
      return scaled;
    }
  }
}

// Nonzero numbers are true, so the smallest currency amount counts, and so does NaN. Empty is
// false, but Null raises the cast error.
bool Variant::ConvertToBoolean() const {
  switch (vt_) {
    case varBoolean:
      return u_.b;
    case varEmpty:
      return false;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return IntegerValue(*this) != 0;
    case varCurrency:
      return u_.i64 != 0;
    case varSingle:
      return u_.f != 0;
    case varDouble:
    case varDate:
      return u_.d != 0;
    case varString:
    case varOleStr:
    case varStrArg: {
      bool result = false;
      if (!TextToBoolean(StrRef(), result)) ThrowCastError(vt_, varBoolean);
      return result;
    }
    default:
      ThrowCastError(vt_, varBoolean);
  }
}

// Null raises the cast error here, while ToStr turns it into empty text; Empty gives empty text in
// both. Currency follows the decimal separator of the current format settings.
std::string Variant::AsString() const {
  switch (vt_) {
    case varString:
    case varOleStr:
    case varStrArg:
      return StrRef();
    case varEmpty:
      return std::string();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return IntToStr(IntegerValue(*this));
    case varSingle:
      return SingleToStr(u_.f);
    case varDouble:
      return FloatToStr(u_.d);
    case varCurrency:
      return CurrencyToStr(u_.i64, CurrentFormatSettings().DecimalSeparator);
    case varDate:
      return DateTimeToStr(u_.d);
    case varBoolean:
      return u_.b ? "True" : "False";
    default:
      ThrowCastError(vt_, varString);
  }
}

std::string Variant::ToStr() const {
  if (vt_ == varNull) return std::string();
  return AsString();
}

// Text goes to TryStrToDateTime alone, with no second attempt as a day count. Other kinds are read
// as a number of days, so True gives -1 and Empty gives 0.
double Variant::AsDate() const {
  switch (vt_) {
    case varDate:
      return u_.d;
    case varString:
    case varOleStr:
    case varStrArg: {
      double result = 0;
      if (!TryStrToDateTime(StrRef(), result)) ThrowCastError(vt_, varDate);
      return result;
    }
    default:
      return ToDoubleAs(*this, varDate);
  }
}

IDispatch* Variant::AsDispatch() const {
  if (vt_ == varDispatch) return DispatchRef();
  if (vt_ == varEmpty) return nullptr;
  ThrowCastError(vt_, varDispatch);
}

// The pointer is borrowed: no reference is added, so it may be used only while some holder keeps
// the object alive. Dispatch values qualify too, as both kinds are stored in u_.unk.
IUnknownObj* Variant::AsUnknown() const {
  if (vt_ == varDispatch || vt_ == varUnknown) return u_.unk;
  if (vt_ == varEmpty) return nullptr;
  ThrowCastError(vt_, varUnknown);
}

// Returns a new value and leaves this one unchanged. An array converts only to its own kind. Empty
// and Null as targets discard the value, whereas a Null source raises the cast error for number,
// date, Boolean and string targets.
Variant Variant::ChangeType(uint16_t vt) const {
  if (vt == vt_) return *this;
  if ((vt & varArray) != 0 || IsArray()) ThrowCastError(vt_, vt);
  switch (vt) {
    case varEmpty:
      return Variant();
    case varNull:
      return Null();
    case varVariant:
      return *this;
    case varSmallint:
      return FromSmallint(static_cast<int16_t>(ToInt64In(*this, vt, INT16_MIN, INT16_MAX)));
    case varInteger:
      return Variant(AsInteger());
    case varShortInt:
      return FromShortInt(static_cast<int8_t>(ToInt64In(*this, vt, INT8_MIN, INT8_MAX)));
    case varByte:
      return FromByte(static_cast<uint8_t>(ToInt64In(*this, vt, 0, UINT8_MAX)));
    case varWord:
      return FromWord(static_cast<uint16_t>(ToInt64In(*this, vt, 0, UINT16_MAX)));
    case varLongWord:
      return FromLongWord(static_cast<uint32_t>(ToInt64In(*this, vt, 0, UINT32_MAX)));
    case varInt64:
      return Variant(AsInt64());
    case varSingle:
      return FromSingle(AsSingle());
    case varDouble:
      return Variant(AsDouble());
    case varCurrency:
      return FromCurrencyScaled(AsCurrencyScaled());
    case varDate:
      return FromDate(AsDate());
    case varBoolean:
      return Variant(AsBoolean());
    case varString:
    case varOleStr:
    case varStrArg: {
      if (IsString()) {
        // Between string kinds only the tag differs, so the text needs no conversion.
        Variant v = *this;
        v.vt_ = vt;
        return v;
      }
      Variant v;
      v.SetString(vt, AsString());
      return v;
    }
    case varDispatch:
      return FromDispatch(AsDispatch());
    case varUnknown:
      return FromUnknown(AsUnknown());
    default:
      ThrowCastError(vt_, vt);
  }
}

// ---- Arrays ----------------------------------------------------------------

namespace {

// Upper limit of the element count of one array.
constexpr int64_t kMaxArrayElements = int64_t{1} << 26;

[[noreturn]] void ThrowArrayCreate() {
  throw EVariantArrayCreateError(kMsgVarArrayCreate);
}
[[noreturn]] void ThrowBadIndex() {
  throw EVariantBadIndexError(kMsgVarBadIndex);
}
[[noreturn]] void ThrowNotAnArray() {
  throw EVariantNotAnArrayError(kMsgVarNotArray);
}

// Array kinds are not accepted as element kinds, so nested arrays need varVariant elements.
bool IsValidElementType(uint16_t vt) {
  switch (vt) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varDispatch:
    case varError:
    case varBoolean:
    case varVariant:
    case varUnknown:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varStrArg:
    case varString:
      return true;
    default:
      return false;
  }
}

// What an array payload of that many elements is charged.
size_t ArrayBytes(size_t elements) { return sizeof(ArrayRep) + elements * sizeof(Variant); }

// The array to write to: rep itself when no other value shares it, else a copy of it held
// alone (rep giving up one reference).
ArrayRep* UnsharedArray(ArrayRep* rep) {
  if (rep->refs <= 1) return rep;
  // Charged before the copy is made and given back if copying throws, since the unique_ptr would
  // free only the memory.
  const uint32_t charged = ChargeScriptMemory(ArrayBytes(rep->items.size()));
  std::unique_ptr<ArrayRep> copy;
  try {
    copy = std::make_unique<ArrayRep>(*rep);
  } catch (...) {
    ReleaseScriptMemory(charged);
    throw;
  }
  // The copy constructor also took over the count and charge of rep, so both are set anew for the
  // single holder.
  copy->refs = 1;
  copy->charged = charged;
  // Done only once the copy is complete; rep had at least two holders, so others still keep it.
  --rep->refs;
  return copy.release();
}

// The value a new element of kind vt starts with.
Variant ZeroElement(uint16_t vt) {
  switch (vt) {
    case varVariant:
      return Variant();
    case varDispatch:
      return Variant::FromDispatch(nullptr);
    case varUnknown:
      return Variant::FromUnknown(nullptr);
    case varError:
      return Variant::FromError(0);
    case varBoolean:
      return Variant(false);
    case varOleStr:
      return Variant::FromOleStr({});
    case varStrArg:
      return Variant::FromStrArg({});
    case varString:
      return Variant(std::string_view());
    default:
      // Covers the number and date kinds. The kinds listed above need their own case where an
      // integer 0 has no conversion to them, as with interfaces and error values.
      return Variant(0).ChangeType(vt);
  }
}

}  // namespace

// Makes no check, so the caller must know that this is an array; CheckedArray is the form that
// verifies it.
ArrayRep* Variant::Arr() const noexcept {
  return static_cast<ArrayRep*>(u_.shared);
}

ArrayRep& Variant::CheckedArray() const {
  if (!IsArray()) ThrowNotAnArray();
  return *Arr();
}

// bounds holds a low and a high bound per dimension, for one to three dimensions: {0, 2, 1, 4}
// gives counts 3 and 4, so 12 elements. A high bound one below the low one gives an empty
// dimension.
Variant Variant::ArrayCreate(std::span<const int32_t> bounds, uint16_t elemType) {
  if (bounds.empty() || bounds.size() % 2 != 0 || bounds.size() > 6 ||
      !IsValidElementType(elemType))
    ThrowArrayCreate();
  auto rep = std::make_unique<ArrayRep>();
  rep->elemType = elemType;
  rep->dims = static_cast<int>(bounds.size() / 2);
  int64_t total = 1;
  for (int d = 0; d < rep->dims; ++d) {
    int64_t low = bounds[static_cast<size_t>(2 * d)];
    // Computed in 64 bits, since the distance between two int32 bounds can exceed int32.
    int64_t count = static_cast<int64_t>(bounds[static_cast<size_t>(2 * d + 1)]) - low + 1;
    if (count < 0 || count > kMaxArrayElements) ThrowArrayCreate();
    // Both factors are at most 2^26, so the product stays within 2^52 and cannot overflow before
    // the check.
    total *= count;
    if (total > kMaxArrayElements) ThrowArrayCreate();
    rep->low[d] = static_cast<int32_t>(low);
    rep->count[d] = static_cast<int32_t>(count);
  }
  ChargePayload(*rep, ArrayBytes(static_cast<size_t>(total)));
  try {
    rep->items.assign(static_cast<size_t>(total), ZeroElement(elemType));
  } catch (...) {
    // The unique_ptr frees the array but not its charge.
    ReleaseScriptMemory(rep->charged);
    throw;
  }
  Variant v;
  v.vt_ = static_cast<uint16_t>(varArray | elemType);
  v.u_.shared = rep.release();
  v.owns_ = kOwnsShared;
  return v;
}

int Variant::ArrayDimCount() const noexcept {
  return IsArray() ? Arr()->dims : 0;
}

int32_t Variant::ArrayLowBound(int dim) const {
  const ArrayRep& rep = CheckedArray();
  if (dim < 1 || dim > rep.dims) ThrowBadIndex();
  return rep.low[dim - 1];
}

int32_t Variant::ArrayHighBound(int dim) const {
  const ArrayRep& rep = CheckedArray();
  if (dim < 1 || dim > rep.dims) ThrowBadIndex();
  // Widened because low plus count can pass the int32 limit before 1 is taken off, as with a
  // single element at index 2147483647.
  return static_cast<int32_t>(static_cast<int64_t>(rep.low[dim - 1]) + rep.count[dim - 1] - 1);
}

uint16_t Variant::ArrayElemType() const {
  return CheckedArray().elemType;
}

namespace {

// Offset of an element, the first index varying fastest; EVariantBadIndexError outside the
// bounds or for the wrong number of indexes.
inline size_t OffsetIn(const ArrayRep& rep, std::span<const int32_t> index) {
  if (static_cast<int>(index.size()) != rep.dims) ThrowBadIndex();
  size_t offset = 0;
  for (int d = rep.dims - 1; d >= 0; --d) {
    int64_t i = static_cast<int64_t>(index[static_cast<size_t>(d)]) - rep.low[d];
    if (i < 0 || i >= rep.count[d]) ThrowBadIndex();
    // With lows 0 and 1 and counts 3 and 4, index (2, 3) starts at the last dimension with 3 - 1 =
    // 2, then gives 2 * 3 + 2 = 8.
    offset = offset * static_cast<size_t>(rep.count[d]) + static_cast<size_t>(i);
  }
  return offset;
}

}  // namespace

size_t Variant::ElementOffset(std::span<const int32_t> index) const {
  return OffsetIn(CheckedArray(), index);
}

// The reference points into the array, so it must not be kept past a change to the array or its
// release.
const Variant& Variant::ArrayGet(std::span<const int32_t> index) const {
  const ArrayRep& rep = CheckedArray();
  return rep.items[OffsetIn(rep, index)];
}

// Gives write access to an element. The array is unshared first, so the write does not show in
// other values that held the same payload.
Variant& Variant::ArrayAt(std::span<const int32_t> index) {
  ArrayRep& shared = CheckedArray();
  // Found before unsharing, so that a bad index raises its error without copying the array.
  const size_t offset = OffsetIn(shared, index);
  ArrayRep* rep = UnsharedArray(&shared);
  u_.shared = rep;
  return rep->items[offset];
}

// Converts value to the element kind; varVariant elements take it as it is. Conversion errors are
// raised before an index error, and both before the array changes.
void Variant::ArrayPut(std::span<const int32_t> index, const Variant& value) {
  ArrayRep& shared = CheckedArray();
  const uint16_t elemType = shared.elemType;
  // Converted (and so copied) before the array is touched: value may be this array.
  Variant element =
      elemType == varVariant || elemType == value.VType() ? value : value.ChangeType(elemType);
  const size_t offset = OffsetIn(shared, index);
  ArrayRep* rep = UnsharedArray(&shared);
  u_.shared = rep;
  rep->items[offset] = std::move(element);
}

// Changes only the high bound of the last dimension. Because the first index varies fastest, this
// adds or drops elements at the end of items and the others keep their offsets: counts 3 and 4
// changed to 3 and 5 append 3 elements.
void Variant::ArrayRedim(int32_t newHigh) {
  ArrayRep& shared = CheckedArray();
  const int last = shared.dims - 1;
  int64_t count = static_cast<int64_t>(newHigh) - shared.low[last] + 1;
  if (count < 0) ThrowArrayCreate();
  int64_t stride = 1;
  for (int d = 0; d < last; ++d) stride *= shared.count[d];
  // count is tested first, which keeps the product in range: stride is at most 2^26 from
  // ArrayCreate.
  if (count > kMaxArrayElements || stride * count > kMaxArrayElements) ThrowArrayCreate();
  ArrayRep& rep = *UnsharedArray(&shared);
  u_.shared = &rep;
  const size_t size = static_cast<size_t>(stride * count);
  if (size > rep.items.size()) {
    ChargePayload(rep, (size - rep.items.size()) * sizeof(Variant));
  } else {
    const size_t freed = (rep.items.size() - size) * sizeof(Variant);
    // Limited to what the array was charged, so the unsigned subtraction below cannot wrap.
    const uint32_t back = freed < rep.charged ? static_cast<uint32_t>(freed) : rep.charged;
    rep.charged -= back;
    ReleaseScriptMemory(back);
  }
  rep.items.resize(size, ZeroElement(rep.elemType));
  // Stored last: if charging or resizing throws, the old bounds still match the old items.
  rep.count[last] = static_cast<int32_t>(count);
}

// A borrowed view in storage order, first index fastest. It becomes invalid when the array is
// resized or freed.
std::span<const Variant> Variant::ArrayElements() const {
  const ArrayRep& rep = CheckedArray();
  return {rep.items.data(), rep.items.size()};
}

}  // namespace qor
