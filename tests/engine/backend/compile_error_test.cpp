// The builder raises its compile errors as ECompileError, with the position and unit of the
// element it was building.
#include "engine/frontend/compile_error.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/il_builder.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/designator.h"
#include "engine/runtime/script.h"

namespace qor {
namespace {

// Feeds the builder a hand-written tree, with no script compiled first. The outer element is at
// 3:5 and the unknown name at 3:9, so column 9 proves that the inner node's position is reported.
TEST(CompileError, TheBuilderRaisesItWithThePositionOfTheElement) {
  TfsScript session;
  TfsXMLDocument il;
  il.LoadFromText(
      "<?xml version=\"1.0\"?><dsgn pos=\"3:5\"><node text=\"nope\" pos=\"3:9\"/></dsgn>");
  TfsILBuilder builder(&session);
  try {
    builder.BuildDesignator(il.Root(), &session, dpPlain);
    FAIL() << "no compile error";
  } catch (const ECompileError& error) {
    EXPECT_EQ(error.Message(), "Undeclared identifier: 'nope'");
    EXPECT_EQ(error.Position().Line, 3);
    EXPECT_EQ(error.Position().Column, 9);
    // The tree names no unit, so the error's unit stays empty.
    EXPECT_EQ(error.Position().Unit, "");
    EXPECT_STREQ(error.ClassName(), "ECompileError");
  }
}

TEST(CompileError, ATextThatIsNoPositionGivesLineZero) {
  try {
    RaiseCompileError("Undeclared identifier: 'x'", "here", "Unit1");
  } catch (const ECompileError& error) {
    EXPECT_EQ(error.Position().Line, 0);
    EXPECT_FALSE(error.Position().Known());
    EXPECT_EQ(error.Position().Unit, "Unit1");
  }
}

}  // namespace
}  // namespace qor
