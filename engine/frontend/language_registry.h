#pragma once
// The language registry: the grammar text of each language by name. The built-in languages
// are entered on its first use. Every operation holds the registry's lock.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Adds a language, or replaces the grammar text of one registered under that name (no case).
void RegisterLanguage(const std::string& name, const std::string& grammarText);
// The same for a text that lasts as long as the program (one compiled in): it is copied
// only when its language is first asked for.
void RegisterLanguageText(const std::string& name, std::string_view lastingText);
// The grammar text of a registered language (no case); raises "Language '%s' not found".
std::string LanguageGrammar(std::string_view name);
// The same text, shared rather than copied.
std::shared_ptr<const std::string> SharedLanguageGrammar(std::string_view name);
// Registered language names, in registration order.
std::vector<std::string> RegisteredLanguages();

}  // namespace qor
