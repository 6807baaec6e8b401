// Run limits in the four languages: time and step limits that stop endless loops (empty
// bodies included) whatever the script's handlers do, the memory limit that scripts can
// catch, an interrupt from another thread, and the setting texts hosts read.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/run_budget.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/other_thread.h"
#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

struct LanguageCase {
  const char* language;
  const char* code;
};

// Runs the code in a fresh session with the limits; the message of the error that leaves
// the run (empty when none does). A compile error fails the test.
std::string RunError(const char* language, const std::string& code, const TfsRunLimits& limits,
                     TfsScript* kept = nullptr) {
  TfsScript own;
  // Callers pass their own session when they need its variables or hooks after the run; otherwise
  // a local one is used and dropped.
  TfsScript& session = kept != nullptr ? *kept : own;
  // Set before RunScript, because the limits also hold for code that the compile evaluates.
  session.Limits = limits;
  try {
    const TfsRunOutcome outcome = RunScript(session, language, code, "");
    EXPECT_TRUE(outcome.Compiled) << outcome.ErrorMsg << "\n" << code;
  } catch (const EScriptStopped& e) {
    // A stop returns its bare message, while other errors get their class name in front, as in
    // "EOutOfMemory: Out of memory". The tests can so tell a stop from an error the script could
    // have caught.
    return e.Message();
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  return {};
}

// Interrupts a session from a thread of its own, a few milliseconds after it starts.
std::function<void()> InterruptSoon(TfsScript& session) {
  // The session is captured by reference, so it must outlive the thread that runs this function.
  return [&session] {
    const auto start = std::chrono::steady_clock::now();
    // Polls the clock instead of sleeping, which needs nothing from the thread library that the
    // Windows build goes without.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5)) {
    }
    session.Interrupt();
  };
}

// The other limits keep their defaults, which do not restrict a run.
TfsRunLimits Steps(int64_t steps) {
  TfsRunLimits limits;
  limits.MaxSteps = steps;
  return limits;
}

TfsRunLimits Seconds(double seconds) {
  TfsRunLimits limits;
  limits.TimeoutSeconds = seconds;
  return limits;
}

// Loops that never end, most with empty bodies.
const LanguageCase kEndlessLoops[] = {
    {kPascal, "begin while True do ; end."},
    {kPascal, "begin repeat until False; end."},
    {kPascal, "var i: Integer; begin for i := 1 to 2000000000 do ; end."},
    {kPascal, "var i: Integer; begin i := 0; while i >= 0 do i := (i + 1) mod 10; end."},
    {kPascal,
     "procedure P; begin end;\n"
     "begin while True do P; end."},
    {kCpp, "{ while (1) ; }"},
    {kCpp, "int i; { for (i = 0; true; i++) { } }"},
    {kCpp, "{ do { } while (true); }"},
    {kJs, "while (1) ;"},
    {kJs, "while (true) { }"},
    {kJs, "for (i = 0; true; i++) { }"},
    {kJs, "do { } while (true);"},
    {kBasic, "Do\nLoop While True\n"},
    {kBasic, "Do\nLoop Until False\n"},
    {kBasic, "While True\nWend\n"},
    {kBasic, "For i = 1 To 1E300\nNext\n"},
};

// An empty body has no statement to count, so the loop pass itself must be a step. The two counted
// loops would end after 2000000000 and 1E300 passes, far beyond the limit.
TEST(RunLimits, AStepLimitStopsEveryEndlessLoop) {
  for (const LanguageCase& c : kEndlessLoops) {
    SCOPED_TRACE(std::string(c.language) + ": " + c.code);
    EXPECT_EQ(RunError(c.language, c.code, Steps(100000)),
              "Script stopped: step limit of 100000 steps reached");
  }
}

TEST(RunLimits, ATimeLimitStopsEveryEndlessLoop) {
  for (const LanguageCase& c : kEndlessLoops) {
    SCOPED_TRACE(std::string(c.language) + ": " + c.code);
    // Taken before the compile, so the measured time can only be longer than the run itself. There
    // is no upper bound, which keeps a slow machine from failing the test.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunError(c.language, c.code, Seconds(0.05)),
              "Script stopped: time limit of 0.05 s reached");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  }
}

