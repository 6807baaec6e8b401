// Automation objects in scripts: created by CreateOleObject from a registered identifier and
// driven late-bound. The test object records each call: the object, member, kind, arguments
// (in block order), the named property-put argument and whether a result was asked for.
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

using test::TTestAutomation;

// RecorderTest registers the recorder before each test and checks afterwards that no recorder is
// still alive. A session must therefore be gone before the test body returns, since its script
// variables may hold the last references.
class OleScriptTest : public test::RecorderTest {
 protected:
  // Runs a program in a fresh session and returns the named variable.
  Variant Run(const std::string& language, const std::string& code,
              const std::string& variable = "r") {
    // The session is local, so its variables release their recorders when Run returns. The calls
    // can still be read afterwards because the fixture holds the shared log.
    TfsScript session;
    TfsRunOutcome outcome = RunScript(session, language, code, variable);
    // A non-fatal check, because the fatal gtest macros only compile in functions that return
    // void.
    EXPECT_TRUE(outcome.Compiled) << code << "\n" << outcome.ErrorMsg << " at "
                                  << outcome.ErrorLine << ":" << outcome.ErrorColumn;
    return outcome.Result;
  }

  // The calls as "object.Member kK (args) [named ids] R", separated by "; ".
  std::string Calls() const {
    // Arguments keep the order of the block, last one first, so a script's Cells(1, 2) is written
    // as "(2,1)".
    std::string text;
    for (const TTestAutomation::Call& call : log_->calls) {
      if (!text.empty()) text += "; ";
      // The flags are a sum of the dispatch kinds: 1 for a method, 2 for a property get, 4 for a
      // property put. A read such as o.Visible gives k3, as a late-bound caller cannot tell a
      // property from a method.
      text += call.object + "." + call.member + " k" + std::to_string(call.flags) + " (";
      for (size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) text += ",";
        text += call.args[i].ToStr();
      }
      text += ")";
      // A property put carries its value under the named id -3, DISPID_PROPERTYPUT, and the
      // recorder refuses a put without it.
      for (int32_t id : call.named) text += " N" + std::to_string(id);
      if (call.wantsResult) text += " R";
    }
    return text;
  }
};

TEST_F(OleScriptTest, CallKindsArgumentOrderAndPropertyPutInEveryLanguage) {
  // Quit stands as a statement, so it is a plain method call without a result. Cells has to ask
  // for a result, because Value is then set on the object it returns. That object is named
  // "Cells(1,2)" in script order, since the recorder turns the block order back.
  const std::string expected =
      "root.Visible k3 () R; root.Quit k1 (); root.Cells k3 (2,1) R; "
      "Cells(1,2).Value k4 (x) N-3";
  struct Case {
    const char* language;
    const char* code;
  };
  const Case cases[] = {
      {"PascalScript",
       "var o, v: Variant; begin o := CreateOleObject('QorTest.Recorder'); v := o.Visible; "
       "o.Quit; o.Cells(1, 2).Value := 'x'; end."},
      {"JScript",
       "var o = CreateOleObject(\"QorTest.Recorder\"); var v = o.Visible; o.Quit(); "
       "o.Cells(1, 2).Value = \"x\";"},
      {"C++Script",
       "Variant o, v; { o = CreateOleObject(\"QorTest.Recorder\"); v = o.Visible; o.Quit(); "
       "o.Cells(1, 2).Value = \"x\"; }"},
      {"BasicScript",
       "Dim o, v\r\no = CreateOleObject(\"QorTest.Recorder\")\r\nv = o.Visible\r\no.Quit\r\n"
       "o.Cells(1, 2).Value = \"x\"\r\n"},
  };
  for (const Case& c : cases) {
    // All four languages share one log, so the calls of the previous language must go before the
    // next run is compared.
    log_->calls.clear();
    Run(c.language, c.code);
    EXPECT_EQ(Calls(), expected) << c.language;
  }
}

