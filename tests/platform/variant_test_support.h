#pragma once
// Helpers of the Variant tests.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/locale.h"
#include "platform/variant.h"
#include "tests/platform/text_test_support.h"

namespace qor {

// Readable form in assertion messages: kind and text.
inline void PrintTo(const Variant& v, std::ostream* os) {
  *os << VarTypeName(v.VType());
  if (v.IsArray() || v.VType() == varDispatch || v.VType() == varUnknown || v.VType() == varError)
    return;
  if (!v.IsNull()) *os << " " << v.ToStr();
}

namespace variant_testing {

using qor::testing::ExpectRaises;

// Runs a test under the fixed default locale and restores the current one.
class DefaultLocaleScope : public qor::testing::LocaleGuard {
 public:
  DefaultLocaleScope() { CurrentFormatSettings() = DefaultFormatSettings(); }
};

// Same kind and same value (NaN matches NaN; Null matches Null).
inline ::testing::AssertionResult SameVariant(const Variant& actual, const Variant& expected) {
  if (actual.VType() != expected.VType())
    return ::testing::AssertionFailure() << "kind " << VarTypeName(actual.VType()) << ", expected "
                                         << VarTypeName(expected.VType());
  if (actual.VType() == varDouble && std::isnan(actual.DoubleRef()) &&
      std::isnan(expected.DoubleRef()))
    return ::testing::AssertionSuccess();
  if (VarCompare(actual, expected) != VarOrder::Equal)
    return ::testing::AssertionFailure()
           << "value " << actual.ToStr() << ", expected " << expected.ToStr();
  return ::testing::AssertionSuccess();
}

inline std::string CastMessage(const char* from, const char* to) {
  return std::string("Could not convert variant of type (") + from + ") into type (" + to + ")";
}

inline std::string OverflowMessage(const char* from, const char* to) {
  return std::string("Overflow while converting variant of type (") + from + ") into type (" + to +
         ")";
}

// A reference-counted automation object that records its count.
class CountedDispatch : public IDispatch {
 public:
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  int32_t GetIDsOfNames(const std::string&, int32_t* dispId) override {
    *dispId = 1;
    return DISP_S_OK;
  }
  int32_t Invoke(int32_t, uint16_t, Variant*, int, const int32_t*, int, Variant* result,
                 DispatchException*) override {
    if (result != nullptr) *result = Variant(42);
    return DISP_S_OK;
  }
  uint32_t refs = 0;
};

}  // namespace variant_testing
}  // namespace qor
