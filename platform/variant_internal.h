// Helpers shared by the Variant sources; not for use outside platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/memory_budget.h"
#include "platform/variant.h"

namespace qor {

namespace variant_detail {

// Counts bytes more that a payload holds against the current memory budget (raising
// EOutOfMemory over its limit); the payload gives its whole charge back when it is freed.
inline void ChargePayload(Shared& rep, size_t bytes) {
  if (CurrentMemoryBudget() == nullptr) return;
  const size_t room = UINT32_MAX - rep.charged;
  rep.charged += ChargeScriptMemory(bytes < room ? bytes : room);
}

// A new string payload, charged for its header and length characters, before build fills
// its text.
template <class Build>
StrRep* NewStrRep(size_t length, Build&& build) {
  auto rep = std::make_unique<StrRep>();
  ChargePayload(*rep, sizeof(StrRep) + length);
  try {
    build(rep->text);
  } catch (...) {
    ReleaseScriptMemory(rep->charged);
    throw;
  }
  return rep.release();
}

}  // namespace variant_detail

class VariantAccess {
 public:
  static const auto& Payload(const Variant& v) noexcept { return v.u_; }

  // A string of kind vt holding left followed by right, built in one allocation
  // for short texts.
  static Variant Concat(std::string_view left, std::string_view right, uint16_t vt) {
    variant_detail::StrRep* rep =
        variant_detail::NewStrRep(left.size() + right.size(), [&](std::string& text) {
          text.reserve(left.size() + right.size());
          text.append(left).append(right);
        });
    Variant v;
    v.vt_ = vt;
    v.u_.shared = rep;
    v.owns_ = Variant::kOwnsShared;
    return v;
  }
};

namespace variant_detail {

[[noreturn]] void ThrowCastError(uint16_t from, uint16_t to);
[[noreturn]] void ThrowOverflowError(uint16_t from, uint16_t to);
[[noreturn]] void ThrowInvalidOp();

// Nearest whole number, halves to even; false for NaN and infinities.
bool RoundHalfEven(double value, double& result) noexcept;
// Rounded halves to even; false when out of the Int64 range or not finite.
bool DoubleToInt64(double value, int64_t& result) noexcept;
bool DoubleToCurrency(double value, int64_t& scaled) noexcept;
// Ten-thousandths to the nearest whole number, halves to even.
int64_t CurrencyToInt64(int64_t scaled) noexcept;
std::string CurrencyToStr(int64_t scaled, char decimalSeparator);
// 'true' / 'false' in any case, or numeric text (0 is False).
bool TextToBoolean(std::string_view text, bool& result) noexcept;

// The value of an integer kind.
inline int64_t IntegerValue(const Variant& v) noexcept {
  const auto& u = VariantAccess::Payload(v);
  switch (v.VType()) {
    case varSmallint:
      return u.i16;
    case varInteger:
      return u.i32;
    case varShortInt:
      return u.i8;
    case varByte:
      return u.u8;
    case varWord:
      return u.u16;
    case varLongWord:
      return u.u32;
    default:
      return u.i64;
  }
}
// Converted to an integer in low..high; errors name `target`.
int64_t ToInt64In(const Variant& v, uint16_t target, int64_t low, int64_t high);
double ToDoubleAs(const Variant& v, uint16_t target);

}  // namespace variant_detail
}  // namespace qor