TEST_F(OleScriptTest, ValuesComeBackFromTheObject) {
  // Assigning Item('b') replaces 'two' under the existing key, so Count stays at 2 and the last
  // part reads "three".
  const Variant r = Run("PascalScript",
                        "var o, r: Variant; begin o := CreateOleObject('QorTest.Recorder'); "
                        "o.Add('a', 1); o.Add('b', 'two'); o.Item('b') := 'three'; "
                        "r := IntToStr(o.Count) + ' ' + IntToStr(o.Item('a')) + ' ' + o.Item('b'); "
                        "end.");
  EXPECT_EQ(r, Variant("2 1 three"));
  EXPECT_EQ(log_->created, 1);
}

TEST_F(OleScriptTest, ObjectsTravelAsArguments) {
  // The dictionary in o holds p itself. Setting Value to 5 through Item('k') is therefore seen
  // when p.Value is read.
  const Variant r = Run("PascalScript",
                        "var o, p, r: Variant; begin o := CreateOleObject('QorTest.Recorder'); "
                        "p := CreateOleObject('QorTest.Recorder'); o.Add('k', p); "
                        "o.Item('k').Value := 5; r := p.Value; end.");
  EXPECT_EQ(r, Variant(int32_t{5}));
  // One for o and one for p: neither Add nor Item makes a new recorder.
  EXPECT_EQ(log_->created, 2);
}

// Once the script lets go of its objects they are freed, while the compiled program lives on:
// the members called keep neither their arguments nor the object they were called on.
TEST_F(OleScriptTest, MembersCalledKeepNoObjectAlive) {
  // The forms differ in where a reference could linger: a call with a result, one without, an
  // indexed put, an object as the value put, and a call that fails.
  const char* const calls[] = {"n := o.Echo(p)", "o.Echo(p)", "o.Echo(p) := 1", "o.Value := p",
                               "try o.Fail(p) except end"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    // This session stays in scope past the check of alive below. With Run it would already be
    // destroyed, which would hide a reference kept by the compiled program.
    TfsScript session;
    const std::string code = std::string("var o, p: Variant; n: Integer; begin "
                                         "o := CreateOleObject('QorTest.Recorder'); "
                                         "p := CreateOleObject('QorTest.Recorder'); ") +
                             call + "; o := Null; p := Null end.";
    const TfsRunOutcome outcome = RunScript(session, "PascalScript", code, "n");
    ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
    EXPECT_EQ(log_->alive, 0);
  }
}

TEST_F(OleScriptTest, UnknownMemberFailsAtRunTimeWithItsName) {
  // Compile and Execute are called separately here, so that the state between the two can be
  // checked.
  TfsScript session;
  session.Parent = GlobalSession();
  session.Lines.SetText(
      "var o, r: Variant; begin o := CreateOleObject('QorTest.Recorder'); "
      "try o.Visibel := 1 except r := ExceptionClassName + '|' + ExceptionMessage end; "
      "try r := r + '|' + o.Fail except r := r + '|' + ExceptionMessage end; end.");
  ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
  // The misspelled member has compiled, and compiling has created nothing: names are looked up
  // only when the statement runs.
  EXPECT_EQ(log_->created, 0);
  session.Execute();
  // The first code is the one Invoke returns for an unknown id, not the one from the name lookup.
  // The second is DISP_E_EXCEPTION, where source, description and help file come from what the
  // recorder filled in; its own code 1001 does not appear.
  EXPECT_EQ(session.GetVariable("r"),
            Variant("Exception|OLE error 80020003: Visibel: Member not found|"
                    "OLE error 80020009: Fail: Exception occurred\r\n"
                    "Source        ::  TestServer\r\n"
                    "Description ::  It broke\r\n"
                    "Help File     ::  help.hlp"));
  // Uncaught, the same error leaves the run.
  TfsScript other;
  try {
    RunScript(other, "PascalScript",
              "var o: Variant; begin o := CreateOleObject('QorTest.Recorder'); o.Quitt; end.", "");
    ADD_FAILURE() << "the misspelled member was accepted";
  } catch (const Exception& e) {
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning of the message and leaves the system wording open.
    EXPECT_EQ(e.Message().rfind("OLE error 80020003: Quitt: ", 0), 0u) << e.Message();
  }
}

