/*
 * Gives each test a simulated host around an Xtra, taken either from a copied library file or from
 * the entry points linked into the program. Load and AttachLinked check and drop an earlier host
 * before they make a new one, and TearDown does so for the last. Scripts come from NewScript, and
 * Call passes them values that the host makes, formats and releases.
 */
#include "tests/support/xtra_host_fixture.h"

#include <atomic>
#include <filesystem>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "framework/moa/moa_exports.h"

namespace qor::test {

// The copy's name holds the process id: the test programs run side by side, one per case.
std::string FreshLibraryCopy(const std::string& library, const std::string& copyPrefix,
                             const std::string& folder) {
  // Counts the copies made by this process: with prefix "x_" and process id 100, two loads of
  // a.dll become x_100_0_a.dll and x_100_1_a.dll.
  static std::atomic<int> serial{0};
  namespace fs = std::filesystem;
  const fs::path source = library;
  const fs::path copy = (folder.empty() ? fs::temp_directory_path() : fs::path(folder)) /
                        (copyPrefix + std::to_string(getpid()) + "_" + std::to_string(serial++) +
                         "_" + source.filename().string());
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

void XtraHostFixture::Load(const std::string& product, const std::string& folder) {
  if (host) ExpectClean();
  host = std::make_unique<XtraHost>(product);
  libraryCopy_ = FreshLibraryCopy(library_, copyPrefix_, folder);
  std::string error;
  ASSERT_TRUE(host->Load(libraryCopy_, error)) << error;
}

void XtraHostFixture::AttachLinked() {
  if (host) ExpectClean();
  host = std::make_unique<XtraHost>("Director");
  host->Attach(
      {&DllGetClassForm, &DllGetClassObject, &DllGetInterface, &DllGetClassInfo, &DllCanUnloadNow});
}

void XtraHostFixture::ExpectClean() {
  // The host lets go of its own values before the unload, so that they do not count against the
  // Xtra.
  host->ReleaseHostValues();
  EXPECT_TRUE(host->Unload()) << "the Xtra still has live objects";
  for (const std::string& line : host->Report()) ADD_FAILURE() << line;
  host.reset();
  // The path is empty after AttachLinked, which copies nothing. A copy is deleted only once the
  // host is gone, and a failed deletion does not fail the test.
  if (!libraryCopy_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(libraryCopy_, ignored);
    libraryCopy_.clear();
  }
}

void XtraHostFixture::TearDown() {
  if (host) ExpectClean();
}

IMoaMmXScript* XtraHostFixture::NewScript() {
  void* iface = nullptr;
  EXPECT_EQ(host->NewInstance(scriptClass_, IMoaMmXScript::kIID, &iface), kMoaErrNone);
  return static_cast<IMoaMmXScript*>(iface);
}

std::string XtraHostFixture::Call(IMoaMmXScript* script, MoaLong method,
                                  std::vector<MoaMmValue> args, MoaMmValue preset) {
  // The script itself becomes args[0], a new object value that the loop below releases with the
  // others.
  args.insert(args.begin(), V().NewObject(script));
  MoaMmValue result = preset;
  EXPECT_EQ(host->CallMethod(script, method, args, result), kMoaErrNone);
  // The text is made before the release, while the result's value is still held.
  std::string text = V().Format(result);
  V().Release(result);
  for (const MoaMmValue& a : args) V().Release(a);
  return text;
}

}  // namespace qor::test
