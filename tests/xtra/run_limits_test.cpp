// The Xtra's run limits: the settings file beside the library, read robustly, and calls
// that a limit stops, which give Lingo no value, through the library's entry points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/xtra/qorscript_host.h"
#include "xtra/run_settings.h"

namespace qor::test {
namespace {

TEST(RunSettings, TheQorScriptSectionSetsTheLimits) {
  struct Case {
    const char* text;
    double seconds;
    int64_t steps;
    int64_t bytes;
  } const cases[] = {
      {"[qorScript]\nTimeout=2.5\nMaxSteps=1000\nMaxMemoryMB=64\n", 2.5, 1000, 64 << 20},
      // Letter case, blanks, CR LF line ends, comments.
      {"; limits\r\n[ QORSCRIPT ]\r\n  timeout = 0.5 ; seconds\r\n# steps\r\nmaxsteps=7\r\n", 0.5,
       7, 0},
      // Only the qorScript section counts; the last value of a key wins.
      {"Timeout=9\n[Other]\nMaxSteps=5\n[qorScript]\nMaxSteps=6\nMaxSteps=8\n[Other]\nTimeout=3\n",
       0, 8, 0},
      // Values that are not positive numbers leave their limit off.
      {"[qorScript]\nTimeout=soon\nMaxSteps=-5\nMaxMemoryMB=0\n", 0, 0, 0},
      {"[qorScript]\nMaxSteps=1.5\nMaxMemoryMB=0.5\nTimeout=\n", 0, 0, 1 << 19},
      // Lines that are no settings are passed over.
      {"[qorScript\nTimeout=1\n[qorScript]\nMaxSteps\n=4\nunknown=1\n\xEF\xBB\xBFx=\n", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TfsRunLimits limits = ParseRunSettings(c.text);
    EXPECT_EQ(limits.TimeoutSeconds, c.seconds);
    EXPECT_EQ(limits.MaxSteps, c.steps);
    EXPECT_EQ(limits.MaxMemoryBytes, c.bytes);
  }
}

TEST(RunSettings, WhatIsNoReadableFileSetsNoLimits) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "qorScript_settings_missing";
  std::filesystem::create_directories(folder / "qorScript.ini");
  for (const std::filesystem::path& path : {folder / "none.ini", folder / "qorScript.ini"}) {
    const TfsRunLimits limits = LoadRunSettings(path.string());
    EXPECT_EQ(limits.TimeoutSeconds, 0);
    EXPECT_EQ(limits.MaxSteps, 0);
    EXPECT_EQ(limits.MaxMemoryBytes, 0);
  }
  std::filesystem::remove_all(folder);
}

TEST(RunSettings, TheLibraryFolderHoldsThisCode) {
  const std::string folder = LibraryFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

// The library loaded from a folder of its own, with a settings file beside it.
class QorScriptLimits : public QorScriptHost {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("qorScript_limits_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    QorScriptHost::TearDown();
    std::filesystem::remove_all(folder_);
  }
  void LoadWithSettings(const std::string& settings) {
    std::ofstream(folder_ / kRunSettingsFileName, std::ios::binary) << settings;
    Load("Director", folder_.string());
  }

  std::filesystem::path folder_;
};

const struct {
  MoaLong method;
  const char* code;
} kEndlessLoops[] = {
    {kRunPas, "var x: Integer;\nbegin\n  x := 1;\n  while True do ;\nend.\n"},
    {kRunCPP, "int x;\n{\n  x = 1;\n  while (1) ;\n}\n"},
    {kRunJS, "var x = 1;\nwhile (true) { }\n"},
    {kRunVB, "x = 1\nDo\nLoop While True\n"},
};

TEST_F(QorScriptLimits, AStoppedCallGivesNoValue) {
  for (const char* settings : {"[qorScript]\nMaxSteps=100000\n", "[qorScript]\nTimeout=0.05\n"}) {
    LoadWithSettings(settings);
    for (const auto& loop : kEndlessLoops) {
      SCOPED_TRACE(std::string(settings) + loop.code);
      EXPECT_EQ(RunOnce(loop.method, loop.code, "x"), "<Void>");
      // The stop goes to the movie as a run-time error of the statement that ran.
      const std::vector<std::string> calls = TakeHandlerCalls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].rfind("RuntimeError(", 0), 0u) << calls[0];
      EXPECT_NE(calls[0].find(", \"Script stopped: "), std::string::npos) << calls[0];
    }
  }
}

TEST_F(QorScriptLimits, EveryCallHasTheWholeBudget) {
  LoadWithSettings("[qorScript]\nMaxSteps=50\n");
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  const std::string code =
      "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 1 to 20 do n := n + i;\nend.\n";
  for (int call = 0; call < 3; ++call) EXPECT_EQ(Run(script, kRunPas, code, "n"), "210");
  EXPECT_EQ(
      Run(script, kRunPas, "var n: Integer;\nbegin\n  n := 1;\n  while True do ;\nend.\n", "n"),
      "<Void>");
  EXPECT_EQ(Run(script, kRunPas, code, "n"), "210");
  Free(script);
}

TEST_F(QorScriptLimits, ScriptsCatchTheMemoryLimit) {
  LoadWithSettings("[qorScript]\nMaxMemoryMB=4\n");
  EXPECT_EQ(RunOnce(kRunPas,
                    "var s, r: String;\n"
                    "begin\n"
                    "  s := 'x';\n"
                    "  try while True do s := s + s; except r := ExceptionClassName + ': ' + "
                    "ExceptionMessage; end;\n"
                    "end.\n",
                    "r"),
            "\"EOutOfMemory: Out of memory\"");
  EXPECT_EQ(RunOnce(kRunJS, "var s = \"x\";\nwhile (true) s = s + s;\n", "s"), "<Void>");
}

TEST_F(QorScriptLimits, ASettingsFileWithoutLimitsLeavesCallsUnlimited) {
  LoadWithSettings("[qorScript]\nTimeout=never\nMaxSteps=0\n[Other]\nMaxSteps=10\n");
  EXPECT_EQ(
      RunOnce(kRunPas,
              "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 1 to 200000 do n := n + 1;\nend.\n",
              "n"),
      "200000");
}

}  // namespace
}  // namespace qor::test