TEST(RunLimits, StatementsLoopPassesAndCallsAreSteps) {
  struct Case {
    const char* language;
    const char* code;
    // For the JScript loop this is 1 + 1 + 5 * 2 = 12; the final test of i < 5, which fails, costs
    // no step.
    int64_t steps;  // what a run of the code takes
  } const cases[] = {
      {kPascal, "var x: Integer; begin x := 1; x := 2; x := 3 end.", 3},
      // The for statement, then ten passes.
      {kPascal, "var i: Integer; begin for i := 1 to 10 do ; end.", 11},
      // Each call: the call statement, the call, the statement in the body.
      {kPascal, "var n: Integer; procedure P; begin n := n + 1 end; begin P; P end.", 6},
      {kCpp, "int x; { x = 1; x = 2; }", 2},
      // The for statement, its start, then five passes, each with its step.
      {kJs, "var i; for (i = 0; i < 5; i++) { }", 12},
      {kBasic, "x = 1\nx = 2\nx = 3\nx = 4\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + ": " + c.code);
    // The two runs together pin the count exactly. With three assignments a limit of 3 lets the
    // run finish, and a limit of 2 stops it, so reaching the limit is allowed and only the step
    // after it is refused.
    EXPECT_EQ(RunError(c.language, c.code, Steps(c.steps)), "");
    EXPECT_EQ(RunError(c.language, c.code, Steps(c.steps - 1)), StepLimitMessage(c.steps - 1));
  }
}

TEST(RunLimits, TheRunLineNoticeComesForEveryStatementWithinTheLimits) {
  TfsScript session;
  std::vector<std::string> lines;
  // Only the position is kept, written as line:column, so that the order of the notices can be
  // compared.
  session.OnRunLine = [&lines](TfsScript*, const std::string&, const std::string& pos) {
    lines.push_back(pos);
  };
  const char* code = "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 1 to 2 do n := n + i;\nend.";
  // The assignment, the for statement, two passes with a statement each: six steps.
  EXPECT_EQ(RunError(kPascal, code, Steps(6), &session), "");
  EXPECT_EQ(lines, (std::vector<std::string>{"3:3", "4:3", "4:22", "4:22"}));
  lines.clear();
  // The sixth step is the body of the second pass. It is refused before its notice is sent, so
  // "4:22" appears only once below.
  EXPECT_EQ(RunError(kPascal, code, Steps(5), &session), StepLimitMessage(5));
  EXPECT_EQ(lines, (std::vector<std::string>{"3:3", "4:3", "4:22"}));
}

// Handlers around an endless loop: none catches the stop, a finally part does not end it.
TEST(RunLimits, NoScriptHandlerCatchesAStop) {
  // The value of caught shows which code took effect after the stop: 1 for a handler, 10 more for
  // the finally part, 2 for the statement that follows. The second case has the stop leave a
  // procedure as well.
  const LanguageCase cases[] = {
      {kPascal,
       "var caught: Integer;\n"
       "begin\n"
       "  caught := 0;\n"
       "  try\n"
       "    try while True do ; except caught := 1; end;\n"
       "  finally\n"
       "    caught := caught + 10;\n"
       "  end;\n"
       "  caught := 2;\n"
       "end."},
      {kPascal,
       "var caught: Integer;\n"
       "procedure Spin; begin while True do ; end;\n"
       "begin\n"
       "  caught := 0;\n"
       "  try Spin; except caught := 1; end;\n"
       "  caught := 2;\n"
       "end."},
      {kCpp,
       "int caught;\n"
       "{ caught = 0; try { while (1) ; } except { caught = 1; } caught = 2; }"},
      {kJs, "var caught = 0; try { while (true) { } } except { caught = 1; } caught = 2;"},
      {kBasic,
       "caught = 0\n"
       "Try\n"
       "  Do\n"
       "  Loop While True\n"
       "Catch\n"
       "  caught = 1\n"
       "End Try\n"
       "caught = 2\n"},
  };
  for (const TfsRunLimits& limits : {Steps(1000), Seconds(0.02)}) {
    for (const LanguageCase& c : cases) {
      SCOPED_TRACE(std::string(c.language) + ": " + c.code);
      // Kept outside RunError so that caught can still be read once the run has been stopped.
      TfsScript session;
      const std::string error = RunError(c.language, c.code, limits, &session);
      // Only the beginning is compared, as the step limit and the time limit end in different
      // words.
      EXPECT_EQ(error.rfind("Script stopped: ", 0), 0u) << error;
      // Still the value assigned before the loop, so neither a handler, the finally part nor the
      // following statement changed it.
      EXPECT_EQ(ResultValueText(session.GetVariable("caught")), "0");
    }
  }
}

TEST(RunLimits, EveryRunHasTheWholeBudget) {
  TfsScript session;
  session.Limits = Steps(3);
  session.SyntaxType = kPascal;
  session.Parent = GlobalSession();
  session.Lines.SetText("var x: Integer; begin x := 1; x := 2; x := 3 end.");
  ASSERT_TRUE(session.Compile());
  // Each run takes exactly three steps, so a count carried over from the first run would stop the
  // second at once.
  for (int run = 0; run < 3; ++run) EXPECT_NO_THROW(session.Execute());
  // The program is not compiled again: new limits apply from the next Execute, and empty ones lift
  // the restriction.
  session.Limits = Steps(2);
  EXPECT_THROW(session.Execute(), EScriptStopped);
  session.Limits = {};
  EXPECT_NO_THROW(session.Execute());
}

// The loop takes 2 + 300000 * 2 = 600002 steps, six times the limit that stops the endless loops
// above.
TEST(RunLimits, ARunWithoutLimitsIsNotStopped) {
  EXPECT_EQ(
      RunError(kPascal, "var i, n: Integer; begin n := 0; for i := 1 to 300000 do n := n + 1 end.",
               {}),
      "");
}

TEST(RunLimits, ConstantsTheCompileEvaluatesRunWithinTheLimits) {
  TfsScript session;
  // The constant calls F, whose loop never ends, so without a limit during the compile this test
  // would hang.
  session.Limits = Steps(1000);
  const TfsRunOutcome outcome = RunScript(session, kPascal,
                                          "function F: Integer; begin while True do ; end;\n"
                                          "const C = F;\n"
                                          "begin end.",
                                          "");
  // A stop while compiling is reported as a compile error with its message, not thrown. RunError
  // would count that as a failure, so RunScript is called directly.
  EXPECT_FALSE(outcome.Compiled);
  EXPECT_EQ(outcome.ErrorMsg, "Script stopped: step limit of 1000 steps reached");
}

TEST(RunLimits, ScriptsCatchTheMemoryLimit) {
  // The cases reach the limit in different ways: doubling or tripling a text, adding 1000
  // characters per pass, and one request for 10000001 elements, which is too much even at one byte
  // each.
  const LanguageCase cases[] = {
      {kPascal,
       "var s, caught: String;\n"
       "begin\n"
       "  s := 'x';\n"
       "  try while True do s := s + s; except caught := ExceptionClassName + ' ' + "
       "ExceptionMessage; end;\n"
       "end."},
      {kPascal,
       "var s, caught: String;\n"
       "begin\n"
       "  s := 'x';\n"
       "  try while True do s := s + s + s; except caught := ExceptionClassName + ' ' + "
       "ExceptionMessage; end;\n"
       "end."},
      {kPascal,
       "var s, t, caught: String;\n"
       "begin\n"
       "  SetLength(t, 1000);\n"
       "  try while True do s := s + t; except caught := ExceptionClassName + ' ' + "
       "ExceptionMessage; end;\n"
       "end."},
      {kPascal,
       "var a: Variant; caught: String;\n"
       "begin\n"
       "  try a := VarArrayCreate([0, 10000000], 12); except caught := ExceptionClassName + ' ' + "
       "ExceptionMessage; end;\n"
       "end."},
      {kCpp,
       "string s, caught;\n"
       "{ s = \"x\"; try { while (1) s += s; } except { caught = ExceptionClassName + \" \" + "
       "ExceptionMessage; } }"},
      {kJs,
       "var s = \"x\", caught;\n"
       "try { while (true) s = s + s; } except { caught = ExceptionClassName + \" \" + "
       "ExceptionMessage; }"},
      {kBasic,
       "s = \"x\"\n"
       "Try\n"
       "  Do\n"
       "    s = s & s\n"
       "  Loop While True\n"
       "Catch\n"
       "  caught = ExceptionClassName & \" \" & ExceptionMessage\n"
       "End Try\n"},
  };
  TfsRunLimits limits;
  // 8 << 20 is 8388608 bytes, which a text doubled from one character reaches within a few dozen
  // passes.
  limits.MaxMemoryBytes = 8 << 20;
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(std::string(c.language) + ": " + c.code);
    TfsScript session;
    // Unlike a stop, running out of memory is an ordinary exception to the script: its handler
    // runs and the run then ends without an error.
    EXPECT_EQ(RunError(c.language, c.code, limits, &session), "");
    // The text form of a string includes its quotes, hence the escaped ones in the expected value.
    EXPECT_EQ(ResultValueText(session.GetVariable("caught")), "\"EOutOfMemory Out of memory\"");
  }
}

