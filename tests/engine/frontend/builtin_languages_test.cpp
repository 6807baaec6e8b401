// The languages compiled into the library are in the registry from its first use.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/grammar_texts.h"
#include "engine/frontend/language_registry.h"
#include "engine/runtime/script_tools.h"

namespace qor {
namespace {

// Matches the file name exactly, case included. The result is a view and owns no text; an unknown
// name gives an empty view.
std::string_view EmbeddedText(std::string_view file) {
  for (int i = 0; i < kEmbeddedGrammarCount; ++i) {
    if (kEmbeddedGrammars[i].file == file) return kEmbeddedGrammars[i].text;
  }
  return {};
}

// The last two rows show that language names are found whatever their case.
TEST(BuiltinLanguages, EachNameGivesItsGrammarFile) {
  const struct {
    const char* name;
    const char* file;
  } kLanguages[] = {
      {"PascalScript", "pascalscript"},
      {"C++Script", "cppscript"},
      {"JScript", "jscript"},
      {"BasicScript", "basicscript"},
      {"pascalscript", "pascalscript"},
      {"BASICSCRIPT", "basicscript"},
  };
  for (const auto& language : kLanguages) {
    // Stops the test early, because an empty text on both sides would make the comparison below
    // pass without proving anything.
    ASSERT_FALSE(EmbeddedText(language.file).empty()) << language.file;
    EXPECT_EQ(LanguageGrammar(language.name), EmbeddedText(language.file)) << language.name;
  }
}

TEST(BuiltinLanguages, RegisteringAgainKeepsOneEntryPerLanguage) {
  RegisterBuiltinLanguages();
  RegisterBuiltinLanguages();
  int pascal = 0, cpp = 0, js = 0, basic = 0;
  for (const std::string& name : RegisteredLanguages()) {
    // Each comparison adds 0 or 1, so a second entry for a language would show as 2 and a missing
    // one as 0.
    pascal += name == "PascalScript";
    cpp += name == "C++Script";
    js += name == "JScript";
    basic += name == "BasicScript";
  }
  EXPECT_EQ(pascal, 1);
  EXPECT_EQ(cpp, 1);
  EXPECT_EQ(js, 1);
  EXPECT_EQ(basic, 1);
  // Registering again must also leave the grammar itself unchanged.
  EXPECT_EQ(LanguageGrammar("JScript"), EmbeddedText("jscript"));
}

}  // namespace
}  // namespace qor
