// Access paths and builder rules that are easier to see with a host function or object of
// the test's own: macros, need-result flags, late rebuilds, units in other languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/helpers.h"
#include "platform/dispatch.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

// A session with host functions that survive Clear.
class HostSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Parent = GlobalSession();  // the type names of the declarations
    session.HostMode = 1;
    // Declared as a macrofunction, so its parameters hold the source text of the arguments and not
    // their values; the bar marks where one ends and the next begins.
    session.RegisterFunction("macrofunction Text(a, b: Variant): String", "", "",
                             [this](TObject*, const TClassInfo*, Variant& result,
                                    TfsMethodHelper* caller, const std::string&) {
                               result = Variant(caller->GetParam(0).AsString() + "|" +
                                                caller->GetParam(1).AsString());
                               ++calls;
                             });
    session.RegisterFunction("function Probe: Integer", "", "",
                             [this](TObject*, const TClassInfo*, Variant& result,
                                    TfsMethodHelper* caller, const std::string&) {
                               // One entry per call, in the order of the calls.
                               needResult.push_back(caller->NeedResult);
                               result = Variant(int32_t{1});
                             });
    session.HostMode = 0;
  }

  // A compile error marks the test as failed but does not end it. Tests that expect an error call
  // RunScript directly.
  TfsRunOutcome Run(const char* language, const char* code, const char* variable = "") {
    TfsRunOutcome outcome = RunScript(session, language, code, variable);
    EXPECT_TRUE(outcome.Compiled) << outcome.ErrorMsg << " at " << outcome.ErrorLine << ":"
                                  << outcome.ErrorColumn;
    return outcome;
  }

  TfsScript session;
  int calls = 0;
  std::vector<bool> needResult;
};

TEST_F(HostSession, MacroReceivesTheSourceTextOfItsArguments) {
  TfsRunOutcome outcome = Run(kPascal, "var s: String; x: Integer;\nbegin s := Text(x + 1, 'a' + 'b') end.", "s");
  // The outer double quotes come from ResultValueText. x is never assigned, which does not matter,
  // as x + 1 is passed on as text.
  EXPECT_EQ(ResultValueText(outcome.Result), "\"x + 1|'a' + 'b'\"");
}

TEST_F(HostSession, MacroArgumentsInsideAUnitComeFromTheUnitText) {
  // The macro call sits in the unit's text, at a place that has no counterpart in the main
  // program. The blanks before k * 2 are not part of the argument.
  session.OnGetUnit = [](TfsScript*, const std::string&, std::string& text) {
    text = "var s: String; k: Integer;\nprocedure P;\nbegin\n  s := Text(  k * 2, k)\nend;\nbegin end.";
  };
  TfsRunOutcome outcome =
      Run(kPascal, "uses 'u.pas';\nbegin P end.", "s");
  EXPECT_EQ(ResultValueText(outcome.Result), "\"k * 2|k\"");
  session.OnGetUnit = nullptr;
}

TEST_F(HostSession, CallStatementDoesNotNeedTheResult) {
  Run(kPascal, "var x: Integer; begin Probe; x := Probe + 1 end.");
  // The bare call comes first and gives false, the one inside the sum gives true. Exactly two
  // entries also mean that Probe was not run while the script was being built.
  EXPECT_EQ(needResult, (std::vector<bool>{false, true}));
}

// A unit in another language keeps its own type aliases inside its routines.
TEST_F(HostSession, UnitInAnotherLanguageResolvesItsAliases) {
  // The first line of the unit chooses its language, and int must then be understood inside f
  // although the main program is PascalScript.
  session.OnGetUnit = [](TfsScript*, const std::string&, std::string& text) {
    text = "#language C++Script\nint f(int a) { int b; b = a * 3; return b; } { }\n";
  };
  TfsRunOutcome outcome = Run(kPascal, "uses 'u.cpp'; var r: Integer; begin r := f(5) end.", "r");
  EXPECT_EQ(ResultValueText(outcome.Result), "15");
  session.OnGetUnit = nullptr;
}

