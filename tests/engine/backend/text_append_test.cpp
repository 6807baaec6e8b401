// "s := s + t" on texts appends to the variable's own text in place; what the script sees is
// the addition of the value read first and the source read after it.
#include <gtest/gtest.h>

#include "tests/engine/backend/script_cases.h"

namespace qor {
namespace {

using namespace testing_scripts;

TEST(TextAppend, ReadsTheTargetFirstAndLeavesSharedTextsAlone) {
  const ScriptCase cases[] = {
      // A copy taken before keeps its text; the variable grows.
      {kPascal, "var s, t: String; begin s := 'ab'; t := s; s := s + 'c'; s := s + 'd' end.",
       {{"s", "\"abcd\""}, {"t", "\"ab\""}}},
      {kPascal, "var s, t: Variant; begin s := 'ab'; t := s; s := s + 'c'; s := s + 'd' end.",
       {{"s", "\"abcd\""}, {"t", "\"ab\""}}},
      // The source is the target itself.
      {kPascal, "var s: String; begin s := 'ab'; s := s + s end.", {{"s", "\"abab\""}}},
      {kJs, "s = \"ab\"; s += s; t = s; t += \"!\";", {{"s", "\"abab\""}, {"t", "\"abab!\""}}},
      // The source changes the target: the sum is of the value read before it.
      {kPascal,
       "var s: String; function F: String; begin s := 'zz'; Result := 'b' end;\n"
       "begin s := 'a'; s := s + F end.",
       {{"s", "\"ab\""}}},
      {kPascal,
       "var s: Variant; function F: String; begin s := 'zz'; Result := 'b' end;\n"
       "begin s := 'a'; s := s + F end.",
       {{"s", "\"ab\""}}},
      // An empty text on either side, and a number after a text.
      {kCpp, "string s; { s = \"\"; s += \"x\"; s += \"\"; }", {{"s", "\"x\""}}},
      {kJs, "s = \"1\"; s += 2; n = 1; n += 2;", {{"s", "3.0"}, {"n", "3"}}},
      {kBasic, "Dim s As String = \"a\"\nFor i = 1 To 3\ns += \"b\"\nNext\n", {{"s", "\"abbb\""}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

// s = s & t joins the texts of both (a number after a text becomes its text); before a
// number it is the Variant addition.
TEST(TextAppend, JoiningAVariableWithATailKeepsTheJoinRules) {
  const ScriptCase cases[] = {
      {kBasic, "Dim s As String = \"a\"\nFor i = 1 To 3\ns = s & i\nNext\nt = s\ns = s & \"!\"\n",
       {{"s", "\"a123!\""}, {"t", "\"a123\""}}},
      {kBasic, "s = \"ab\"\ns = s & s\nn = 1\nn = n & 2\n", {{"s", "\"abab\""}, {"n", "3"}}},
      {kBasic,
       "Function F()\ns = \"zz\"\nReturn \"b\"\nEnd Function\ns = \"a\"\ns = s & F()\n",
       {{"s", "\"ab\""}}},
      {kBasic, "Dim s As String = \"\"\ns = s & \"\"\ns = s & \"x\"\n", {{"s", "\"x\""}}},
      // A compound assignment adds the whole join.
      {kBasic, "s = \"a\"\ns += s & \"b\"\n", {{"s", "\"aab\""}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

}  // namespace
}  // namespace qor
