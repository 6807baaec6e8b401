// Scripts that create, reach and free host objects: constructor members through new and
// Class.Create, TObject's Free through delete, nested with statements, and paths through
// objects that are only known when the statement runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/helpers.h"
#include "platform/class_builder.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"
#include "tests/engine/backend/script_cases.h"

namespace qor {

class TRobot : public TComponent {
  QOR_CLASS(TRobot, TComponent)
 public:
  explicit TRobot(TComponent* owner = nullptr) : TComponent(owner) { ++Alive; }
  ~TRobot() override { --Alive; }
  int32_t Width = 0;
  std::string Caption;
  static int Alive;
};
int TRobot::Alive = 0;
QOR_IMPLEMENT_CLASS(TRobot, .IntegerProp("Width", &TRobot::Width)
                                .StringProp("Caption", &TRobot::Caption));

// A class that has no constructor member.
class TPlain : public TObject {
  QOR_CLASS(TPlain, TObject)
};
QOR_IMPLEMENT_CLASS(TPlain, );

// A class no session registers.
class TLoose : public TObject {
  QOR_CLASS(TLoose, TObject)
};
QOR_IMPLEMENT_CLASS(TLoose, );

namespace testing_scripts {
namespace {

class HostPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    alive = TRobot::Alive;
    arm.SetName("Arm");
    first.Caption = "first";
    second.Caption = "second";
    session.Parent = GlobalSession();
    session.HostMode = 1;
    RegisterObjectClass(session, frees);
    TfsClassVariable* robot = session.RegisterHostClass(TRobot::StaticClassInfo(), "TObject");
    // The constructor member initialises the instance the class name allocated.
    auto create = std::make_unique<TfsMethodHelper>("function Create(W: Integer = 42): Variant",
                                                    &session);
    create->TypeCode = tcConstructor;
    create->OnCall = [](TObject* instance, const TClassInfo*, Variant& result,
                        TfsMethodHelper* caller, const std::string&) {
      static_cast<TRobot*>(instance)->Width = caller->GetParam(0).AsInteger();
      result = Variant::FromInt64Fit(ObjectToRef(instance));
    };
    robot->AddMember(std::move(create));
    session.RegisterHostClass(TPlain::StaticClassInfo(), "TObject");
    session.RegisterObject("a", &first);
    session.RegisterObject("b", &second);
    session.RegisterObject("owner", &owner);
    session.RegisterObject("loose", &loose);
    // An indexed property: its brackets are its arguments.
    auto cells = std::make_unique<TfsMethodHelper>("function Cells(Index: Integer): Integer",
                                                   &session);
    cells->IndexMethod = true;
    cells->OnCall = [](TObject*, const TClassInfo*, Variant& result, TfsMethodHelper* caller,
                       const std::string&) { result = Variant(caller->GetParam(0).AsInteger() * 10); };
    robot->AddMember(std::move(cells));
    session.HostMode = 0;
  }

  void TearDown() override { session.Clear(); }

  TfsRunOutcome Run(const char* language, const char* code) {
    TfsRunOutcome outcome = RunScript(session, language, code, "");
    EXPECT_TRUE(outcome.Compiled) << outcome.ErrorMsg << " at " << outcome.ErrorLine << ":"
                                  << outcome.ErrorColumn << "\n" << code;
    return outcome;
  }

  std::string Text(const char* name) { return ResultValueText(session.GetVariable(name)); }

