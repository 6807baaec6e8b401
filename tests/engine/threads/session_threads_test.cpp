// Sessions are independent: on two threads at once, and one after the other on one thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"
#include "tests/engine/backend/script_cases.h"
#include "tests/support/test_thread.h"

namespace qor::testing_scripts {
namespace {

// Cycle i's program: recursion, the system library, strings, arrays and a caught error whose
// message carries i, in the language i picks.
std::string Program(int i) {
  const std::string n = std::to_string(i);
  switch (i % 4) {
    case 0:
      return "var r: String; a: array[0..9] of Integer; k: Integer;\n"
             "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else "
             "Result := Fib(n - 1) + Fib(n - 2) end;\n"
             "begin for k := 0 to 9 do a[k] := k * " +
             n +
             ";\n"
             "  try RaiseException('p" +
             n +
             "') except r := ExceptionMessage end;\n"
             "  r := r + ' ' + IntToStr(Fib(12)) + ' ' + IntToStr(a[9]) + ' ' + "
             "UpperCase(Copy('abcdef', 2, 3)) end.";
    case 1:
      return "string r; int k, s;\nint Sum(int n) { if (n == 0) return 0; return n + Sum(n - 1); "
             "}\n"
             "{ s = 0; for (k = 1; k <= 100; k++) s = s + k;\n"
             "  try { RaiseException(\"c" +
             n +
             "\"); } except { r = ExceptionMessage; }\n"
             "  r = r + \" \" + IntToStr(Sum(200) + s) + \" \" + LowerCase(\"XY" +
             n + "\"); }";
    case 2:
      return "function Len(s) { if (s == \"\") return 0; return 1 + Len(Copy(s, 2, 1000)); }\n"
             "try { x = 1 / 0; } except { r = ExceptionClassName; }\n"
             "r = r + \" \" + IntToStr(Len(\"abcdefghij" +
             n + "\")) + \" \" + Trim(\"  j" + n + " \");";
    default:
      return "Function Twice(v)\nReturn v * 2\nEnd Function\n"
             "Try\nx = StrToInt(\"b" +
             n +
             "\")\nCatch\nr = ExceptionMessage\nEnd Try\n"
             "r = r & \" \" & IntToStr(Twice(" +
             n + "))\n";
  }
}

const char* Language(int i) {
  static const char* const languages[] = {kPascal, kCpp, kJs, kBasic};
  return languages[i % 4];
}

constexpr int kCycles = 2000;

// Compiles and runs every cycle's program in one session, as a host would.
std::vector<std::string> RunCycles() {
  std::vector<std::string> results;
  TfsScript session;
  for (int i = 0; i < kCycles; ++i) {
    try {
      const TfsRunOutcome outcome = RunScript(session, Language(i), Program(i), "r");
      results.push_back(outcome.Compiled ? ResultValueText(outcome.Result)
                                         : "compile error: " + outcome.ErrorMsg);
    } catch (const std::exception& e) {
      results.push_back(std::string("raised ") + e.what());
    }
  }
  return results;
}

TEST(SessionThreads, TwoThreadsCompileAndRunIndependently) {
  const std::vector<std::string> expected = RunCycles();
  ASSERT_EQ(expected[0], "\"p0 144 0 BCD\"");
  ASSERT_EQ(expected[1], "\"c1 25150 xy1\"");
  ASSERT_EQ(expected[2], "\"EZeroDivide 11 j2\"");
  ASSERT_EQ(expected[3], "\"'b3' is not a valid integer value 6\"");
  std::vector<std::string> first, second;
  testing::TestThread one([&] { first = RunCycles(); });
  testing::TestThread two([&] { second = RunCycles(); });
  one.Join();
  two.Join();
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
}

// A run sees neither an earlier run's caught error nor another session's.
TEST(SessionThreads, ExceptionVariablesStartEmptyInEveryRun) {
  TfsScript failing, reading;
  const char* const catching =
      "var m: String; begin try StrToInt('x') except m := ExceptionMessage end end.";
  const char* const peeking =
      "var m: String; begin m := ExceptionClassName + ExceptionMessage end.";
  EXPECT_EQ(ResultValueText(RunScript(failing, kPascal, catching, "m").Result),
            "\"'x' is not a valid integer value\"");
  EXPECT_EQ(ResultValueText(RunScript(reading, kPascal, peeking, "m").Result), "\"\"");
  EXPECT_EQ(ResultValueText(RunScript(failing, kPascal, peeking, "m").Result), "\"\"");
  // A second run of a compiled program.
  RunScript(failing, kPascal, catching, "m");
  failing.SetVariable("m", Variant("kept"));
  EXPECT_EQ(failing.GetVariable("ExceptionMessage"), Variant("'x' is not a valid integer value"));
  failing.Lines.SetText(peeking);
  failing.Clear();
  ASSERT_TRUE(failing.Compile()) << failing.ErrorMsg;
  failing.Execute();
  EXPECT_EQ(failing.GetVariable("m"), Variant(""));
}

}  // namespace
}  // namespace qor::testing_scripts
