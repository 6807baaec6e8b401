#include "engine/frontend/language_registry.h"

#include <utility>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/compile_messages.h"
#include "platform/exceptions.h"
#include "platform/text_compare.h"
#include "platform/thread_lock.h"

namespace qor {

namespace {

struct LanguageEntry {
  std::string Name;
  std::shared_ptr<const std::string> Grammar;  // null until asked for when Lasting is set
  std::string_view Lasting;  // a text that outlives the registry; empty when not one
};

std::vector<LanguageEntry>& Languages() {
  static std::vector<LanguageEntry> languages;
  return languages;
}

// Held by every registry operation; recursive, because the first use registers the built-in
// languages from inside.
RecursiveLock& RegistryLock() {
  static RecursiveLock lock;
  return lock;
}

// The built-in languages are entered on the first use of the registry, whichever
// operation that is. The flag is set before, so that their registration comes back here
// without recursing.
void EnsureBuiltinLanguages() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterBuiltinLanguages();
}

LanguageEntry* FindLanguage(std::string_view name) {
  for (LanguageEntry& entry : Languages()) {
    if (AnsiSameText(entry.Name, name)) return &entry;
  }
  return nullptr;
}

}  // namespace

void RegisterLanguage(const std::string& name, const std::string& grammarText) {
  const LockHolder hold(RegistryLock());
  EnsureBuiltinLanguages();
  auto text = std::make_shared<const std::string>(grammarText);
  if (LanguageEntry* entry = FindLanguage(name)) {
    entry->Grammar = std::move(text);
    entry->Lasting = {};
  } else {
    Languages().push_back(LanguageEntry{name, std::move(text), {}});
  }
}

// The same lasting text again keeps the copy already made of it.
void RegisterLanguageText(const std::string& name, std::string_view lastingText) {
  const LockHolder hold(RegistryLock());
  EnsureBuiltinLanguages();
  LanguageEntry* entry = FindLanguage(name);
  if (entry == nullptr) {
    Languages().push_back(LanguageEntry{name, nullptr, lastingText});
    return;
  }
  const bool same = entry->Lasting.data() == lastingText.data() &&
                    entry->Lasting.size() == lastingText.size() && !lastingText.empty();
  if (same) return;
  entry->Grammar = lastingText.empty() ? std::make_shared<const std::string>() : nullptr;
  entry->Lasting = lastingText;
}

std::shared_ptr<const std::string> SharedLanguageGrammar(std::string_view name) {
  const LockHolder hold(RegistryLock());
  EnsureBuiltinLanguages();
  LanguageEntry* entry = FindLanguage(name);
  if (entry == nullptr) throw Exception(FormatMessage(SLangNotFound, name));
  if (entry->Grammar == nullptr) entry->Grammar = std::make_shared<const std::string>(entry->Lasting);
  return entry->Grammar;
}

std::string LanguageGrammar(std::string_view name) { return *SharedLanguageGrammar(name); }

std::vector<std::string> RegisteredLanguages() {
  const LockHolder hold(RegistryLock());
  EnsureBuiltinLanguages();
  std::vector<std::string> names;
  for (const LanguageEntry& entry : Languages()) names.push_back(entry.Name);
  return names;
}

}  // namespace qor
