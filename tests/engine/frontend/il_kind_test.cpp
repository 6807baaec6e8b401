/*
 * Checks that IlKindOf maps each name IlKindName gives, for kinds 1 up to IlKind::File, back to
 * its kind in plain, upper and mixed case, and that near misses such as "progra" and "varx" give
 * IlKind::Other.
 */
#include "engine/frontend/il_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return result;
}

TEST(IlKind, EveryNameGivesItsKindWithoutRegardToCase) {
  // Numbering starts at 1, and a kind placed after File would not be reached here.
  for (int k = 1; k <= static_cast<int>(IlKind::File); ++k) {
    const IlKind kind = static_cast<IlKind>(k);
    const std::string_view name = IlKindName(kind);
    EXPECT_EQ(IlKindOf(name), kind) << name;
    EXPECT_EQ(IlKindOf(Upper(name)), kind) << name;
    std::string mixed(name);
    mixed[0] = Upper(name.substr(0, 1))[0];
    EXPECT_EQ(IlKindOf(mixed), kind) << name;
  }
}

TEST(IlKind, OtherNamesAreOther) {
  for (const char* name : {"", "x", "progra", "programs", "varx", "ifstm", "compoundstmts",
                           "a-very-long-element-name", "exp r", "op\n"})
    EXPECT_EQ(IlKindOf(name), IlKind::Other) << name;
}

}  // namespace
}  // namespace qor
