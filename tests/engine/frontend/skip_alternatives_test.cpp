// Passing over alternatives that cannot begin at the next character must not change any
// result: the golden sources and many damaged variants of them parse to the same IL document
// and the same error with and without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "tests/engine/frontend/golden_cases.h"

namespace qor {
namespace {

struct Outcome {
  bool parsed = false;
  std::string il, message, pos, thrown;
};

Outcome ParseWith(const std::string& language, const std::string& text, bool skip) {
  TfsScript session;
  session.OnGetUnit = [](TfsScript*, const std::string&, std::string& unit) {
    unit = "begin end.";
  };
  TfsILParser parser(&session);
  parser.SkipImpossibleAlternatives = skip;
  Outcome o;
  try {
    parser.LoadLanguage(language);
    o.parsed = parser.ParseToIL(text);
    if (o.parsed) o.il = parser.ILDocument.SaveToText();
  } catch (const Exception& e) {
    o.thrown = e.Message();
  }
  o.message = session.ErrorMsg;
  o.pos = session.ErrorPos;
  return o;
}

// The same outcome with and without passing over alternatives; texts that reach the step or
// nesting budget may reach it at another point and are left out.
void ExpectSameOutcome(const std::string& language, const std::string& name, const std::string& text) {
  const Outcome skipping = ParseWith(language, text, true);
  const Outcome plain = ParseWith(language, text, false);
  if (skipping.message == SExpressionTooComplex || plain.message == SExpressionTooComplex) return;
  SCOPED_TRACE(name + ": " + text);
  EXPECT_EQ(skipping.parsed, plain.parsed);
  EXPECT_EQ(skipping.il, plain.il);
  EXPECT_EQ(skipping.message, plain.message);
  EXPECT_EQ(skipping.pos, plain.pos);
  EXPECT_EQ(skipping.thrown, plain.thrown);
}

// A small deterministic generator, so that failures can be reproduced.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  size_t Below(size_t n) { return n ? Next() % n : 0; }
};

const char* const kPieces[] = {";", ".", ",", "(", ")", "[", "]", "{", "}", "<", ">", "=", ":",
                               "+", "-", "*", "/", "'", "\"", "#", "\r\n", " ", "..", ":=",
                               "begin ", "end ", "if ", "then ", "else ", "x", "1", "0x1F",
                               "End If", "Next", "var ", "function ", "&", "!", "_"};

// Pieces around alternatives that begin with idents or with a symbol that another must
// follow at once: declarations, assignments, increments, shifts and comparisons.
const char* const kLeadPieces[] = {"int ", "string ", "i", "n", "x ", " ", ",", ";", "(", ")", "{",
                                   "}", "<", "<<", "<=", ">", ">>", ">=", "+", "++", "+=", "-",
                                   "--", "=", "==", "!=", "*=", ":=", "\r\n", "return ", "for ",
                                   "Dim ", "shl ", "\""};

template <size_t N>
std::string Damage(const std::string& text, Random& random, const char* const (&pieces)[N]) {
  std::string result = text;
  const int edits = 1 + static_cast<int>(random.Below(3));
  for (int i = 0; i < edits; ++i) {
    const size_t at = random.Below(result.size() + 1);
    switch (random.Below(3)) {
      case 0:
        if (!result.empty()) result.erase(std::min(at, result.size() - 1), 1 + random.Below(4));
        break;
      case 1:
        result.insert(at, pieces[random.Below(N)]);
        break;
      default:
        result = result.substr(0, at);  // cut short
        break;
    }
  }
  return result;
}

TEST(SkipAlternatives, ResultsAreTheSameWithAndWithout) {
  RegisterBuiltinLanguages();
  const std::vector<test::GoldenCase> cases =
      test::LoadGoldenCases(std::string(QOR_TEST_DATA) + "/golden");
  ASSERT_FALSE(cases.empty());
  Random random{12345};
  for (const test::GoldenCase& c : cases) {
    std::vector<std::string> texts{c.source};
    for (int i = 0; i < 40; ++i) texts.push_back(Damage(c.source, random, kPieces));
    for (const std::string& text : texts) ExpectSameOutcome(c.language, c.name, text);
  }
}

struct LeadCase {
  const char* language;
  const char* text;
};

const LeadCase kLeadCases[] = {
    {"C++Script",
     "int i, n;\r\nstring s;\r\nint twice(int x) {\r\n  return x * 2;\r\n}\r\n{\r\n  n = 0;\r\n"
     "  for (i = 1; i <= 10; i++) n += twice(i);\r\n  n = n << 1 >> 1;\r\n  s = \"done\";\r\n}"},
    {"JScript",
     "function twice(x) {\r\n  return x * 2;\r\n}\r\nn = 0;\r\nfor (i = 1; i <= 10; i++)\r\n"
     "  n += twice(i);\r\nn = n << 1;\r\ns = \"done\";"},
    {"PascalScript",
     "var i, n: Integer;\r\nbegin\r\n  n := 0;\r\n  for i := 1 to 10 do\r\n"
     "    if i <= 5 then n := n + i shl 1;\r\nend."},
    {"BasicScript", "Dim i, n\r\nn = 0\r\nFor i = 1 To 10\r\nIf i <= 5 Then n = n + i\r\nNext\r\n"},
};

TEST(SkipAlternatives, LeadingIdentsAndSymbolPairsAsWithout) {
  RegisterBuiltinLanguages();
  Random random{4711};
  for (const LeadCase& c : kLeadCases) {
    const std::string source = c.text;
    std::vector<std::string> texts{source};
    for (int i = 0; i < 300; ++i) texts.push_back(Damage(source, random, kLeadPieces));
    for (const std::string& text : texts) ExpectSameOutcome(c.language, c.language, text);
  }
}

}  // namespace
}  // namespace qor
