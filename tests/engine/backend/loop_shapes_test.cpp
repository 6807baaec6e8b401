// Loops, increments and returns in the shapes that run on shortcuts: the counted C-style
// loop, comparisons read without a Boolean value, ++ / -- statements and a return that ends
// its routine. Each gives what the general form of the same code gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

struct LoopCase {
  const char* shape;
  std::string loop;  // a C-style loop over i, with "STEP" for its step
  const char* n;     // ResultValueText of n afterwards
  const char* i;     // and of i
};

// An Integer counter stepped past its range holds an Int64, which i itself cannot give back
// as an Integer; its distance from the Integer limit shows it.
constexpr const char* kPastLimit = "over = i - 2147483647;";

// The counted step (i++ or i--) and the same step written as an assignment, which runs the
// loop in its general form.
const LoopCase kLoopCases[] = {
    {"body moves the counter", "for (i = 1; i <= 10; STEP) { n++; if (i == 3) i = 7; }", "6", "11"},
    {"body lowers the bound", "b = 5; for (i = 1; i <= b; STEP) { n++; if (i == 2) b = 3; }", "3",
     "4"},
    {"counter leaves Integer", "for (i = 2147483646; i <= 2147483647; STEP) n++; i = over;", "2",
     "1"},
    {"floating-point counter", "for (i = 0.5; i < 3; STEP) n++;", "3", "3.5"},
    {"break and continue",
     "for (i = 0; i < 10; STEP) { if (i == 2) continue; if (i == 5) break; n = n + i; }", "8", "5"},
    {"never entered", "for (i = 5; i < 5; STEP) n++;", "0", "5"},
    {"bound is unassigned", "for (i = 0; i < nothing; STEP) n++;", "0", "0"},
    {"bound is a text", "for (i = 0; i < \"3\"; STEP) n++;", "3", "3"},
    {"comparison on the right", "for (i = 0; 3 > i; STEP) n++;", "3", "3"},
};

std::string WithStep(const std::string& loop, const std::string& step) {
  std::string text = loop;
  text.replace(text.find("STEP"), 4, step);
  return text;
}

TEST(LoopShapes, CountedLoopsGiveWhatTheGeneralLoopGives) {
  for (const LoopCase& c : kLoopCases) {
    for (const char* step : {"i++", "i += 1"}) {
      SCOPED_TRACE(std::string(c.shape) + " with " + step);
      std::string code = "n = 0; " + WithStep(c.loop, step);
      const size_t over = code.find("i = over;");
      if (over != std::string::npos) code.replace(over, 0, kPastLimit);
      ExpectRuns({kJs, code.c_str(), {{"n", c.n}, {"i", c.i}}});
    }
  }
}

