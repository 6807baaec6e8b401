// Paths through host objects: published properties, owned components, a default property,
// with statements, type casts and the is operator.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/helpers.h"
#include "platform/class_builder.h"
#include "tests/engine/backend/script_cases.h"

namespace qor {

// Registers a small component class with a script session and runs scripts that reach its members
// through the object g. The gadgets hang together in two ways: child through the published Child
// property, part through ownership and its name, so g.Child and g.Part take different routes.
// Registration is done with HostMode at 1, which goes back to 0 before a script runs. The tests
// then compare the C++ fields, the script's variables or the error message of a script that must
// not compile.
class TGadget : public TComponent {
  QOR_CLASS(TGadget, TComponent)
 public:
  explicit TGadget(TComponent* owner = nullptr) : TComponent(owner) {}
  int32_t Width = 0;
  std::string Caption;
  TGadget* Child = nullptr;
};
QOR_IMPLEMENT_CLASS(TGadget, .IntegerProp("Width", &TGadget::Width)
                                 .StringProp("Caption", &TGadget::Caption)
                                 .ObjectProp<TGadget>("Child", &TGadget::Child));

namespace testing_scripts {
namespace {

class HostClass : public ::testing::Test {
 protected:
  void SetUp() override {
    child.Width = 1;
    gadget.Child = &child;
    // The script finds this component by its name, so g.Part depends on this call.
    part.SetName("Part");
    session.Parent = GlobalSession();
    session.HostMode = 1;
    TfsClassVariable* cls = session.RegisterHostClass(TGadget::StaticClassInfo(), "TComponent");
    auto items = std::make_unique<TfsMethodHelper>("function Items(Index: Integer): Integer", &session);
    items->OnCall = [](TObject*, const TClassInfo*, Variant& result, TfsMethodHelper* caller,
                       const std::string&) { result = Variant(caller->GetParam(0).AsInteger() * 10); };
    // AddMember takes over the helper and returns a pointer to it. Making it the default property
    // is what lets g[3] call Items with 3, which gives 30.
    cls->DefProperty = cls->AddMember(std::move(items));
    session.RegisterObject("g", &gadget);
    session.HostMode = 0;
  }

  TGadget gadget;
  TGadget child;
  // Must stay below gadget, its owner: members are destroyed in reverse order, so part goes first.
  // The session comes last and is gone before the objects registered with it.
  TGadget part{&gadget};
  TfsScript session;
};

TEST_F(HostClass, PropertiesComponentsDefaultPropertyAndWith) {
  TfsRunOutcome outcome = RunScript(session, kPascal,
                                    "var w, w2, k: Integer; c: String; b: Boolean;\n"
                                    "begin\n"
                                    "  g.Width := 5; w := g.Width + 1;\n"
                                    "  with g do begin Caption := 'hi'; Width := Width * 2 end;\n"
                                    "  c := g.Caption; k := g[3];\n"
                                    "  b := g is TGadget; w2 := TGadget(g).Width;\n"
                                    "  g.Child.Width := 9; g.Part.Width := 4\n"
                                    "end.",
                                    "");
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg << " at " << outcome.ErrorLine << ":"
                                << outcome.ErrorColumn;
  // Width starts at 5, which makes w 6, and is doubled inside the with block; w2 is read after
  // that and so sees 10.
  EXPECT_EQ(gadget.Width, 10);
  EXPECT_EQ(gadget.Caption, "hi");
  EXPECT_EQ(child.Width, 9);
  EXPECT_EQ(part.Width, 4);
  EXPECT_EQ(ResultValueText(session.GetVariable("w")), "6");
  EXPECT_EQ(ResultValueText(session.GetVariable("c")), "\"hi\"");
  EXPECT_EQ(ResultValueText(session.GetVariable("k")), "30");
  // The result text shows a Boolean as 1, while strings come in double quotes.
  EXPECT_EQ(ResultValueText(session.GetVariable("b")), "1");
  EXPECT_EQ(ResultValueText(session.GetVariable("w2")), "10");
}

TEST_F(HostClass, WithInJScriptAndBasicScript) {
  ASSERT_TRUE(RunScript(session, kJs, "with (g) { Width = 4; Caption = \"js\"; }", "").Compiled);
  EXPECT_EQ(gadget.Width, 4);
  EXPECT_EQ(gadget.Caption, "js");
  // Runs in the session that has just run the JScript program; g is still registered, and the 8
  // replaces the 4 left by that run.
  ASSERT_TRUE(RunScript(session, kBasic, "With g\nWidth = 8\nEnd With\n", "").Compiled);
  EXPECT_EQ(gadget.Width, 8);
}

TEST_F(HostClass, MembersAreCheckedWhileBuilding) {
  // These scripts fail while they are being built, so the messages are compile errors.
  EXPECT_EQ(RunScript(session, kPascal, "begin g.Nope := 1 end.", "").ErrorMsg,
            "Undeclared identifier: 'Nope'");
  EXPECT_EQ(RunScript(session, kPascal, "var s: String; begin s := g.Width end.", "").ErrorMsg,
            "Incompatible types: 'String', 'Integer'");
  // The default property reached through an object property is a read-only function.
  EXPECT_EQ(RunScript(session, kPascal, "begin g.Child[1] := 1 end.", "").ErrorMsg,
            "Left side cannot be assigned to");
  EXPECT_EQ(RunScript(session, kPascal, "var i: Integer; begin with i do ; end.", "").ErrorMsg,
            "Class type required");
}

}  // namespace
}  // namespace testing_scripts
}  // namespace qor
