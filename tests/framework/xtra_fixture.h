// Loads the test Xtra library into a simulated host, as the host does, and
// checks after each test that nothing the Xtra was given is still held.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/framework/module/test_xtra_ids.h"
#include "tools/xtrahost/xtra_host.h"

namespace qor::test {

// A fresh copy of the test Xtra library for each load, so that process-wide
// state (first instance, once-per-class initialisation) starts anew.
std::string FreshModuleCopy();

class XtraFixture : public ::testing::Test {
protected:
  void SetUp() override { Load("Director"); }
  void TearDown() override;

  void Load(const std::string& product);
  // Uses the framework linked into this program, with its classes.
  void AttachLinked();
  // Unloads the library and expects every host value, block of host memory
  // and interface reference to be returned, and no fault seen.
  void ExpectClean();

  HostValues& V() { return host->Values(); }
  // A new instance of the test script class.
  IMoaMmXScript* NewScript();
  void Free(IMoaMmXScript* script) { host->ReleaseInstance(script); }
  // Calls a method with me and the given arguments (released afterwards);
  // the result as Lingo shows it.
  std::string Call(IMoaMmXScript* script, MoaLong method, std::vector<MoaMmValue> args = {},
                   MoaMmValue preset = MoaMmValue{});

  std::unique_ptr<XtraHost> host;
  std::string modulePath;
};

} // namespace qor::test
