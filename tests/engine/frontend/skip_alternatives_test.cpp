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

std::string Damage(const std::string& text, Random& random) {
  std::string result = text;
  const int edits = 1 + static_cast<int>(random.Below(3));
  for (int i = 0; i < edits; ++i) {
    const size_t at = random.Below(result.size() + 1);
    switch (random.Below(3)) {
      case 0:
        if (!result.empty()) result.erase(std::min(at, result.size() - 1), 1 + random.Below(4));
        break;
      case 1:
        result.insert(at, kPieces[random.Below(std::size(kPieces))]);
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
    for (int i = 0; i < 40; ++i) texts.push_back(Damage(c.source, random));
    for (const std::string& text : texts) {
      const Outcome skipping = ParseWith(c.language, text, true);
      const Outcome plain = ParseWith(c.language, text, false);
      if (skipping.message == SExpressionTooComplex || plain.message == SExpressionTooComplex) {
        continue;
      }
      SCOPED_TRACE(c.name + ": " + text);
      EXPECT_EQ(skipping.parsed, plain.parsed);
      EXPECT_EQ(skipping.il, plain.il);
      EXPECT_EQ(skipping.message, plain.message);
      EXPECT_EQ(skipping.pos, plain.pos);
      EXPECT_EQ(skipping.thrown, plain.thrown);
    }
  }
}

}  // namespace
}  // namespace qor