TEST(LoopShapes, DownwardCountsAndTypedCounters) {
  const ScriptCase cases[] = {
      {kCpp,
       "int i, n; { n = 0; for (i = 3; i > 0; i--) n = n * 10 + i; }",
       {{"n", "321"}, {"i", "0"}}},
      {kCpp, "int i, n; { n = 0; for (i = 3; i >= 0; i--) n++; }", {{"n", "4"}, {"i", "-1"}}},
      {kCpp,
       "int i, n, d; { n = 0; for (i = -2147483647; i >= -2147483648; i--) n++; "
       "d = i + 2147483648; }",
       {{"n", "2"}, {"d", "-1"}}},
      {kJs,
       "a = 0; b = 0; for (i = 0; i < 3; i++) for (j = i; j < 3; j++) { a++; b = b + j; }",
       {{"a", "6"}, {"b", "8"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

TEST(LoopShapes, ComparisonsInConditionsKeepTheirMeaning) {
  const ScriptCase cases[] = {
      {kJs, "s = \"\"; while (s < \"ccc\") s = s + \"c\";", {{"s", "\"ccc\""}}},
      {kJs, "x = 0; while (x < 2.5) x = x + 1;", {{"x", "3"}}},
      {kJs, "i = 0; while (i % 3 != 2) i++;", {{"i", "2"}}},
      {kJs, "i = 10; n = 0; do { n++; i--; } while (i >= 7);", {{"n", "4"}}},
      {kJs, "k = 0; if (k == 0) r = 1; else r = 2;", {{"r", "1"}}},
      {kJs, "k = \"0\"; if (k != 0) r = 1; else r = 2;", {{"r", "2"}}},
      {kPascal,
       "var j, n: Integer; begin j := 0; n := 0; while j <= 20 do begin j := j + 7; "
       "n := n + 1 end end.",
       {{"n", "3"}, {"j", "21"}}},
      {kBasic, "j = 1\nWhile j < 100\nj = j * 3\nWend\n", {{"j", "243"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

TEST(LoopShapes, IncrementsOfEveryKindOfTarget) {
  const ScriptCase cases[] = {
      {kCpp,
       "int a[3]; int n; { a[1] = 5; a[1]++; a[1]++; a[2]--; n = a[1] + a[2]; }",
       {{"n", "6"}}},
      {kJs,
       "x = 2147483647; x++; y = -2147483648; y--; dx = x - 2147483647; "
       "dy = y + 2147483648;",
       {{"dx", "1"}, {"dy", "-1"}}},
      {kJs, "x = 1.5; x++; s = \"4\"; s++;", {{"x", "2.5"}, {"s", "5.0"}}},
      {kCpp, "int n; void bump() { n++; } { n = 0; bump(); bump(); }", {{"n", "2"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

TEST(LoopShapes, ReturnsThatEndTheirRoutine) {
  const ScriptCase cases[] = {
      {kCpp,
       "int r; int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
       "{ r = fib(15); }",
       {{"r", "610"}}},
      {kCpp,
       "int a, b, c; int sign(int x) { if (x < 0) return -1; else if (x == 0) return 0; "
       "else return 1; }\n{ a = sign(-5); b = sign(0); c = sign(9); }",
       {{"a", "-1"}, {"b", "0"}, {"c", "1"}}},
      // A return inside a loop that ends the routine still leaves the loop.
      {kJs, "function f() { while (true) return 5; }\nr = f();", {{"r", "5"}}},
      {kJs,
       "function g() { for (k = 0; k < 9; k++) { if (k == 2) return k; } }\nr = g();",
       {{"r", "2"}}},
      {kJs,
       "function h(x) { if (x > 0) { y = 1; return x; } y = 2; }\na = h(4); b = h(-1);",
       {{"a", "4"}, {"y", "2"}}},
      {kBasic,
       "Function Twice(n)\nIf n > 10 Then\nReturn 0\nEnd If\nReturn n * 2\nEnd Function\n"
       "a = Twice(4)\nb = Twice(40)\n",
       {{"a", "8"}, {"b", "0"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

// The host hears of the same statements, in the same order, whatever shortcut runs them.
TEST(LoopShapes, RunLineNoticesAreThoseOfTheGeneralForm) {
  struct NoticeCase {
    const char* language;
    const char* code;
    std::vector<std::string> positions;
  } cases[] = {
      {kJs,
       "n = 0; for (i = 1; i <= 2; i++) n++;",
       {"1:1", "1:8", "1:13", "1:33", "1:28", "1:33", "1:28"}},
      {kJs, "function f(a) { return a + 1; }\nx = f(1);", {"2:1", "1:17", "1:17"}},
      {kCpp,
       "int x; int f(int a) { if (a > 0) return 1; return 2; }\n{ x = f(0); }",
       {"2:3", "1:23", "1:44", "1:44"}},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.code);
    TfsScript session;
    std::vector<std::string> positions;
    session.OnRunLine = [&positions](TfsScript*, const std::string&, const std::string& pos) {
      positions.push_back(pos);
    };
    const TfsRunOutcome outcome = RunScript(session, c.language, c.code, "");
    session.OnRunLine = nullptr;
    ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
    EXPECT_EQ(positions, c.positions);
  }
}

}  // namespace
}  // namespace qor::testing_scripts

namespace qor::testing_scripts {
namespace {

// An error raised on a shortcut carries the position of the statement that raised it.
TEST(LoopShapes, ErrorsOnTheShortcutsCarryTheirStatement) {
  struct ErrorCase {
    const char* code;
    const char* pos;
  } cases[] = {
      {"s = \"a\";\nfor (i = 0; i < 3; i++)\n  x = s * 2;", "3:3"},
      {"for (i = \"a\"; i < \"z\"; i++)\n  n = 1;", "1:24"},
      {"function f(a) {\n  return a * \"q\";\n}\nx = f(1);", "2:3"},
      {"i = 0;\nwhile (i < 3)\n  i = i + \"q\";", "3:3"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.code);
    TfsScript session;
    try {
      RunScript(session, kJs, c.code, "");
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(std::to_string(e.Position().Line) + ":" + std::to_string(e.Position().Column),
                c.pos);
    }
  }
}

}  // namespace
}  // namespace qor::testing_scripts
