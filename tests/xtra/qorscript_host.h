// A simulated host running the qorScript Xtra, as Director would: through its five entry
// points. After each test nothing the Xtra was given may still be held.
#pragma once

#include <string>
#include <vector>

#include "tests/support/xtra_host_fixture.h"
#include "xtra/xtra_ids.h"

namespace qor::test {

// Method indexes of the msgTable: new and forget come ahead of the declared methods.
enum QorScriptMethod : MoaLong { kNew = 0, kForget, kRunPas, kRunJS, kRunCPP, kRunVB, kMethodCount };

class QorScriptHost : public XtraHostFixture {
protected:
  QorScriptHost() : XtraHostFixture(QOR_XTRA_LIBRARY, "qorScript_test_", kMyScriptClassID) {}

  // A method call with code and returnVar as strings.
  std::string Run(IMoaMmXScript* script, MoaLong method, const std::string& code, const std::string& returnVar);
  // The same on a new instance, freed afterwards.
  std::string RunOnce(MoaLong method, const std::string& code, const std::string& returnVar);

  // The handler calls the host received, as "name(arg, arg)"; cleared by taking them.
  std::vector<std::string> TakeHandlerCalls();
};

} // namespace qor::test
