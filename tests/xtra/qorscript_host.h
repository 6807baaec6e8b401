// A simulated host running the qorScript Xtra, as Director would: through its five entry
// points. After each test nothing the Xtra was given may still be held.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/xtrahost/xtra_host.h"

namespace qor::test {

// Method indexes of the msgTable: new and forget come ahead of the declared methods.
enum QorScriptMethod : MoaLong { kNew = 0, kForget, kRunPas, kRunJS, kRunCPP, kRunVB, kMethodCount };

class QorScriptHost : public ::testing::Test {
protected:
  // Loads a fresh copy of the built library, so that process-wide state starts anew.
  void SetUp() override { LoadXtra("Director"); }
  void TearDown() override;

  void LoadXtra(const std::string& product);
  // Runs the Xtra from this test program's own entry points.
  void AttachInProcess();
  // Unloads the Xtra and expects every host value, block of host memory and interface
  // reference returned, and no fault seen.
  void ExpectClean();

  HostValues& V() { return host->Values(); }
  IMoaMmXScript* NewScript();
  void Free(IMoaMmXScript* script) { host->ReleaseInstance(script); }

  // Calls a method with me followed by args (all released afterwards); the result as Lingo
  // shows it. The result starts as preset (void when not given); the host releases a preset
  // that the Xtra replaced.
  std::string Call(IMoaMmXScript* script, MoaLong method, std::vector<MoaMmValue> args,
                   MoaMmValue preset = MoaMmValue{});
  // A method call with code and returnVar as strings.
  std::string Run(IMoaMmXScript* script, MoaLong method, const std::string& code, const std::string& returnVar);
  // The same on a new instance, freed afterwards.
  std::string RunOnce(MoaLong method, const std::string& code, const std::string& returnVar);

  // The handler calls the host received, as "name(arg, arg)"; cleared by taking them.
  std::vector<std::string> TakeHandlerCalls();

  std::unique_ptr<XtraHost> host;

private:
  std::string libraryCopy_;
};

} // namespace qor::test