  TRobot first;
  TRobot second;
  TRobot owner;
  TRobot arm{&owner};
  TLoose loose;
  TfsScript session;
  int frees = 0;
  int alive = 0;
};

TEST_F(HostPaths, ConstructorMemberAndFreeInEveryLanguage) {
  const ScriptCase cases[] = {
      {kPascal,
       "var r: TRobot; w, v: Integer;\n"
       "begin r := TRobot.Create; w := r.Width; r.Free;\n"
       "r := TRobot.Create(7); v := r.Width; r.Free end.",
       {{"w", "42"}, {"v", "7"}}},
      {kCpp, "TRobot r; int w, v; { r = new TRobot; w = r.Width; delete r;"
             " r = new TRobot(7); v = r.Width; delete r; }",
       {{"w", "42"}, {"v", "7"}}},
      {kJs, "r = new TRobot; w = r.Width; delete r; r = new TRobot(7); v = r.Width; delete r;",
       {{"w", "42"}, {"v", "7"}}},
      {kBasic, "Set r = New TRobot\nw = r.Width\nr.Free\n", {{"w", "42"}}},
  };
  for (const ScriptCase& c : cases) {
    frees = 0;
    Run(c.language, c.code);
    for (const auto& [name, value] : c.vars) EXPECT_EQ(Text(name), value) << c.code;
    EXPECT_EQ(frees, static_cast<int>(c.vars.size())) << c.code;
    EXPECT_EQ(TRobot::Alive, alive) << c.code;
  }
}

TEST_F(HostPaths, ConstructingOrFreeingWhatCannotBe) {
  EXPECT_EQ(RunScript(session, kJs, "x = new TPlain;", "").ErrorMsg,
            "Undeclared identifier: 'Create'");
  EXPECT_EQ(RunScript(session, kCpp, "int i; { delete i; }", "").ErrorMsg, "Class type required");
  EXPECT_EQ(RunScript(session, kCpp, "int i; { i = new i; }", "").ErrorMsg,
            "Class type required");
  // What is no object is refused at the operand, in every syntax that frees.
  struct Case {
    const char* language;
    const char* code;
    const char* pos;
  } const notObjects[] = {
      {kCpp, "int i;\n{\n  delete i;\n}", "3:11"},
      {kCpp, "{\n  delete a.Width;\n}", "2:17"},
      {kJs, "var n = 1;\ndelete a.Width;", "2:15"},
      {kBasic, "Dim i As Integer\nDelete i\n", "2:9"},
      {kJs, "delete IntToStr(1);", "1:16"},  // at the name, not after its arguments
  };
  for (const Case& c : notObjects) {
    for (TfsScript* in : {&session, static_cast<TfsScript*>(nullptr)}) {
      TfsScript bare;  // without TObject the operand is still looked at first
      const TfsRunOutcome outcome = RunScript(in ? *in : bare, c.language, c.code, "");
      if (!in && std::string(c.code).find("a.") != std::string::npos) continue;
      EXPECT_EQ(outcome.ErrorMsg, "Class type required") << c.code;
      EXPECT_EQ(std::to_string(outcome.ErrorLine) + ":" + std::to_string(outcome.ErrorColumn),
                c.pos)
          << c.code;
    }
  }
  // Without TObject nothing can be freed, whatever the path.
  TfsScript bare;
  EXPECT_EQ(RunScript(bare, kJs, "delete v.Arm;", "").ErrorMsg, "Unknown type: 'TObject'");
  EXPECT_EQ(RunScript(bare, kJs, "v = 1; delete v;", "").ErrorMsg, "Unknown type: 'TObject'");
}

TEST_F(HostPaths, IndexedPropertyAndTheBuildErrorsOfObjectPaths) {
  Run(kPascal, "var x: Integer; begin x := a.Cells[4] end.");
  EXPECT_EQ(Text("x"), "40");
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"var x: Integer; begin x := a.Cells.Width end.", "Index required"},
      {"var x: Integer; begin x := a[1] end.", "Class TRobot does not have a default property"},
      {"var x: Integer; begin with loose do x := 1 end.", "Unknown type: 'TLoose'"},
      {"var x: Integer; begin x := loose.Tag end.", "Unknown type: 'TLoose'"},
      {"var x: Integer; begin x := a.Nope end.", "Undeclared identifier: 'Nope'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunScript(session, kPascal, c.code, "").ErrorMsg, c.message) << c.code;
}

// A path resolved when it first runs still frees what it reaches.
TEST_F(HostPaths, LateDeleteFreesTheObjectItReaches) {
  auto* tool = new TRobot(&owner);
  tool->SetName("Tool");
  session.SyntaxType = kJs;
  session.Lines.SetText("if (go) delete v.Tool;");
  ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
  session.SetVariable("go", Variant(true));
  session.SetVariable("v", Variant::FromInt64Fit(ObjectToRef(&owner)));
  session.Execute();
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(owner.FindComponent("Tool"), nullptr);
}

TEST_F(HostPaths, InnerWithHidesTheOuterOne) {
  const ScriptCase cases[] = {
      {kPascal,
       "var o, i, n: String; begin with a do with b do begin i := Caption; Caption := 'x' end;"
       " with a, b do n := Caption; with a do o := Caption end.",
       {{"i", "\"second\""}, {"n", "\"x\""}, {"o", "\"first\""}}},
      {kJs, "with (a) { with (b) { i = Caption; } o = Caption; }",
       {{"i", "\"x\""}, {"o", "\"first\""}}},
      {kBasic, "With a\nWith b\ni = Caption\nEnd With\no = Caption\nEnd With\n",
       {{"i", "\"x\""}, {"o", "\"first\""}}},
  };
  for (const ScriptCase& c : cases) {
    Run(c.language, c.code);
    for (const auto& [name, value] : c.vars) EXPECT_EQ(Text(name), value) << c.code;
  }
  EXPECT_EQ(second.Caption, "x");
  EXPECT_EQ(first.Caption, "first");
}

// A Variant that holds an object when the statement runs is looked up then; a cast to the
// class reaches the members at build time.
TEST_F(HostPaths, ObjectsReachedThroughVariantsAndCasts) {
  Run(kPascal,
      "var v: Variant; w, c: Integer; s: String;\n"
      "begin v := a; v.Width := 3; w := v.Width; c := TRobot(v).Width + 1;"
      " v := owner; v.Arm.Width := 5; s := v.Arm.Name end.");
  EXPECT_EQ(first.Width, 3);
  EXPECT_EQ(Text("w"), "3");
  EXPECT_EQ(Text("c"), "4");
  EXPECT_EQ(arm.Width, 5);
  EXPECT_EQ(Text("s"), "\"Arm\"");
  // The member is looked up on the object's class: an unknown one fails at run time.
  try {
    RunScript(session, kJs, "v = a; v.Nope = 1;", "");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Undeclared identifier: 'Nope'");
  }
}

// A class-typed variable that still holds no object when the path runs: the path is not cut
// short (the variable keeps its value) and is tried again at the next use.
TEST_F(HostPaths, PathThroughAnUnassignedObjectVariable) {
  session.SyntaxType = kPascal;
  session.Lines.SetText("var r: TRobot; begin r.Arm.Width := 1 end.");
  ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
  for (int run = 0; run < 2; ++run) {
    EXPECT_THROW(session.Execute(), Exception);
    EXPECT_EQ(ResultValueText(session.GetVariable("r")), "0");
  }
  session.SetVariable("r", Variant::FromInt64Fit(ObjectToRef(&owner)));
  session.Execute();
  EXPECT_EQ(arm.Width, 1);
  arm.Width = 0;
  session.Execute();
  EXPECT_EQ(arm.Width, 1);
}

}  // namespace
}  // namespace testing_scripts
}  // namespace qor
