#include "tests/xtra/qorscript_host.h"

namespace qor::test {

std::string QorScriptHost::Run(IMoaMmXScript* script, MoaLong method, const std::string& code,
                               const std::string& returnVar) {
  return Call(script, method, {V().NewString(code), V().NewString(returnVar)});
}

std::string QorScriptHost::RunOnce(MoaLong method, const std::string& code, const std::string& returnVar) {
  IMoaMmXScript* script = NewScript();
  if (script == nullptr) return "<no instance>";
  std::string text = Run(script, method, code, returnVar);
  Free(script);
  return text;
}

std::vector<std::string> QorScriptHost::TakeHandlerCalls() {
  std::vector<std::string> calls;
  for (const HandlerCall& call : host->Player().Calls()) calls.push_back(call.Text());
  host->Player().ClearCalls();
  return calls;
}

} // namespace qor::test
