// The host may load and unload the library many times in one process: each unloading unmaps
// it and frees everything it made (its sessions, registries and objects), so nothing is
// leaked and the next load starts anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/xtra/qorscript_host.h"

namespace qor::test {
namespace {

// Whether the file is mapped into this process; unknown where the system does not tell.
std::optional<bool> IsMapped(const std::string& path) {
#if defined(__linux__)
  const std::string file = std::filesystem::canonical(path).string();
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0) return true;
  return false;
#else
  (void)path;
  return std::nullopt;
#endif
}

// LeakSanitizer's check, when it runs in this process: linked in by a sanitizer build, or
// preloaded (see CMakeLists.txt). Nonzero when memory that nothing refers to was found.
#if defined(__ELF__)
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));
#endif

bool LeakCheckRuns() {
#if defined(__ELF__)
  return &__lsan_do_recoverable_leak_check != nullptr;
#else
  return false;
#endif
}

class QorScriptUnload : public QorScriptHost {
protected:
  // Each cycle loads the built library itself, always the same file.
  void SetUp() override {}

  // Loads the library, registers it, runs a script in each language and a faulty one on one
  // instance, frees the instance and unloads the library.
  void Cycle() {
    const std::string path = QOR_XTRA_LIBRARY;
    host = std::make_unique<XtraHost>("Director");
    std::string error;
    ASSERT_TRUE(host->Load(path, error)) << error;
    EXPECT_NE(IsMapped(path), std::optional<bool>(false));
    ASSERT_EQ(host->Register(), kMoaErrNone);
    IMoaMmXScript* script = NewScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Run(script, kRunPas,
                  "var s: String; a: Variant; i: Integer;\n"
                  "function Twice(x: Integer): Integer; begin Result := x * 2; end;\n"
                  "begin a := VarArrayCreate([0, 2], varVariant);\n"
                  "  for i := 0 to 2 do a[i] := IntToStr(Twice(i));\n"
                  "  s := a[0] + a[1] + a[2] + Format('%d', [7]); end.\n",
                  "s"),
              "\"0247\"");
    EXPECT_EQ(Run(script, kRunJS, "var x = [1, 2, 3]; var y = x[2] * 2;\n", "y"), "6");
    EXPECT_EQ(Run(script, kRunCPP, "string x;\n{\n  x = UpperCase(\"abc\");\n}\n", "x"), "\"ABC\"");
    EXPECT_EQ(Run(script, kRunVB, "Dim x\nx = Length(\"abc\") + 1\n", "x"), "4");
    EXPECT_EQ(Run(script, kRunPas, "begin x := ; end.", "x"), "\"\"");
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{"CodeError(1, 12, \"Expression expected\")"});
    Free(script);
    ExpectClean();
    EXPECT_NE(IsMapped(path), std::optional<bool>(true)) << "the library stays mapped after unloading";
  }
};

TEST_F(QorScriptUnload, LoadingRunningAndUnloadingAgainLeavesNothingBehind) {
  if (std::getenv("QOR_EXPECT_LEAK_CHECK") != nullptr) {
    ASSERT_TRUE(LeakCheckRuns()) << "LeakSanitizer is not loaded";
  }
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("cycle " + std::to_string(i));
    Cycle();
  }
#if defined(__ELF__)
  if (LeakCheckRuns()) {
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found memory that nothing refers to";
  }
#endif
}

} // namespace
} // namespace qor::test