TEST_F(OleScriptTest, CallResultIsDispatchedAtRunTimeOnly) {
  TfsScript session;
  session.Parent = GlobalSession();
  // The put is made directly on a call result, so no variable is there to hold the object.
  session.Lines.SetText("begin CreateOleObject('QorTest.Recorder').Visible := True; end.");
  ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
  // A compiler that evaluated the call early, to learn about its result, would show up here as a
  // count of 1.
  EXPECT_EQ(log_->created, 0) << "the build created the object";
  session.Execute();
  EXPECT_EQ(log_->created, 1);
  EXPECT_EQ(Calls(), "root.Visible k4 (True) N-3");
}

TEST_F(OleScriptTest, IdentifiersIgnoreCaseAndUnknownOnesFail) {
  EXPECT_EQ(Run("PascalScript",
                "var r: Variant; begin r := VarType(CreateOleObject('qortest.RECORDER')) end."),
            Variant(int32_t{varDispatch}));
  // A failed creation raises EOleSysError, whereas a failed member call raises a plain Exception.
  EXPECT_EQ(Run("PascalScript",
                "var r: Variant; begin try CreateOleObject('QorTest.Missing') except "
                "r := ExceptionClassName + ': ' + ExceptionMessage end end."),
            Variant("EOleSysError: Invalid class string"));
}

#ifdef _WIN32
// The system's COM behind the same script code.
TEST(OleSystemScripts, ScriptingDictionary) {
  TfsScript session;
  const Variant r =
      RunScript(session, "PascalScript",
                "var d, r: Variant; s: String; begin d := CreateOleObject('Scripting.Dictionary'); "
                "d.Add('a', 1); d.Item('b') := 'x'; "
                "r := IntToStr(d.Count) + ' ' + IntToStr(d.Item('a')) + ' ' + d.Item('b'); "
                "try d.Ad('c', 2) except s := ExceptionMessage end; r := r + '|' + s; end.",
                "r")
          .Result;
  const std::string text = r.AsString();
  EXPECT_EQ(text.substr(0, text.find('|')), "2 1 x");
  const std::string message = text.substr(text.find('|') + 1);
  // The checks below take parts starting at position 18, and substr throws when the start lies
  // past the end, so a short message ends the test here.
  ASSERT_GE(message.size(), 22u) << message;
  EXPECT_EQ(message.substr(0, 10), "OLE error ");
  // "OLE error " fills positions 0 to 9 and eight uppercase hexadecimal digits fill 10 to 17, so
  // the first other character is at 18.
  EXPECT_EQ(message.find_first_not_of("0123456789ABCDEF", 10), 18u) << message;
  EXPECT_EQ(message.substr(18, 6), ": Ad: ") << message;
}

// Script objects and arrays stored in a system object come back as they went in.
TEST_F(OleScriptTest, SystemObjectKeepsScriptObjectsAndArrays) {
  // The 5 was set through the dictionary and is read back from o. The array returns with length 3
  // and its elements 'x' and 2.5, and Keys gives two names in the order they were added.
  const Variant r = Run(
      "PascalScript",
      "var d, o, a, k, r: Variant; begin d := CreateOleObject('Scripting.Dictionary'); "
      "o := CreateOleObject('QorTest.Recorder'); d.Add('obj', o); d.Item('obj').Value := 5; "
      "a := VarArrayCreate([0, 2], varVariant); a[0] := 'x'; a[2] := 2.5; d.Add('arr', a); "
      "a := d.Item('arr'); k := d.Keys; "
      "r := IntToStr(o.Value) + ' ' + IntToStr(Length(a)) + a[0] + FloatToStr(a[2]) + ' ' + "
      "IntToStr(Length(k)) + k[0] + k[1]; end.");
  EXPECT_EQ(r, Variant("5 3x2.5 2objarr"));
  EXPECT_EQ(log_->created, 1);
  // Only the put and the read made by the script are logged; storing the recorder in the
  // dictionary calls none of its members.
  EXPECT_EQ(Calls(), "root.Value k4 (5) N-3; root.Value k3 () R");
}
#endif

}  // namespace
}  // namespace qor
