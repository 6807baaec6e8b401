/*
 * Pins the exact wording of completed compile messages, quotes included, so a change to a message
 * text or to how names are inserted fails here.
 */
#include "engine/frontend/compile_messages.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(CompileMessages, CompletedTexts) {
  EXPECT_EQ(NameMessage(SIdRedeclared, "Result"), "Identifier redeclared: 'Result'");
  EXPECT_EQ(NameMessage(SUnknownType, "int"), "Unknown type: 'int'");
  EXPECT_EQ(NameMessage(SIdUndeclared, "x"), "Undeclared identifier: 'x'");
  EXPECT_EQ(FormatMessage(SLangNotFound, "X"), "Language 'X' not found");
  // This text takes the class name without quotes.
  EXPECT_EQ(FormatMessage(SClassError, "TFoo"), "Class TFoo does not have a default property");
  EXPECT_EQ(IncompatibleTypesMessage("Integer", "String"),
            "Incompatible types: 'Integer', 'String'");
}

}  // namespace
}  // namespace qor
