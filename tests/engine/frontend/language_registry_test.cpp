/*
 * Exercises the registry of script languages and their grammar texts through its free functions. A
 * name is found without regard to case, registering a known name swaps its text, and an unknown
 * name raises. The registry is shared state that these tests add to without removing anything, so
 * counts are compared with one taken at the start of the test.
 */
#include "engine/frontend/language_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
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
  // The first spelling stays: TESTLANG finds the existing entry and changes just its text.
  EXPECT_EQ(names.back(), "TestLang");
  EXPECT_EQ(LanguageGrammar("testlang"), "<second/>");
}

// A lasting text and a copied one replace each other under one name; the same lasting text
// registered again keeps the copy already handed out.
TEST(LanguageRegistry, LastingAndCopiedTextsReplaceEachOther) {
  static constexpr std::string_view kFirst = "<lasting-first/>";
  static constexpr std::string_view kSecond = "<lasting-second/>";
  const size_t before = RegisteredLanguages().size();
  struct Step {
    bool lasting;
    std::string_view text;
    const char* expected;
  };
  // Neighbouring steps differ in text, so a registration without effect would show. They go from
  // lasting to copied and back, then between lasting texts, with an empty one among them.
  const Step kSteps[] = {
      {true, kFirst, "<lasting-first/>"},   {false, "<copied/>", "<copied/>"},
      {true, kSecond, "<lasting-second/>"}, {true, kFirst, "<lasting-first/>"},
      {true, "", ""},                       {true, kSecond, "<lasting-second/>"},
  };
  for (const Step& step : kSteps) {
    if (step.lasting)
      RegisterLanguageText("LastingLang", step.text);
    else
      RegisterLanguage("LastingLang", std::string(step.text));
    EXPECT_EQ(LanguageGrammar("lastinglang"), step.expected) << step.expected;
  }
  EXPECT_EQ(RegisteredLanguages().size(), before + 1);
  const std::shared_ptr<const std::string> handed = SharedLanguageGrammar("LastingLang");
  RegisterLanguageText("LASTINGLANG", kSecond);
  // Compares the pointers, not the characters: kSecond was already registered by the last step, so
  // the same string object must come back.
  EXPECT_EQ(SharedLanguageGrammar("LastingLang"), handed);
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
