// A simulated host running an Xtra library through its five entry points, as Director
// would. Each load takes a fresh copy of the library; after each test nothing the Xtra was
// given may still be held.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/xtrahost/xtra_host.h"

namespace qor::test {

// A fresh copy of a library file in the folder (the temporary folder when empty), so that
// process-wide state (first instance, once-per-class initialisation) starts anew with each
// load.
std::string FreshLibraryCopy(const std::string& library, const std::string& copyPrefix,
                             const std::string& folder = {});

class XtraHostFixture : public ::testing::Test {
 protected:
  // library: the file each load copies; scriptClass: the class NewScript creates.
  XtraHostFixture(std::string library, std::string copyPrefix, const MoaID& scriptClass)
      : library_(std::move(library)),
        copyPrefix_(std::move(copyPrefix)),
        scriptClass_(scriptClass) {}

  void SetUp() override { Load("Director"); }
  void TearDown() override;

  // Loads a fresh copy of the library into a new host for the product; the copy goes into
  // folder (the temporary folder when empty).
  void Load(const std::string& product, const std::string& folder = {});
  // Uses the entry points linked into this program, with its classes.
  void AttachLinked();
  // Unloads the library and expects every host value, block of host memory and interface
  // reference to be returned, and no fault seen.
  void ExpectClean();

  HostValues& V() { return host->Values(); }
  // A new instance of the script class.
  IMoaMmXScript* NewScript();
  void Free(IMoaMmXScript* script) { host->ReleaseInstance(script); }
  // Calls a method with me followed by args (all released afterwards); the result as Lingo
  // shows it. The result starts as preset (void when not given); the host releases a preset
  // that the Xtra replaced.
  std::string Call(IMoaMmXScript* script, MoaLong method, std::vector<MoaMmValue> args = {},
                   MoaMmValue preset = MoaMmValue{});

  std::unique_ptr<XtraHost> host;

 private:
  std::string library_;
  std::string copyPrefix_;
  MoaID scriptClass_;
  std::string libraryCopy_;
};

}  // namespace qor::test
