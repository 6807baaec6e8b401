/*
 * Runs an Xtra inside a simulated host for the tests and turns whatever is left over into test
 * failures. The host gets its Xtra either from a fresh copy of the library or from entry points
 * linked into the test program; both ways first check and discard an earlier host. Scripts can be
 * created and called only after one of them has run.
 */
#include "tests/framework/xtra_fixture.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace qor::test {

std::string FreshModuleCopy() {
  static std::atomic<int> serial{0};
  namespace fs = std::filesystem;
  fs::path source = QOR_TEST_XTRA_MODULE;
  fs::path copy = fs::temp_directory_path() /
                  ("qor_test_xtra_" + std::to_string(serial++) + "_" + source.filename().string());
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

void XtraFixture::Load(const std::string& product) {
  if (host) ExpectClean();
  host = std::make_unique<XtraHost>(product);
  modulePath = FreshModuleCopy();
  std::string error;
  ASSERT_TRUE(host->Load(modulePath, error)) << error;
}

void XtraFixture::AttachLinked() {
  if (host) ExpectClean();
  host = std::make_unique<XtraHost>("Director");
  host->Attach({&DllGetClassForm, &DllGetClassObject, &DllGetInterface, &DllGetClassInfo, &DllCanUnloadNow});
}

void XtraFixture::ExpectClean() {
  // Host values are released before unloading, the report is read after it, and the copied file is
  // deleted only once the host is gone.
  host->ReleaseHostValues();
  EXPECT_TRUE(host->Unload()) << "the Xtra still has live objects";
  std::vector<std::string> report = host->Report();
  for (const std::string& line : report) ADD_FAILURE() << line;
  host.reset();
  std::error_code ignored;
  if (!modulePath.empty()) std::filesystem::remove(modulePath, ignored);
  modulePath.clear();
}

void XtraFixture::TearDown() {
  if (host) ExpectClean();
}

IMoaMmXScript* XtraFixture::NewScript() {
  void* iface = nullptr;
  EXPECT_EQ(host->NewInstance(test_xtra::kScriptClassID, IMoaMmXScript::kIID, &iface), kMoaErrNone);
  return static_cast<IMoaMmXScript*>(iface);
}

std::string XtraFixture::Call(IMoaMmXScript* script, MoaLong method, std::vector<MoaMmValue> args,
                              MoaMmValue preset) {
  // The script object goes first, as the method's "me". Call takes over the caller's references in
  // args and releases them, so a value needed later must be given an extra reference beforehand.
  args.insert(args.begin(), V().NewObject(script));
  MoaMmValue result = preset;
  EXPECT_EQ(host->CallMethod(script, method, args, result), kMoaErrNone);
  std::string text = V().Format(result);
  V().Release(result);
  for (const MoaMmValue& a : args) V().Release(a);
  return text;
}

} // namespace qor::test
