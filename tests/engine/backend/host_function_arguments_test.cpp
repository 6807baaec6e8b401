// A host function keeps none of its by-value arguments once its call returns, however it
// returns: an automation object passed by value is freed with the script's last reference to
// it. A by-reference argument still comes back to the script.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "platform/automation.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/ole_test_object.h"

namespace qor {
namespace {

// Counts how many automation objects are alive before and after a script hands one to a host
// function, which shows whether the call kept a reference. Every such function exists in a helper
// form and an array form, and some throw, so that normal and failing returns are covered for both.
// The scripts read the count themselves by calling Alive, store it in variables, and the tests
// fetch those by name through Var. The order inside each script matters: create the object, call,
// set the variable to Null, count again.
class HostFunctionArguments : public test::RecorderTest {
 protected:
  void SetUp() override {
    // The base class goes first, as it supplies log_, from which Alive takes its count.
    RecorderTest::SetUp();
    session_.Parent = GlobalSession();  // its types, for the declarations
    session_.HostMode = 1;
    // Each function in both forms of call event: through the helper, through the array.
    session_.RegisterFunction("procedure Take(o: Variant)", "", "", [this](TObject*, const TClassInfo*, Variant&,
                                                                        TfsMethodHelper* caller, const std::string&) {
      seen_ = caller->ParamValue(0).IsDispatch();
    });
    // In this form the arguments arrive together in one Variant array, indexed from 0.
    session_.RegisterArrayFunction("procedure TakeArray(o: Variant)", "", "",
                                   [this](TObject*, const TClassInfo*, Variant&, Variant& params,
                                          const std::string&) { seen_ = params.ArrayGet({0}).IsDispatch(); });
    session_.RegisterFunction("procedure Fail(o: Variant)", "", "",
                              [](TObject*, const TClassInfo*, Variant&, TfsMethodHelper*, const std::string&) {
                                // The exception leaves the call early, with the object still among
                                // its arguments, so the reference has to be dropped on this way
                                // out too.
                                throw EConvertError("refused");
                              });
    session_.RegisterArrayFunction("procedure FailArray(o: Variant)", "", "",
                                   [](TObject*, const TClassInfo*, Variant&, Variant&, const std::string&) {
                                     throw EConvertError("refused");
                                   });
    // Copies the second argument into the first, which is declared var and so has to travel back
    // to the caller's variable.
    session_.RegisterFunction("procedure Give(var target: Variant; o: Variant)", "", "",
                              [](TObject*, const TClassInfo*, Variant&, TfsMethodHelper* caller,
                                 const std::string&) { caller->SetParam(0, caller->GetParam(1)); });
    session_.RegisterArrayFunction("procedure GiveArray(var target: Variant; o: Variant)", "", "",
                                   [](TObject*, const TClassInfo*, Variant&, Variant& params, const std::string&) {
                                     params.ArrayPut({0}, params.ArrayGet({1}));
                                   });
    session_.RegisterFunction("procedure FailRef(var target: Variant)", "", "",
                              [](TObject*, const TClassInfo*, Variant&, TfsMethodHelper*, const std::string&) {
                                throw EConvertError("refused");
                              });
    session_.RegisterArrayFunction("procedure FailRefArray(var target: Variant)", "", "",
                                   [](TObject*, const TClassInfo*, Variant&, Variant&, const std::string&) {
                                     throw EConvertError("refused");
                                   });
    // As a script function the count is taken at an exact statement of the running program, not
    // just after it has ended.
    session_.RegisterFunction("function Alive: Integer", "", "",
                              [this](TObject*, const TClassInfo*, Variant& result, TfsMethodHelper*,
                                     const std::string&) { result = Variant(int32_t{log_->alive}); });
    session_.HostMode = 0;
  }

  // Runs a PascalScript program; false when it does not compile.
  bool Run(const std::string& code) {
    TfsRunOutcome outcome = RunScript(session_, "PascalScript", code, "");
    EXPECT_TRUE(outcome.Compiled) << code << "\n" << outcome.ErrorMsg;
    return outcome.Compiled;
  }
  std::string Var(const std::string& name) { return ResultValueText(session_.GetVariable(name)); }

  TfsScript session_;
  bool seen_ = false;
};

TEST_F(HostFunctionArguments, AnObjectPassedByValueIsReleasedWhenTheCallReturns) {
  const char* const calls[] = {"Take(o)", "TakeArray(o)", "try Fail(o) except end",
                               "try FailArray(o) except end"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    // The fixture is shared by the whole loop, so a true left by an earlier call has to be
    // cleared.
    seen_ = false;
    const std::string code = std::string("var o: Variant; before, after: Integer;\n"
                                         "begin o := CreateOleObject('QorTest.Recorder');\n"
                                         "  before := Alive; ") +
                             call + ";\n  o := Null; after := Alive; end.";
    // Stops the test here, since without a compiled run the variables below would say nothing
    // about this call.
    ASSERT_TRUE(Run(code));
    EXPECT_EQ(Var("before"), "1");
    // After o := Null the script holds nothing more, so a reference kept by the call would show as
    // 1 here.
    EXPECT_EQ(Var("after"), "0");
    // True only for calls whose text starts with Take; the failing functions throw without setting
    // seen_.
    if (std::string(call).rfind("Take", 0) == 0) {
      EXPECT_TRUE(seen_) << "the function saw the object";
    }
  }
}

TEST_F(HostFunctionArguments, AnObjectPassedByReferenceIsReleasedAfterItComesBack) {
  // Give(o, o) passes one variable as both target and source, so the object is copied onto itself.
  // The FailRef calls throw before anything is written to the target.
  const char* const calls[] = {"Give(o, o)", "GiveArray(o, o)", "try FailRef(o) except end",
                               "try FailRefArray(o) except end"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    const std::string code = std::string("var o: Variant; before, kept, after: Integer;\n"
                                         "begin o := CreateOleObject('QorTest.Recorder');\n"
                                         "  before := Alive; ") +
                             call + ";\n  kept := Alive; o := Null; after := Alive; end.";
    ASSERT_TRUE(Run(code));
    EXPECT_EQ(Var("before"), "1");
    // A release too many while copying back would already show as 0 here, and a missing one only
    // in the last count.
    EXPECT_EQ(Var("kept"), "1") << "the script's variable still holds the object";
    EXPECT_EQ(Var("after"), "0");
  }
}

TEST_F(HostFunctionArguments, AByReferenceArgumentStillComesBack) {
  for (const char* name : {"Give", "GiveArray"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Run(std::string("var kept: Variant; begin kept := 1; ") + name + "(kept, 'back'); end."));
    // The value that returns has another type as well: the variable goes in as the number 1 and
    // comes back as a string.
    EXPECT_EQ(Var("kept"), "\"back\"");
  }
}

}  // namespace
}  // namespace qor
