// Parses every golden case with its language and compares the IL document or the error
// exactly (see golden/README.md).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"
#include "tests/engine/frontend/golden_cases.h"

namespace qor {
namespace {

TEST(GoldenParse, EveryCaseGivesItsExpectedILOrError) {
  RegisterBuiltinLanguages();
  const std::vector<test::GoldenCase> cases =
      test::LoadGoldenCases(std::string(QOR_TEST_DATA) + "/golden");
  ASSERT_FALSE(cases.empty());
  for (const test::GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.language.empty()) << "broken fixture";
    TfsScript session;
    // Units of a case are read from the folder of its language.
    session.OnGetUnit = [&](TfsScript*, const std::string& unit, std::string& text) {
      text = test::ReadWholeFile(std::string(QOR_TEST_DATA) + "/golden/" +
                                 c.name.substr(0, c.name.find('/')) + "/" + unit);
    };
    TfsILParser parser(&session);
    parser.LoadLanguage(c.language);
    const bool parsed = parser.ParseToIL(c.source);
    if (c.parses) {
      EXPECT_TRUE(parsed) << test::FormatParseError(session.ErrorPos, session.ErrorMsg);
      EXPECT_EQ(parser.ILDocument.SaveToText(), c.expectedIL);
      EXPECT_EQ(session.ErrorMsg, "");
      EXPECT_EQ(session.ErrorPos, "");
    } else {
      EXPECT_FALSE(parsed);
      EXPECT_EQ(test::FormatParseError(session.ErrorPos, session.ErrorMsg), c.expectedError);
    }
  }
}

}  // namespace
}  // namespace qor
