// Programs long enough that their IL is freed while they are built: what is built late still
// reads the declarations, routines and type names it needs, and errors keep their messages
// and places.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

// Statements repeated to make a program long.
constexpr int kRepeats = 600;

std::string Repeated(const std::string& text) {
  std::string out;
  for (int i = 0; i < kRepeats; ++i) out += text;
  return out;
}

TfsRunOutcome Built(const char* language, const std::string& code) {
  TfsScript session;
  return RunScript(session, language, code, "");
}

// n counts down from the repeats to 0 through a routine declared after its callers; type
// names and routines are read by the last statements.
TEST(LargePrograms, LateStatementsReadWhatTheyNeed) {
  const std::string n = std::to_string(kRepeats);
  struct Case {
    const char* language;
    std::string code;
    Expected vars;
  } cases[] = {
      {kPascal,
       "var n, i: Integer; s: String; f: Extended;\n"
       "function Down(x: Integer): Integer; begin Result := Less(x) end;\n"
       "function Less(x: Integer): Integer; begin Result := x - 1 end;\n"
       "begin n := " + n + ";\n" +
           Repeated("if n > 0 then n := Down(n) else n := 100;\n"
                    "for i := 1 to 2 do begin s := s + 'x'; if i = 2 then s := '' end;\n") +
           "s := 'a' + 'b';\nf := 7 / 2\nend.",
       {{"n", "0"}, {"s", "\"ab\""}, {"f", "3.5"}}},
      {kCpp,
       "int n = " + n + ", i;\n"
       "int Down(int x) { return Less(x); }\n"
       "int Less(int x) { return x - 1; }\n"
       "{\n" +
           Repeated("if (n > 0) { n = Down(n); } else { n = 100; }\n"
                    "for (i = 0; i < 2; i++) { if (i == 1) { break; } }\n") +
           "float f = 7 / 2;\n}\n",
       {{"n", "0"}, {"f", "3.5"}}},
      {kJs,
       "var n = " + n + ", i, s = \"\";\n" +
           Repeated("if (n > 0) n = Down(n); else n = 100;\n"
                    "i = 0; while (i < 2) { i++; s = s + \"x\"; }\n") +
           "s = \"a\" + \"b\";\n"
           "function Down(x) { return x - 1; }\n",
       {{"n", "0"}, {"s", "\"ab\""}}},
      {kBasic,
       "dim n, i\nn = " + n + "\n" +
           Repeated("If n > 0 Then\nn = Down(n)\nElse\nn = 100\nEnd If\n"
                    "for i = 1 to 2\nn = n + 0\nnext\n") +
           "dim d as decimal\nd = 7 / 2\n"
           "function Down(x)\nReturn x - 1\nend function\n",
       {{"n", "0"}, {"d", "3.5"}}},
  };
  for (const Case& c : cases) ExpectRuns({c.language, c.code.c_str(), c.vars});
}

// An error after many statements has the message and column of the same error in a short
// program, on its own line.
TEST(LargePrograms, ErrorsLateInALongProgram) {
  struct Case {
    const char* language;
    const char* head;
    const char* filler;  // one line, repeated
    const char* failing;
    const char* tail;
  } cases[] = {
      {kPascal, "var n: Integer;\nbegin\n", "n := (n + 1) * 2 - n;\n", "n := missing + 1;\n", "end."},
      {kPascal, "var n: Integer;\nbegin\n", "n := (n + 1) * 2 - n;\n", "n := 'text';\n", "end."},
      {kCpp, "int n;\n{\n", "n = (n + 1) * 2 - n;\n", "n = missing(1);\n", "}\n"},
      {kJs, "var n = 0;\n", "n = (n + 1) * 2 - n;\n", "n = missing(1);\n", ""},
      {kBasic, "dim n\n", "n = (n + 1) * 2 - n\n", "n = missing(1)\n", ""},
  };
  for (const Case& c : cases) {
    const std::string head = c.head;
    const TfsRunOutcome once = Built(c.language, head + c.filler + c.failing + c.tail);
    const TfsRunOutcome often = Built(c.language, head + Repeated(c.filler) + c.failing + c.tail);
    ASSERT_FALSE(once.Compiled) << c.language << " " << c.failing;
    EXPECT_FALSE(often.Compiled) << c.language << " " << c.failing;
    EXPECT_EQ(often.ErrorMsg, once.ErrorMsg) << c.language << " " << c.failing;
    EXPECT_EQ(often.ErrorLine, once.ErrorLine + kRepeats - 1) << c.language << " " << c.failing;
    EXPECT_EQ(often.ErrorColumn, once.ErrorColumn) << c.language << " " << c.failing;
  }
}

}  // namespace
}  // namespace qor::testing_scripts