TEST(RunLimits, MemoryAScriptFreesIsItsAgain) {
  TfsRunLimits limits;
  // 4194304 bytes hold a few of these texts but not the 100000000 characters of all passes
  // together, so the loop only finishes if freed memory is given back to the budget.
  limits.MaxMemoryBytes = 4 << 20;
  // 100 texts of 1 MB, one at a time.
  EXPECT_EQ(RunError(kPascal,
                     "var i: Integer; s: String;\n"
                     "begin for i := 1 to 100 do begin s := ''; SetLength(s, 1000000) end; end.",
                     limits),
            "");
  // Each new array is built while the variable still holds the previous one, so two of them must
  // fit within the limit for a moment.
  EXPECT_EQ(RunError(kPascal,
                     "var i: Integer; a: Variant;\n"
                     "begin for i := 1 to 100 do a := VarArrayCreate([0, 100000], 12); end.",
                     limits),
            "");
  // Kept, they pass the limit; uncaught, that ends the run.
  EXPECT_EQ(RunError(kPascal,
                     "var i: Integer; s, t: String;\n"
                     "begin SetLength(t, 1000000); for i := 1 to 100 do s := s + t; end.",
                     limits),
            "EOutOfMemory: Out of memory");
}

TEST(RunLimits, AnotherThreadInterruptsARun) {
  for (const LanguageCase& c : kEndlessLoops) {
    SCOPED_TRACE(std::string(c.language) + ": " + c.code);
    TfsScript session;
    // Declared after the session, so it is destroyed first, and its destructor waits for the
    // thread. Swapping the two would let Interrupt reach a session that is already gone.
    const test::OtherThread interrupter(InterruptSoon(session));
    // No limits are set, so the interrupt is the only thing that can end these loops.
    EXPECT_EQ(RunError(c.language, c.code, {}, &session), "Script stopped by the host");
  }
}

