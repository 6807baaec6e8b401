// Very deep and very long inputs in each language, through the whole runner (parse, build,
// run). Each either runs and gives its value, or is refused with "Expression too complex";
// none may exhaust the stack or the time of a test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

// Reserves the whole length before appending, so a text of 100,000 repeats is built without
// regrowing. A count of zero gives an empty string. The count must not be negative, because the
// cast to size_t would ask for an enormous reserve.
std::string Repeat(std::string_view unit, int count) {
  std::string text;
  text.reserve(unit.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

// The expected results written as literals below depend on these sizes: "100000" follows from
// kDeep, "10000" from kIfs and "5000" from kIfs / 2. Change a size and its literals together.
constexpr int kDeep = 100000;
constexpr int kIfs = 10000;
const std::string kMegabyte(1000000, 'a');

// The shape is more than a label for failures: the megabyte test picks its cases by it. The
// pointers own nothing, so text behind x has to outlive the case.
struct DeepCase {
  const char* language;
  const char* shape;
  std::string code;
  const char* x;  // ResultValueText of x when the text compiles; null: not checked
};

// Returns the cases by value. A range-for over the call keeps the temporary vector alive for the
// whole loop, so references to its elements stay valid there.
std::vector<DeepCase> DeepCases() {
  const std::string parens = Repeat("(", kDeep) + "1" + Repeat(")", kDeep);
  // One leading 1 and kDeep - 1 further terms make kDeep terms, so the sum is 100000.
  const std::string terms = "1" + Repeat(" + 1", kDeep - 1);
  // The open parentheses have no value to expect, and the strings are compared in a test of their
  // own, so both leave x null. In the Pascal blocks the last begin is closed by the final "end.",
  // hence kDeep - 1 plain ends.
  return {
      {kPascal, "parentheses", "var x: Integer; begin x := " + parens + " end.", "1"},
      {kCpp, "parentheses", "int x; { x = " + parens + "; }", "1"},
      {kJs, "parentheses", "x = " + parens + ";", "1"},
      {kBasic, "parentheses", "x = " + parens + "\n", "1"},
      {kPascal, "open parentheses", "var x: Integer; begin x := " + Repeat("(", kDeep), nullptr},
      {kCpp, "open parentheses", "int x; { x = " + Repeat("(", kDeep), nullptr},
      {kJs, "open parentheses", "x = " + Repeat("(", kDeep), nullptr},
      {kBasic, "open parentheses", "x = " + Repeat("(", kDeep), nullptr},

      {kPascal, "blocks", "var x: Integer; " + Repeat("begin ", kDeep) + "x := 1" +
                              Repeat(" end", kDeep - 1) + " end.", "1"},
      {kCpp, "blocks", "int x; " + Repeat("{ ", kDeep) + "x = 1;" + Repeat(" }", kDeep), "1"},
      {kJs, "blocks", Repeat("{ ", kDeep) + "x = 1;" + Repeat(" }", kDeep), "1"},
      {kBasic, "blocks", "x = 1\n" + Repeat("While False\n", kDeep) + Repeat("Wend\n", kDeep),
       "1"},

      {kPascal, "string", "var x: String; begin x := '" + kMegabyte + "' end.", nullptr},
      {kCpp, "string", "string x; { x = \"" + kMegabyte + "\"; }", nullptr},
      {kJs, "string", "x = \"" + kMegabyte + "\";", nullptr},
      {kBasic, "string", "x = \"" + kMegabyte + "\"\n", nullptr},

      {kPascal, "terms", "var x: Integer; begin x := " + terms + " end.", "100000"},
      {kCpp, "terms", "int x; { x = " + terms + "; }", "100000"},
      {kJs, "terms", "x = " + terms + ";", "100000"},
      {kBasic, "terms", "x = " + terms + "\n", "100000"},

      {kPascal, "ifs", "var x: Integer; begin " + Repeat("if True then ", kIfs) + "x := 1 end.",
       "1"},
      {kCpp, "ifs", "int x; { " + Repeat("if (true) ", kIfs) + "x = 1; }", "1"},
      {kJs, "ifs", Repeat("if (true) ", kIfs) + "x = 1;", "1"},
      {kBasic, "ifs", Repeat("If True Then\n", kIfs) + "x = 1\n" + Repeat("End If\n", kIfs),
       "1"},
  };
}

// Accepts either ending for a case, but nothing between them: a compile that fails with another
// message, or a run with a wrong value, fails the test.
TEST(DeepInput, RunsOrIsRefusedAsTooComplex) {
  for (const DeepCase& c : DeepCases()) {
    SCOPED_TRACE(std::string(c.language) + " " + c.shape);
    TfsScript session;
    const TfsRunOutcome outcome = RunScript(session, c.language, c.code, "x");
    if (!outcome.Compiled) {
      EXPECT_EQ(outcome.ErrorMsg, "Expression too complex");
      // Lines count from 1, so this checks that the refusal comes with a position.
      EXPECT_GE(outcome.ErrorLine, 1);
      continue;
    }
    if (c.x != nullptr) {
      EXPECT_EQ(ResultValueText(outcome.Result), c.x);
    }
  }
}

// Stricter than the test above: a refusal counts as a failure here, since a long literal is no
// nesting.
TEST(DeepInput, AMegabyteStringLiteralKeepsItsText) {
  for (const DeepCase& c : DeepCases()) {
    // The string_view makes this a comparison of characters; two plain const char* would compare
    // addresses.
    if (std::string_view(c.shape) != "string") continue;
    SCOPED_TRACE(c.language);
    TfsScript session;
    const TfsRunOutcome outcome = RunScript(session, c.language, c.code, "x");
    ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both megabyte strings on a
    // mismatch.
    EXPECT_TRUE(outcome.Result.AsString() == kMegabyte);
  }
}

// Compiles and runs one case and checks x; a long result is shown cut short.
void ExpectCompilesAndRunsTo(const DeepCase& c) {
  SCOPED_TRACE(std::string(c.language) + " " + c.shape);
  TfsScript session;
  const TfsRunOutcome outcome = RunScript(session, c.language, c.code, "x");
  // ASSERT_TRUE returns from this helper only, so the caller's loop still goes on to its next
  // case.
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg << " at " << outcome.ErrorLine << ":"
                                << outcome.ErrorColumn;
  const std::string x = ResultValueText(outcome.Result);
  // Here c.x must not be null, unlike in DeepCases, because it is compared without a check.
  EXPECT_TRUE(x == c.x) << "x = " << x.substr(0, 80) << " (" << x.size() << " characters)";
}

// A flat chain of operators is no nesting: 100,000 terms compile and run in every language,
// sums, concatenations and runs of mixed levels alike.
TEST(DeepInput, ChainsOfAnyLengthCompileAndRun) {
  const std::string sum = "1" + Repeat(" + 1", kDeep - 1);
  // Shorter runs for the shapes beyond sums and concatenations: the sanitizer build is slow.
  const std::string mixed = "0" + Repeat(" + 2 * 3 - 5", kIfs / 2);
  // The C++ and JavaScript form of the concatenation, with double quotes; the Pascal and Basic
  // cases write their own with their own quotes or operator.
  const std::string quoted = "\"a\"" + Repeat(" + \"a\"", kDeep - 1);
  // The result every concatenation must give: ResultValueText puts a string in double quotes, so
  // kDeep letters stand between two quotes. The cases keep text.c_str(), so this string must live
  // unchanged until the loop is done.
  const std::string text = "\"" + std::string(kDeep, 'a') + "\"";
  // Fifty brackets around 10,000 terms: a long chain has to stay flat inside modest nesting too,
  // and gives 10000.
  const std::string bracketed = Repeat("(", 50) + "1" + Repeat(" + 1", kIfs - 1) + Repeat(")", 50);
  // In the mixed case each group " + 2 * 3 - 5" adds 6 - 5 = 1, so 5,000 groups after the leading
  // 0 give 5000. A wrong precedence or order of evaluation would change that number.
  const DeepCase cases[] = {
      {kPascal, "sum", "var x: Integer; begin x := " + sum + " end.", "100000"},
      {kCpp, "sum", "int x; { x = " + sum + "; }", "100000"},
      {kJs, "sum", "x = " + sum + ";", "100000"},
      {kBasic, "sum", "x = " + sum + "\n", "100000"},
      {kPascal, "concatenation",
       "var x: String; begin x := 'a'" + Repeat(" + 'a'", kDeep - 1) + " end.", text.c_str()},
      {kCpp, "concatenation", "string x; { x = " + quoted + "; }", text.c_str()},
      {kJs, "concatenation", "x = " + quoted + ";", text.c_str()},
      {kBasic, "concatenation", "x = \"a\"" + Repeat(" & \"a\"", kDeep - 1) + "\n",
       text.c_str()},
      {kJs, "mixed levels", "x = " + mixed + ";", "5000"},
      {kPascal, "inside brackets", "var x: Integer; begin x := " + bracketed + " end.",
       "10000"},
  };
  for (const DeepCase& c : cases) ExpectCompilesAndRunsTo(c);
}

// Nesting a little below the refusal still compiles and runs in every language.
TEST(DeepInput, ModerateNestingRuns) {
  const std::string parens = Repeat("(", 50) + "1" + Repeat(")", 50);
  // Fifty levels for the nested shapes, against the tens of thousands in DeepCases. The terms case
  // adds 99 ones to the first, which gives 100.
  const DeepCase moderate[] = {
      {kPascal, "parentheses", "var x: Integer; begin x := " + parens + " end.", "1"},
      {kCpp, "parentheses", "int x; { x = " + parens + "; }", "1"},
      {kJs, "parentheses", "x = " + parens + ";", "1"},
      {kBasic, "parentheses", "x = " + parens + "\n", "1"},
      {kPascal, "ifs", "var x: Integer; begin " + Repeat("if True then ", 50) + "x := 1 end.",
       "1"},
      {kCpp, "blocks", "int x; " + Repeat("{ ", 50) + "x = 1;" + Repeat(" }", 50), "1"},
      {kJs, "ifs", Repeat("if (true) ", 50) + "x = 1;", "1"},
      {kBasic, "ifs", Repeat("If True Then\n", 50) + "x = 1\n" + Repeat("End If\n", 50), "1"},
      {kPascal, "terms", "var x: Integer; begin x := 1" + Repeat(" + 1", 99) + " end.", "100"},
  };
  for (const DeepCase& c : moderate) ExpectCompilesAndRunsTo(c);
}

// A script that nests arrays in one another as deep as it likes: the session frees them at
// the end without recursion.
TEST(DeepInput, ArraysNestedByAScriptAreFreed) {
  TfsScript session;
  // Every round puts the previous value of a into a new one-element array and makes that array the
  // new a, so the loop leaves a chain 100,000 arrays deep.
  const TfsRunOutcome outcome = RunScript(
      session, kPascal,
      "var a, b: Variant; i: Integer;\n"
      "begin a := 0; for i := 1 to 100000 do begin b := VarArrayCreate([0, 0], 12); "
      "b[0] := a; a := b end end.",
      "i");
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
  // The loop variable keeps the last bound after the loop, which shows that all the rounds ran.
  EXPECT_EQ(ResultValueText(outcome.Result), "100000");
  // Frees the chain inside the test body, while the session still exists, instead of leaving it to
  // the destructor.
  session.Clear();
}

// Unit IL from the host is not bounded by the parser: a document nested deeper than any
// parse gives, or units that use one another without end, are refused, not recursed into.
TEST(DeepInput, HostILNestedTooDeeplyIsRefused) {
  const std::string header = "<?xml version=\"1.0\"?><program>";
  const std::string footer = "<types/></program>";
  // Repeating open and then close the same number of times nests one expr in another, each holding
  // its own pair of bracket operators, with the number in the innermost.
  const std::string open = "<expr pos=\"1:1\" pos1=\"1:2\"><op text=\"(\" pos=\"1:1\"/>";
  const std::string close = "<op text=\")\" pos=\"1:2\"/></expr>";
  // Leaves the assignstmt open: the case appends the value and the closing tag.
  const std::string assignTo = "<assignstmt pos=\"1:1\"><dsgn pos=\"1:1\"><node text=\"k\" "
                               "pos=\"1:2\"/></dsgn>";
  // Declares the target of the assignment inside the unit, so that the depth is what decides the
  // parentheses cases and not an undeclared k.
  const std::string declareK = "<var><ident text=\"k\" pos=\"1:1\"/></var>";
  // The false cases go to kDeep levels or recurse through uses; the true ones, with 500 lists and
  // 100 parentheses, guard against a limit set so low that it refuses ordinary units.
  struct HostCase {
    const char* shape;
    std::string il;
    bool builds;
  } cases[] = {
      {"statement lists",
       header + Repeat("<compoundstmt pos=\"1:1\">", kDeep) + Repeat("</compoundstmt>", kDeep) +
           footer,
       false},
      {"parentheses",
       header + declareK + assignTo + Repeat(open, kDeep) + "<number text=\"1\" pos=\"1:1\"/>" +
           Repeat(close, kDeep) + "</assignstmt>" + footer,
       false},
      {"a unit that uses itself", header + "<uses unit=\"u.pas\"/>" + footer, false},
      {"statement lists a parse could give",
       header + Repeat("<compoundstmt pos=\"1:1\">", 500) + Repeat("</compoundstmt>", 500) +
           footer,
       true},
      {"parentheses a parse could give",
       header + declareK + assignTo + Repeat(open, 100) + "<number text=\"7\" pos=\"1:1\"/>" +
           Repeat(close, 100) + "</assignstmt>" + footer,
       true},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.shape);
    TfsScript session;
    // The unit's own text is trivial, so what is refused below can only come from the IL.
    session.OnGetUnit = [](TfsScript*, const std::string&, std::string& text) {
      text = "begin end.";
    };
    // Answers with the same IL whatever unit is asked for, so the unit that uses itself gets its
    // own uses element back at each level. The reference to c is good for this iteration, which is
    // as long as the session lives.
    session.OnGetILUnit = [&c](TfsScript*, const std::string&, std::string& text) { text = c.il; };
    const TfsRunOutcome outcome = RunScript(session, kPascal, "uses 'u.pas'; begin end.", "");
    if (c.builds) {
      EXPECT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
    } else {
      EXPECT_EQ(outcome.ErrorMsg, "Expression too complex");
      // The main text is a single short line; the refusal has to be charged to the unit whose IL
      // is too deep.
      EXPECT_EQ(outcome.ErrorUnit, "u.pas");
    }
  }
}

}  // namespace
}  // namespace qor::testing_scripts
