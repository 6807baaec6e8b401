/*
 * Pairs each built-in language name with the embedded grammar that has the same file stem, then
 * hands the grammar text to the language registry under that name.
 */
#include "engine/frontend/builtin_languages.h"

#include <string>
#include <string_view>

#include "engine/frontend/grammar_texts.h"
#include "engine/frontend/language_registry.h"

namespace qor {

namespace {

struct BuiltinLanguage {
  std::string_view file;  // grammar file stem
  std::string_view name;  // registered language name
};

constexpr BuiltinLanguage kBuiltinLanguages[] = {
    {"pascalscript", "PascalScript"},
    {"cppscript", "C++Script"},
    {"jscript", "JScript"},
    {"basicscript", "BasicScript"},
};

// The stem is compared exactly, case included; null means no embedded grammar carries it.
const EmbeddedGrammar* FindEmbeddedGrammar(std::string_view file) {
  for (int i = 0; i < kEmbeddedGrammarCount; ++i) {
    if (kEmbeddedGrammars[i].file == file) return &kEmbeddedGrammars[i];
  }
  return nullptr;
}

}  // namespace

void RegisterBuiltinLanguages() {
  for (const BuiltinLanguage& language : kBuiltinLanguages) {
    const EmbeddedGrammar* grammar = FindEmbeddedGrammar(language.file);
    // A language without an embedded grammar is skipped, and the ones after it still register.
    if (grammar == nullptr) continue;
    RegisterLanguageText(std::string(language.name), grammar->text);
  }
}

}  // namespace qor
