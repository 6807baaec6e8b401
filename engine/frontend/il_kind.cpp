/*
 * Translates between IL element names and their kinds. One name table, indexed by kind, serves
 * both directions: a kind reads its name directly, while a name is looked up through an index
 * grouped by length that is computed at compile time. A lookup therefore compares only names of
 * equal length.
 */
#include "engine/frontend/il_kind.h"

#include <array>
#include <cstdint>

namespace qor {

namespace {

// Entries must stand in the order of IlKind, since the position is the kind; the size follows from
// File being the last enumerator.
constexpr std::array<std::string_view, static_cast<size_t>(IlKind::File) + 1> kNames = {
    "",          "program",      "uses",      "types",      "const",     "var",
    "array",     "dim",          "init",      "expr",       "set",       "dsgn",
    "new",       "delete",       "assignstmt", "callstmt",  "compoundstmt", "ifstmt",
    "thenstmt",  "elsestmt",     "casestmt",  "caseselector", "whilestmt", "repeatstmt",
    "forstmt",   "vbforstmt",    "cppforstmt", "trystmt",   "exceptstmt", "finallystmt",
    "with",      "procedure",    "function",  "parameters", "varparams", "return",
    "break",     "continue",     "exit",      "empty",      "ident",     "type",
    "name",      "node",         "number",    "string",     "op",        "addr",
    "range",     "downto",       "modificator", "inverse",  "varparam",  "file",
};

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only the first argument is folded, so the second must already be lower case, as the table's
// names are.
bool SameLower(std::string_view name, std::string_view lower) noexcept {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Lower(name[i]) != lower[i]) return false;
  }
  return true;
}

constexpr size_t kLongestName = 12;

// The kinds by the length of their name, each length's in kind order.
struct KindsByLength {
  std::array<uint8_t, kNames.size()> kinds{};
  std::array<uint8_t, kLongestName + 2> start{};  // kinds of length n: [start[n], start[n + 1])
};

// Kind 0, the empty name of Other, is left out. The one name of length 2, "op", takes slot 0, so
// start[3] is 1 and start[4] is 5: slots 1 to 4 hold var, dim, set and new.
constexpr KindsByLength MakeKindsByLength() {
  KindsByLength table;
  size_t at = 0;
  for (size_t length = 0; length <= kLongestName; ++length) {
    table.start[length] = static_cast<uint8_t>(at);
    for (size_t k = 1; k < kNames.size(); ++k) {
      if (kNames[k].size() == length) table.kinds[at++] = static_cast<uint8_t>(k);
    }
  }
  table.start[kLongestName + 1] = static_cast<uint8_t>(at);
  return table;
}

constexpr bool NamesFit() {
  for (std::string_view name : kNames)
    if (name.size() > kLongestName) return false;
  // Kinds and slot offsets are stored as uint8_t.
  return kNames.size() < 256;
}
static_assert(NamesFit(), "IL names longer than kLongestName or too many kinds");

constexpr KindsByLength kByLength = MakeKindsByLength();

}  // namespace

IlKind IlKindOf(std::string_view name) noexcept {
  // This check keeps the index into start within bounds and makes name[0] valid below.
  if (name.empty() || name.size() > kLongestName) return IlKind::Other;
  const char first = Lower(name[0]);
  for (size_t i = kByLength.start[name.size()]; i < kByLength.start[name.size() + 1]; ++i) {
    const std::string_view candidate = kNames[kByLength.kinds[i]];
    if (candidate[0] == first && SameLower(name, candidate)) return static_cast<IlKind>(kByLength.kinds[i]);
  }
  return IlKind::Other;
}

std::string_view IlKindName(IlKind kind) noexcept { return kNames[static_cast<size_t>(kind)]; }

}  // namespace qor