// A routine whose value is a Variant is never called while building.
TEST_F(HostSession, VariantCallsAreNotRunWhileBuilding) {
  // The branch is never taken, so only a call during building could set called; its empty text
  // shows that g did not run.
  TfsRunOutcome outcome =
      Run(kJs, "function g() { called = 1; return 0; } if (false) g().Visible = true;", "called");
  EXPECT_EQ(ResultValueText(outcome.Result), "\"\"");
  TfsRunOutcome indexed = RunScript(session, kJs, "function g() { return 0; } x = g()[0];", "");
  EXPECT_EQ(indexed.ErrorMsg, "Array type required");
}

TEST_F(HostSession, EmptyVariableNameReadsNothing) {
  TfsRunOutcome outcome = Run(kPascal, "var a: array[3] of Integer; begin a[2] := 7 end.", "");
  EXPECT_TRUE(outcome.Result.IsNull());
}

TEST_F(HostSession, NewOfSomethingThatIsNoClass) {
  // C++Script stops at the undeclared x before it gets to Foo. JScript accepts an undeclared x, so
  // there the unknown class is what is reported.
  EXPECT_EQ(RunScript(session, kCpp, "{ x = new Foo; }", "").ErrorMsg,
            "Undeclared identifier: 'x'");
  EXPECT_EQ(RunScript(session, kJs, "x = new Foo;", "").ErrorMsg, "Class type required");
}

// An automation object that answers every member with a counter.
class CountingObject : public IDispatch {
 public:
  uint32_t AddRef() override { return ++refs; }
  // Only counts and never deletes, which lets the object live on the stack of the test.
  uint32_t Release() override { return --refs; }
  int32_t GetIDsOfNames(const std::string& name, int32_t* dispId) override {
    names.push_back(name);
    *dispId = 1;
    return DISP_S_OK;
  }
  int32_t Invoke(int32_t, uint16_t flags, Variant* args, int argCount, const int32_t*, int,
                 Variant* result, DispatchException*) override {
    lastFlags = flags;
    // For a property write, the first argument is the new value.
    if (flags == DISPATCH_PROPERTYPUT && argCount > 0) stored = args[0];
    // The counter moves only when the caller asks for a result, so a call without one leaves it
    // alone.
    if (result) *result = Variant(int32_t{++reads});
    return DISP_S_OK;
  }
  uint32_t refs = 1;
  std::vector<std::string> names;
  uint16_t lastFlags = 0;
  int reads = 0;
  Variant stored;
};

TEST_F(HostSession, LatePathIsRebuiltOnceAndThenDispatches) {
  CountingObject object;
  // Compile and Execute are called separately, because v has to receive its object between them;
  // while compiling, nothing is known about its members.
  session.SyntaxType = kPascal;
  session.Lines.SetText("var v: Variant; r: Integer; begin r := v.Count; v.Count := 5 end.");
  session.Parent = GlobalSession();
  ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
  session.SetVariable("v", Variant::FromDispatch(&object));
  session.Execute();
  const int itemsAfterFirstRun = session.ItemCount();
  session.Execute();
  EXPECT_EQ(session.ItemCount(), itemsAfterFirstRun);  // nothing built again
  // Each run looks up Count twice, once to read and once to write, which makes four lookups for
  // two runs.
  EXPECT_EQ(object.names, (std::vector<std::string>{"Count", "Count", "Count", "Count"}));
  // The first run reads 1 and the second 2; the writes ask for no result and so do not move the
  // counter.
  EXPECT_EQ(session.GetVariable("r").AsInteger(), 2);
  EXPECT_EQ(object.lastFlags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(object.stored.AsInteger(), 5);
  // Must happen while object still exists: the session belongs to the fixture and outlives this
  // local, and v still refers to it.
  session.Clear();
}

}  // namespace
}  // namespace qor::testing_scripts
