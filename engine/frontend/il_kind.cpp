#include "engine/frontend/il_kind.h"

#include <array>

namespace qor {

namespace {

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

bool SameLower(std::string_view name, std::string_view lower) noexcept {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Lower(name[i]) != lower[i]) return false;
  }
  return true;
}

}  // namespace

IlKind IlKindOf(std::string_view name) noexcept {
  if (name.empty() || name.size() > 12) return IlKind::Other;
  for (size_t k = 1; k < kNames.size(); ++k) {
    if (SameLower(name, kNames[k])) return static_cast<IlKind>(k);
  }
  return IlKind::Other;
}

std::string_view IlKindName(IlKind kind) noexcept { return kNames[static_cast<size_t>(kind)]; }

}  // namespace qor