TEST(RunLimits, AnInterruptBeforeARunStopsItsFirstStep) {
  TfsScript session;
  // No run is active yet. The request is remembered and the compile that follows does not use it
  // up.
  session.Interrupt();
  EXPECT_EQ(RunError(kPascal, "var x: Integer; begin x := 1 end.", {}, &session),
            "Script stopped by the host");
  // The stop came before the first assignment took effect, so x has its initial value.
  EXPECT_EQ(ResultValueText(session.GetVariable("x")), "0");
  // Spent by that stop.
  EXPECT_EQ(RunError(kPascal, "var x: Integer; begin x := 1 end.", {}, &session), "");
}

TEST(RunLimits, StopMessagesWriteTheLimitAsSet) {
  // The number is written in its shortest form, so 1 gets no decimal point and 2.25 keeps both
  // decimals.
  EXPECT_EQ(TimeLimitMessage(1), "Script stopped: time limit of 1 s reached");
  EXPECT_EQ(TimeLimitMessage(0.5), "Script stopped: time limit of 0.5 s reached");
  EXPECT_EQ(TimeLimitMessage(2.25), "Script stopped: time limit of 2.25 s reached");
  EXPECT_EQ(StepLimitMessage(100000), "Script stopped: step limit of 100000 steps reached");
}

TEST(RunLimits, SettingTextsTakeOnlyPositiveNumbers) {
  // Memory is given in units of 1 << 20 bytes and may be a fraction: 2.5 gives 2621440, which is 5
  // << 19, and 0.001 gives 1048.576, rounded to 1049. Steps take whole numbers in plain digits
  // only, so 2.5 and 1e3 are refused there. Values too large, such as 1e300, are refused by all
  // three.
  struct Case {
    const char* text;
    double seconds;  // 0: refused
    int64_t steps;   // 0: refused
    int64_t bytes;   // 0: refused
  } const cases[] = {
      {"2", 2, 2, 2 << 20},
      {" 2.5 ", 2.5, 0, 5 << 19},
      {"0.001", 0.001, 0, 1049},
      {"1e3", 1000, 0, int64_t{1000} << 20},
      {"100000", 100000, 100000, int64_t{100000} << 20},
      {"0", 0, 0, 0},
      {"-1", 0, 0, 0},
      {"", 0, 0, 0},
      {"abc", 0, 0, 0},
      {"5s", 0, 0, 0},
      {"inf", 0, 0, 0},
      {"nan", 0, 0, 0},
      {"1e300", 0, 0, 0},
      {"99999999999999999999", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh limits for each text, so that a refused one can be seen to leave its field at 0.
    TfsRunLimits limits;
    EXPECT_EQ(SetTimeoutText(limits, c.text), c.seconds != 0);
    EXPECT_EQ(SetMaxStepsText(limits, c.text), c.steps != 0);
    EXPECT_EQ(SetMaxMemoryText(limits, c.text), c.bytes != 0);
    EXPECT_EQ(limits.TimeoutSeconds, c.seconds);
    EXPECT_EQ(limits.MaxSteps, c.steps);
    EXPECT_EQ(limits.MaxMemoryBytes, c.bytes);
  }
}

}  // namespace
}  // namespace qor::testing_scripts
