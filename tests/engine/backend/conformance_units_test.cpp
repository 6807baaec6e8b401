// Units: built into the program's scope at the place of their uses clause, with their own
// unit name on items, statements and errors; IL supplied by the host instead of the parsed
// unit; failures of the build that carry no message.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/helpers.h"
#include "platform/exceptions.h"
#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

// The IL the PascalScript grammar gives for the unit text
//   var k: Integer; procedure Q; begin k := k + 1; s := Text(k * 2, k) end; begin k := 10 end.
// written on the lines and columns of kUnitSource below.
constexpr const char* kUnitIL =
    "<?xml version=\"1.0\"?><program><var pos=\"1:5\"><ident text=\"k\" pos=\"1:6\"/>"
    "<type text=\"Integer\" pos=\"1:15\"/></var><procedure pos=\"2:1\"><name text=\"Q\" "
    "pos=\"2:12\"/><compoundstmt pos=\"3:1\"><assignstmt pos=\"4:3\"><dsgn pos=\"4:3\"><node "
    "text=\"k\" pos=\"4:4\"/></dsgn><expr pos=\"4:8\" pos1=\"4:13\"><dsgn pos=\"4:8\"><node "
    "text=\"k\" pos=\"4:9\"/></dsgn><op text=\"+\" pos=\"4:11\"/><number text=\"1\" "
    "pos=\"4:13\"/></expr></assignstmt><assignstmt pos=\"5:3\"><dsgn pos=\"5:3\"><node "
    "text=\"s\" pos=\"5:4\"/></dsgn><expr pos=\"5:8\" pos1=\"5:22\"><dsgn pos=\"5:8\"><node "
    "text=\"Text\" pos=\"5:12\"/><expr pos=\"5:13\" pos1=\"5:18\"><dsgn pos=\"5:13\"><node "
    "text=\"k\" pos=\"5:14\"/></dsgn><op text=\"*\" pos=\"5:16\"/><number text=\"2\" "
    "pos=\"5:18\"/></expr><expr pos=\"5:20\" pos1=\"5:21\"><dsgn pos=\"5:20\"><node "
    "text=\"k\" pos=\"5:21\"/></dsgn></expr></dsgn></expr></assignstmt></compoundstmt>"
    "</procedure><compoundstmt pos=\"7:1\"><assignstmt pos=\"7:7\"><dsgn pos=\"7:7\"><node "
    "text=\"k\" pos=\"7:8\"/></dsgn><expr pos=\"7:12\" pos1=\"7:14\"><number text=\"10\" "
    "pos=\"7:14\"/></expr></assignstmt></compoundstmt><types/></program>";

constexpr const char* kUnitSource =
    "var k: Integer;\nprocedure Q;\nbegin\n  k := k + 1;\n  s := Text(k * 2, k)\nend;\n"
    "begin k := 10 end.";

class Units : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Parent = GlobalSession();
    session.HostMode = 1;
    session.RegisterFunction("macrofunction Text(a, b: Variant): String", "", "",
                             [](TObject*, const TClassInfo*, Variant& result,
                                TfsMethodHelper* caller, const std::string&) {
                               result = Variant(caller->GetParam(0).AsString() + "|" +
                                                caller->GetParam(1).AsString());
                             });
    session.RegisterFunction("function Quiet: Integer", "", "",
                             [](TObject*, const TClassInfo*, Variant&, TfsMethodHelper*,
                                const std::string&) { throw EConvertError(""); });
    session.RegisterVariable("s", "String", Variant(std::string()));
    session.HostMode = 0;
    session.OnGetUnit = [this](TfsScript*, const std::string& name, std::string& text) {
      for (const auto& [unit, source] : units)
        if (unit == name) text = source;
    };
  }
  void TearDown() override { session.Clear(); }

  std::string Text(const char* name) { return ResultValueText(session.GetVariable(name)); }

  TfsScript session;
  std::vector<std::pair<std::string, std::string>> units;
};

TEST_F(Units, UnitIsBuiltIntoTheProgramAtItsUsesClause) {
  units = {{"u.pas", "var n: Integer;\nfunction Twice(a: Integer): Integer; begin Result := a * 2 end;\n"
                     "begin n := Twice(5) end."}};
  std::vector<std::pair<std::string, std::string>> lines;
  session.OnRunLine = [&lines](TfsScript*, const std::string& unit, const std::string& pos) {
    lines.emplace_back(unit, pos);
  };
  TfsRunOutcome outcome =
      RunScript(session, kPascal, "uses 'u.pas';\nvar x: Integer;\nbegin x := n + Twice(1) end.", "x");
  session.OnRunLine = nullptr;
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
  EXPECT_EQ(ResultValueText(outcome.Result), "12");
  // The unit's own statements run first, at the place of the uses clause; its routine's
  // statements keep its name when the main text calls it.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"u.pas", "3:7"}, {"u.pas", "2:44"}, {"", "3:7"}, {"u.pas", "2:44"}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(session.FindLocal("n")->Unit.Name(), "u.pas");
  EXPECT_EQ(session.FindLocal("Twice")->Unit.Name(), "u.pas");
  EXPECT_EQ(session.FindLocal("x")->Unit.Name(), "");
}

