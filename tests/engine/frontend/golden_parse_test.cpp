// Parses every golden case with its language and compares the IL document or the error
// exactly (see golden/README.md). Each case is a test of its own, named after its file.
//
// After an intended grammar change, QOR_UPDATE_GOLDEN=1 (make golden) rewrites the
// expectation files from what the parser now gives; review the difference before committing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "tests/engine/frontend/golden_cases.h"

namespace qor {
namespace {

const std::vector<test::GoldenCase>& Cases() {
  static const std::vector<test::GoldenCase> kCases =
      test::LoadGoldenCases(std::string(QOR_TEST_DATA) + "/golden");
  return kCases;
}

bool UpdatingGolden() {
  const char* update = std::getenv("QOR_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// Writes the expectation the parser gave: NAME.il for a document, NAME.err for an error;
// the file of the other kind is removed.
void RewriteExpectation(const test::GoldenCase& c, bool parsed, const std::string& result) {
  std::filesystem::path il = c.sourceFile, err = c.sourceFile;
  il.replace_extension(".il");
  err.replace_extension(".err");
  std::error_code ignored;
  std::filesystem::remove(parsed ? err : il, ignored);
  std::ofstream out(parsed ? il : err, std::ios::binary);
  out << (parsed ? test::IndentXML(result) : result.empty() ? "" : result + "\n");
}

class GoldenParse : public ::testing::TestWithParam<size_t> {};

TEST_P(GoldenParse, GivesItsExpectedILOrError) {
  const test::GoldenCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  ASSERT_FALSE(c.language.empty()) << "broken fixture";
  RegisterBuiltinLanguages();
  TfsScript session;
  // Units of a case are read from the folder of its language.
  session.OnGetUnit = [&](TfsScript*, const std::string& unit, std::string& text) {
    text = test::ReadWholeFile(c.sourceFile.parent_path() / unit);
  };
  TfsILParser parser(&session);
  parser.LoadLanguage(c.language);
  const bool parsed = parser.ParseToIL(c.source);
  const std::string result = parsed ? parser.ILDocument.SaveToText()
                                    : test::FormatParseError(session.ErrorPos, session.ErrorMsg);
  if (UpdatingGolden() &&
      (parsed != c.parses || result != (parsed ? c.expectedIL : c.expectedError))) {
    RewriteExpectation(c, parsed, result);
    std::printf("rewrote the expectation of %s\n", c.name.c_str());
    return;
  }
  if (c.parses) {
    EXPECT_TRUE(parsed) << test::FormatParseError(session.ErrorPos, session.ErrorMsg);
    EXPECT_EQ(result, c.expectedIL);
    EXPECT_EQ(session.ErrorMsg, "");
    EXPECT_EQ(session.ErrorPos, "");
  } else {
    EXPECT_FALSE(parsed);
    EXPECT_EQ(result, c.expectedError);
  }
}

// Test names from the case names: "pascalscript/if_else" -> pascalscript_if_else.
std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name = Cases()[info.param].name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenParse, ::testing::Range<size_t>(0, Cases().size()), CaseName);

TEST(GoldenParse, ThereAreCases) {
  EXPECT_FALSE(Cases().empty());
}

}  // namespace
}  // namespace qor
