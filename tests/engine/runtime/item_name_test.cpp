// Item names in place and in a block of their own, and type names kept once per text.
#include "engine/runtime/item_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/runtime/type_name.h"

namespace qor {
namespace {

TEST(ItemName, KeepsEveryLengthThroughCopiesMovesAndAssignments) {
  const std::string texts[] = {"",
                               "i",
                               "Result",
                               "Integer",
                               "Extended",
                               "a name longer than that",
                               std::string("nul\0in", 6)};
  for (const std::string& text : texts) {
    TfsItemName name(text);
    EXPECT_EQ(name.view(), text);
    EXPECT_EQ(name.size(), text.size());
    EXPECT_EQ(name.empty(), text.empty());
    TfsItemName copy(name);
    EXPECT_EQ(copy, name);
    TfsItemName moved(std::move(copy));
    EXPECT_EQ(moved.str(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from name is empty
    TfsItemName assigned("x");
    assigned = name;
    EXPECT_EQ(assigned, text);
    assigned = TfsItemName("a long text that replaces the other one");
    EXPECT_EQ(assigned, "a long text that replaces the other one");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.view(), text);
    const TfsItemName& self = assigned;
    assigned = self;  // self-assignment keeps the text
    EXPECT_EQ(assigned.view(), text);
  }
}

TEST(TypeName, EqualTextsShareOneCopy) {
  const TfsTypeName a(std::string("TStringList"));
  const TfsTypeName b("TStringList");
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == TfsTypeName("tstringlist"));  // the text is kept as written
  EXPECT_TRUE(TfsTypeName("").empty());
  EXPECT_EQ(TfsTypeName().str(), "");
  EXPECT_EQ(a, "TStringList");
}

}  // namespace
}  // namespace qor
