// Automation paths whose shape is only known when they run: an index applied to the object
// itself, and the variable the object is held in used again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"
#include "platform/automation.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/ole_test_object.h"

namespace qor {
namespace {

class AutomationPaths : public test::RecorderTest {};

// An index straight after the object names no member: it is refused when the path is
// resolved, and the variable holding the object is left as it was.
TEST_F(AutomationPaths, IndexOnTheObjectItselfIsRefused) {
  TfsScript session;
  session.Lines.SetText(
      "var o, x, y: Variant; m: String; begin o := CreateOleObject('QorTest.Recorder');"
      " try x := o[1] except m := ExceptionMessage end; y := o.Count end.");
  session.Parent = GlobalSession();
  ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
  session.Execute();
  EXPECT_EQ(session.GetVariable("m"), Variant("Array type required"));
  EXPECT_TRUE(session.GetVariable("x").IsNull());
  EXPECT_EQ(session.FindLocal("o")->ParamCount(), 0);
  EXPECT_EQ(session.GetVariable("y"), Variant(int32_t{0}));
  session.Clear();
}

}  // namespace
}  // namespace qor