TEST_F(Units, BuildErrorsNameTheirUnit) {
  units = {{"u.pas", "var n: Integer;\nbegin\n  n := nope\nend."}};
  TfsRunOutcome outcome = RunScript(session, kPascal, "uses 'u.pas';\nbegin end.", "");
  EXPECT_EQ(outcome.ErrorMsg, "Undeclared identifier: 'nope'");
  EXPECT_EQ(outcome.ErrorUnit, "u.pas");
  EXPECT_EQ(outcome.ErrorLine, 3);
  // An error in the main text after a unit that built is the main text's.
  units = {{"u.pas", "var n: Integer; begin end."}};
  outcome = RunScript(session, kPascal, "uses 'u.pas';\nbegin n := nope end.", "");
  EXPECT_EQ(outcome.ErrorMsg, "Undeclared identifier: 'nope'");
  EXPECT_EQ(outcome.ErrorUnit, "");
  EXPECT_EQ(outcome.ErrorLine, 2);
}

// The host's IL replaces the parsed unit; a macro there gets no source text to hand on.
TEST_F(Units, HostSuppliedIL) {
  units = {{"u.pas", "begin end."}};
  session.OnGetILUnit = [](TfsScript*, const std::string& name, std::string& text) {
    if (name == "u.pas") text = kUnitIL;
  };
  TfsRunOutcome outcome = RunScript(session, kPascal, "uses 'u.pas'; begin Q end.", "k");
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
  EXPECT_EQ(ResultValueText(outcome.Result), "11");
  EXPECT_EQ(Text("s"), "\"|\"");
  // The same unit parsed from its text hands on the text of the arguments.
  units = {{"u.pas", kUnitSource}};
  session.OnGetILUnit = [](TfsScript*, const std::string&, std::string& text) { text.clear(); };
  outcome = RunScript(session, kPascal, "uses 'u.pas'; begin Q end.", "k");
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
  EXPECT_EQ(ResultValueText(outcome.Result), "11");
  EXPECT_EQ(Text("s"), "\"k * 2|k\"");
  session.OnGetILUnit = nullptr;
}

TEST_F(Units, FailuresOfTheHostsILEndTheBuild) {
  units = {{"u.pas", "begin end."}};
  session.OnGetILUnit = [](TfsScript*, const std::string&, std::string&) {
    throw Exception("no IL for this unit");
  };
  TfsRunOutcome outcome = RunScript(session, kPascal, "uses 'u.pas'; begin end.", "");
  EXPECT_EQ(outcome.ErrorMsg, "no IL for this unit");
  EXPECT_EQ(outcome.ErrorUnit, "u.pas");
  session.OnGetILUnit = [](TfsScript*, const std::string&, std::string& text) {
    text = "<program><var>";
  };
  outcome = RunScript(session, kPascal, "uses 'u.pas'; begin end.", "");
  EXPECT_FALSE(outcome.Compiled);
  EXPECT_FALSE(outcome.ErrorMsg.empty());
  EXPECT_EQ(outcome.ErrorUnit, "u.pas");
  session.OnGetILUnit = nullptr;
}

// Statements of a host's IL that lack their condition or bound are left out, not run with a
// part missing.
TEST_F(Units, IncompleteLoopsOfHostILAreLeftOut) {
  units = {{"u.pas", "begin end."}};
  session.OnGetILUnit = [](TfsScript*, const std::string&, std::string& text) {
    text =
        "<?xml version=\"1.0\"?><program><var pos=\"1:1\"><ident text=\"k\" pos=\"1:1\"/><type text=\"Integer\" "
        "pos=\"1:1\"/></var><compoundstmt pos=\"1:1\"><repeatstmt pos=\"1:1\"><inverse/>"
        "</repeatstmt><forstmt pos=\"1:1\"><ident text=\"k\" pos=\"1:1\"/><expr pos=\"1:1\">"
        "<number text=\"1\" pos=\"1:1\"/></expr><downto/></forstmt></compoundstmt></program>";
  };
  TfsRunOutcome outcome = RunScript(session, kPascal, "uses 'u.pas'; begin k := 2 end.", "k");
  session.OnGetILUnit = nullptr;
  ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
  EXPECT_EQ(ResultValueText(outcome.Result), "2");
}

// A failure whose message is empty still makes the compile fail: its class name stands in.
TEST_F(Units, FailureWithoutMessageIsReportedByItsClass) {
  TfsRunOutcome outcome = RunScript(session, kPascal, "const C = Quiet; var x: Integer;\nbegin x := 1 end.", "x");
  EXPECT_FALSE(outcome.Compiled);
  EXPECT_EQ(outcome.ErrorMsg, "EConvertError");
  EXPECT_EQ(ResultValueText(outcome.Result), "\"\"");  // nothing ran
}

}  // namespace
}  // namespace qor::testing_scripts
