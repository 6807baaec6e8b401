#include "tests/xtra/qorscript_host.h"

#include <atomic>
#include <filesystem>

#include "framework/moa/moa_exports.h"
#include "xtra/xtra_ids.h"

namespace qor::test {

namespace {

std::string FreshLibraryCopy() {
  static std::atomic<int> serial{0};
  namespace fs = std::filesystem;
  const fs::path source = QOR_XTRA_LIBRARY;
  const fs::path copy = fs::temp_directory_path() /
                        ("qorScript_test_" + std::to_string(serial++) + "_" + source.filename().string());
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

} // namespace

void QorScriptHost::LoadXtra(const std::string& product) {
  if (host) ExpectClean();
  host = std::make_unique<XtraHost>(product);
  libraryCopy_ = FreshLibraryCopy();
  std::string error;
  ASSERT_TRUE(host->Load(libraryCopy_, error)) << error;
}

void QorScriptHost::AttachInProcess() {
  if (host) ExpectClean();
  host = std::make_unique<XtraHost>("Director");
  host->Attach({&DllGetClassForm, &DllGetClassObject, &DllGetInterface, &DllGetClassInfo, &DllCanUnloadNow});
}

void QorScriptHost::ExpectClean() {
  host->ReleaseHostValues();
  EXPECT_TRUE(host->Unload()) << "the Xtra still has live objects";
  for (const std::string& line : host->Report()) ADD_FAILURE() << line;
  host.reset();
  if (!libraryCopy_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(libraryCopy_, ignored);
    libraryCopy_.clear();
  }
}

void QorScriptHost::TearDown() {
  if (host) ExpectClean();
}

IMoaMmXScript* QorScriptHost::NewScript() {
  void* iface = nullptr;
  EXPECT_EQ(host->NewInstance(kMyScriptClassID, IMoaMmXScript::kIID, &iface), kMoaErrNone);
  return static_cast<IMoaMmXScript*>(iface);
}

std::string QorScriptHost::Call(IMoaMmXScript* script, MoaLong method, std::vector<MoaMmValue> args,
                                MoaMmValue preset) {
  args.insert(args.begin(), V().NewObject(script));
  MoaMmValue result = preset;
  EXPECT_EQ(host->CallMethod(script, method, args, result), kMoaErrNone);
  std::string text = V().Format(result);
  V().Release(result);
  for (const MoaMmValue& a : args) V().Release(a);
  return text;
}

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
