// Script recursion runs on the engine's stack: its depth does not depend on the stack of the
// thread that runs the script, and running out of it is a run-time error.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/script_cases.h"
#include "tests/engine/threads/sized_thread.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qor::testing_scripts {
namespace {

constexpr const char* kOverflow = "\"Stack overflow: script calls nested too deeply\"";

struct LanguageCase {
  const char* language;
  std::string (*sum)(int n);  // r := Sum(n), Sum(n) = n + Sum(n - 1)
  const char* runaway;        // m := the message of F(n) = F(n + 1), caught by the script
};

const LanguageCase kLanguages[] = {
    {kPascal,
     [](int n) {
       return "var r: Integer;\nfunction Sum(n: Integer): Integer;\nbegin\n"
              "  if n = 0 then Result := 0 else Result := n + Sum(n - 1);\nend;\n"
              "begin r := Sum(" +
              std::to_string(n) + ") end.";
     },
     "var r: Integer; m: String;\nfunction F(n: Integer): Integer; begin Result := F(n + 1) end;\n"
     "begin try r := F(0) except m := ExceptionMessage end end."},
    {kCpp,
     [](int n) {
       return "int r;\nint Sum(int n) {\n  if (n == 0) return 0;\n  return n + Sum(n - 1);\n}\n"
              "{ r = Sum(" +
              std::to_string(n) + "); }";
     },
     "int r; string m;\nint F(int n) { return F(n + 1); }\n"
     "{ try { r = F(0); } except { m = ExceptionMessage; } }"},
    {kJs,
     [](int n) {
       return "function Sum(n) {\n  if (n == 0) return 0;\n  return n + Sum(n - 1);\n}\n"
              "r = Sum(" +
              std::to_string(n) + ");";
     },
     "function F(n) { return F(n + 1); }\ntry { r = F(0); } except { m = ExceptionMessage; }"},
    {kBasic,
     [](int n) {
       return "Function Sum(n)\nIf n = 0 Then\nReturn 0\nEnd If\nReturn n + Sum(n - 1)\n"
              "End Function\nr = Sum(" +
              std::to_string(n) + ")\n";
     },
     "Function F(n)\nReturn F(n + 1)\nEnd Function\nTry\nr = F(0)\nCatch\nm = ExceptionMessage\n"
     "End Try\n"},
};

// Sum(10000) = 50005000 and the runaway error, each on a thread of the given stack size.
void ExpectDepthOnThread(size_t threadStack) {
  for (const LanguageCase& c : kLanguages) {
    std::string sum, runaway;
    const bool started = testing::RunOnThread(threadStack, [&] {
      try {
        TfsScript session;
        sum = ResultValueText(RunScript(session, c.language, c.sum(10000), "r").Result);
        session.RunStackSize = 8 << 20;  // unwinding a full default stack takes long
        runaway = ResultValueText(RunScript(session, c.language, c.runaway, "m").Result);
      } catch (const std::exception& e) {
        sum = std::string("raised ") + e.what();
      }
    });
    ASSERT_TRUE(started);
    EXPECT_EQ(sum, "50005000") << c.language << " on " << threadStack / 1024 << " KB";
    EXPECT_EQ(runaway, kOverflow) << c.language << " on " << threadStack / 1024 << " KB";
  }
}

TEST(RecursionDepth, TenThousandDeepOnAOneMegabyteThread) {
  ExpectDepthOnThread(1024 * 1024);
}

TEST(RecursionDepth, TenThousandDeepOnA256KilobyteThread) {
  ExpectDepthOnThread(256 * 1024);
}

// The run stack size bounds the depth: a runaway recursion gets far less deep on the smallest
// stack the engine accepts than on the default one.
TEST(RecursionDepth, TheSessionsStackSizeBoundsTheDepth) {
  const char* const probe =
      "var d: Integer; m: String;\nprocedure F(n: Integer); begin d := n; F(n + 1) end;\n"
      "begin try F(1) except m := ExceptionMessage end end.";
  TfsScript session;
  RunScript(session, kPascal, probe, "m");
  const int32_t deep = session.GetVariable("d").AsInteger();
  session.RunStackSize = 1;  // raised to the smallest size the engine accepts
  EXPECT_EQ(ResultValueText(RunScript(session, kPascal, probe, "m").Result), kOverflow);
  const int32_t shallow = session.GetVariable("d").AsInteger();
  EXPECT_GT(deep, 10000);
  EXPECT_GT(shallow, 0);
  EXPECT_LT(shallow, deep / 2);
}

// A host function that runs another script from inside a deep recursion: the inner run nests
// on the same stack, recurses deeply itself, and its error stays its own.
TEST(RecursionDepth, NestedRunsFromAHostCallback) {
  TfsScript outer;
  outer.RunStackSize = 32 << 20;  // the inner runaway fills what the outer run leaves
  outer.Parent = GlobalSession();
  outer.HostMode = 1;
  int innerRuns = 0;
  outer.RegisterFunction(
      "function Inner(n: Integer): String", "ctHost", "",
      [&](TObject*, const TClassInfo*, Variant& result, TfsMethodHelper* caller,
          const std::string&) {
        ++innerRuns;
        TfsScript inner;
        const TfsRunOutcome sum =
            RunScript(inner, kJs, kLanguages[2].sum(caller->GetParam(0).AsInteger()), "r");
        const TfsRunOutcome runaway = RunScript(inner, kJs, kLanguages[2].runaway, "m");
        result = Variant(ResultValueText(sum.Result) + " " + ResultValueText(runaway.Result));
      });
  outer.HostMode = 0;
  const TfsRunOutcome outcome =
      RunScript(outer, kPascal,
                "var s: String;\nfunction Down(n: Integer): String;\nbegin\n"
                "  if n = 0 then Result := Inner(3000) else Result := Down(n - 1);\nend;\n"
                "begin s := Down(2000) + ' ' + ExceptionMessage end.",
                "s");
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
  EXPECT_EQ(innerRuns, 1);
  EXPECT_EQ(ResultValueText(outcome.Result),
            std::string("\"4501500 \"Stack overflow: script calls nested too deeply\" \""));
}

// An error the script does not catch leaves the run on the caller's stack, with its class.
TEST(RecursionDepth, UncaughtErrorsReachTheCaller) {
  TfsScript session;
  try {
    RunScript(session, kPascal,
              "function F(n: Integer): Integer; begin Result := 10 div n + F(n - 1) end;\n"
              "begin F(3000) end.",
              "");
    ADD_FAILURE() << "no error";
  } catch (const EDivByZero& e) {
    EXPECT_EQ(std::string(e.ClassName()), "EDivByZero");
  }
}

#if defined(_WIN32)
// A host thread that is a fiber already runs scripts too, and stays the same fiber.
TEST(RecursionDepth, RunsOnAThreadThatIsAFiber) {
  std::string sum;
  bool sameFiber = false;
  const bool started = testing::RunOnThread(256 * 1024, [&] {
    void* fiber = ConvertThreadToFiber(nullptr);
    if (fiber == nullptr) return;
    TfsScript session;
    sum = ResultValueText(RunScript(session, kPascal, kLanguages[0].sum(10000), "r").Result);
    sameFiber = GetCurrentFiber() == fiber;
    ConvertFiberToThread();
  });
  ASSERT_TRUE(started);
  EXPECT_EQ(sum, "50005000");
  EXPECT_TRUE(sameFiber);
}
#endif

}  // namespace
}  // namespace qor::testing_scripts
