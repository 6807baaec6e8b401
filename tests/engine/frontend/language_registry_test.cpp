#include "engine/frontend/language_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/exceptions.h"

namespace qor {
namespace {

TEST(LanguageRegistry, BuiltinLanguagesAreThereFromTheFirstUse) {
  const std::vector<std::string> names = RegisteredLanguages();
  for (const char* name : {"PascalScript", "C++Script", "JScript", "BasicScript"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_FALSE(LanguageGrammar("pascalscript").empty());
}

TEST(LanguageRegistry, RegisteringTwiceReplacesTheTextInPlace) {
  const size_t before = RegisteredLanguages().size();
  RegisterLanguage("TestLang", "<first/>");
  RegisterLanguage("TESTLANG", "<second/>");
  const std::vector<std::string> names = RegisteredLanguages();
  EXPECT_EQ(names.size(), before + 1);
  EXPECT_EQ(names.back(), "TestLang");
  EXPECT_EQ(LanguageGrammar("testlang"), "<second/>");
}

TEST(LanguageRegistry, UnknownLanguageRaisesWithItsName) {
  try {
    LanguageGrammar("Cobol");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Language 'Cobol' not found");
    EXPECT_STREQ(e.ClassName(), "Exception");
  }
}

}  // namespace
}  // namespace qor
