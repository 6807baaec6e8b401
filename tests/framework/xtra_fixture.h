// Loads the test Xtra library into a simulated host, as the host does, and
// checks after each test that nothing the Xtra was given is still held.
#pragma once

#include <string>

#include "tests/framework/module/test_xtra_ids.h"
#include "tests/support/xtra_host_fixture.h"

namespace qor::test {

inline constexpr const char* kTestXtraCopyPrefix = "qor_test_xtra_";

// A fresh copy of the test Xtra library.
inline std::string FreshModuleCopy() {
  return FreshLibraryCopy(QOR_TEST_XTRA_MODULE, kTestXtraCopyPrefix);
}

class XtraFixture : public XtraHostFixture {
protected:
  XtraFixture()
      : XtraHostFixture(QOR_TEST_XTRA_MODULE, kTestXtraCopyPrefix, test_xtra::kScriptClassID) {}
};

} // namespace qor::test
