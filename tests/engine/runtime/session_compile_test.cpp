/*
 * Compiles small programs in four script languages and checks what Compile leaves in the session:
 * its result, the error message, position and unit, or a program that can be run. Every session
 * here gets the global session as its Parent and its language and text before Compile is called,
 * and Execute follows only a successful compile. Results are read back by variable name, so a
 * wrong parse shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/script.h"
#include "engine/frontend/language_registry.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"

namespace qor {
namespace {

void SetText(TfsScript& s, const std::string& language, const std::string& text) {
  s.SyntaxType = language;
  s.Lines.SetText(text);
}

TEST(SessionCompile, SyntaxErrorKeepsMessageAndPositionAndANewCompileClearsThem) {
  TfsScript s;
  s.Parent = GlobalSession();
  SetText(s, "PascalScript", "var x: Integer;\nbegin\n  x := ;\nend.");
  EXPECT_FALSE(s.Compile());
  EXPECT_NE(s.ErrorMsg, "");
  EXPECT_NE(s.ErrorPos, "");
  EXPECT_EQ(s.ErrorPos.substr(0, 2), "3:");
  EXPECT_EQ(SourcePosText(s.ErrorAt), s.ErrorPos);
  EXPECT_EQ(s.ErrorUnit, "");

  // Clear empties the item table, so the second text can declare x again. It keeps SyntaxType and
  // Lines, which is why SetText replaces both.
  s.Clear();
  SetText(s, "PascalScript", "var x: Integer;\nbegin\n  x := 6 * 7;\nend.");
  ASSERT_TRUE(s.Compile()) << s.ErrorMsg;
  EXPECT_EQ(s.ErrorMsg, "");
  EXPECT_EQ(s.ErrorPos, "");
  EXPECT_EQ(s.ErrorAt, TfsSourcePos{});
  s.Execute();
  EXPECT_EQ(s.GetVariable("x"), Variant(int32_t{42}));
}

TEST(SessionCompile, BuildErrorIsKeptWithItsPosition) {
  TfsScript s;
  s.Parent = GlobalSession();
  SetText(s, "PascalScript", "var x: Integer;\nbegin\n  y := 1;\nend.");
  EXPECT_FALSE(s.Compile());
  // The grammar accepts this text. The error arises when y is resolved, as only x is declared.
  EXPECT_EQ(s.ErrorMsg, "Undeclared identifier: 'y'");
  EXPECT_EQ(s.ErrorPos.substr(0, 2), "3:");
  EXPECT_EQ(SourcePosText(s.ErrorAt), s.ErrorPos);
}

// Texts that no statement can read to their end fail; a lone ";" in JScript is an empty
// statement; REM comments in any case and a byte order mark leave the program whole.
TEST(SessionCompile, TheWholeTextIsCompiledOrItFails) {
  // In the first case "x = 2" is already a whole statement, so 1:7 is the column of the "*", the
  // first character that cannot begin a statement.
  struct Case {
    const char* language;
    const char* text;
    const char* error;  // empty: compiles, and y is 2 after the run
  } const cases[] = {
      {"JScript", "x = 2 * -3;", "1:7: Statement expected"},
      {"JScript", "x = 1;; y = 2;", ""},
      {"JScript", ";;; y = 2;;", ""},
      {"JScript", "x = 0; if (x) ; else y = 2;", ""},
      {"JScript", "x = 1;\n/* y = 2;", "2:1: Unterminated comment"},
      {"BasicScript", "x = 1\nREM note\ny = 2", ""},
      {"BasicScript", "x = 1\nREM\nrEm\ny = 2", ""},
      {"BasicScript", "x = 1\n* 2\ny = 2", "2:1: Statement expected"},
      {"JScript", "\xEF\xBB\xBFy = 2;", ""},
      {"BasicScript", "\xEF\xBB\xBFy = 2", ""},
      {"PascalScript", "\xEF\xBB\xBFvar y: Integer; begin y := 2 end.", ""},
      {"C++Script", "\xEF\xBB\xBFint y; { y = 2; }", ""},
  };
  for (const Case& c : cases) {
    TfsScript s;
    s.Parent = GlobalSession();
    SetText(s, c.language, c.text);
    const bool compiled = s.Compile();
    EXPECT_EQ(compiled, *c.error == '\0') << c.text;
    if (!compiled) {
      EXPECT_EQ(s.ErrorPos + ": " + s.ErrorMsg, c.error) << c.text;
      continue;
    }
    s.Execute();
    EXPECT_EQ(s.GetVariable("y"), Variant(int32_t{2})) << c.text;
  }
}

// Failures raised while compiling are compile errors with a message and a position: at the
// clause or directive that caused them, else at the start of the text.
TEST(SessionCompile, FailuresRaisedWhileCompilingAreCompileErrors) {
  // Registering accepts the malformed grammar text; the failure appears when Compile needs the
  // language.
  RegisterLanguage("BrokenGrammar", "<language><unclosed");
  struct Case {
    const char* language;
    const char* text;
    const char* message;
    const char* pos;
    const char* unit;
  };
  // Column 11 is where the name starts after "#language ", and 2:3 is the import behind its two
  // blanks of indentation.
  const Case cases[] = {
      {"Klingon", "begin end.", "Language 'Klingon' not found", "1:1", ""},
      {"BrokenGrammar", "begin end.", "Invalid file format", "1:1", ""},
      {"PascalScript", "#language Klingon\nbegin end.", "Language 'Klingon' not found", "1:11", ""},
      {"PascalScript", "uses 'no such unit file.pas'; begin end.",
       "Cannot open file 'no such unit file.pas'", "1:1", ""},
      {"JScript", "x = 1;\n  import \"no such unit file.js\";",
       "Cannot open file 'no such unit file.js'", "2:3", ""},
  };
  for (const Case& c : cases) {
    TfsScript s;
    s.Parent = GlobalSession();
    SetText(s, c.language, c.text);
    EXPECT_FALSE(s.Compile()) << c.text;
    EXPECT_EQ(s.ErrorMsg, c.message) << c.text;
    EXPECT_EQ(s.ErrorPos, c.pos) << c.text;
    EXPECT_EQ(SourcePosText(s.ErrorAt), c.pos) << c.text;
    EXPECT_EQ(s.ErrorUnit, c.unit) << c.text;
  }
}

// A unit that names a unit that cannot be read holds the error.
TEST(SessionCompile, UnreadableUnitOfAUnitIsTheOuterUnitsError) {
  TfsScript s;
  s.Parent = GlobalSession();
  // Serves outer.pas from memory and raises for other names, so the exception passes through the
  // compile of outer.pas.
  s.OnGetUnit = [](TfsScript*, const std::string& name, std::string& text) {
    if (name != "outer.pas") throw EFOpenError("Cannot open file '" + name + "'");
    text = "uses 'inner.pas';\r\nbegin end.";
  };
  SetText(s, "PascalScript", "uses 'outer.pas'; begin end.");
  EXPECT_FALSE(s.Compile());
  EXPECT_EQ(s.ErrorMsg, "Cannot open file 'inner.pas'");
  // Both uses clauses stand at 1:1 of their own text, so ErrorUnit is what tells the inner one
  // from the outer one.
  EXPECT_EQ(s.ErrorPos, "1:1");
  EXPECT_EQ(s.ErrorUnit, "outer.pas");
}

TEST(SessionCompile, CompiledProgramRunsAgainWithValuesKept) {
  TfsScript s;
  s.Parent = GlobalSession();
  SetText(s, "JScript", "n = n + 1;");
  // Setting n before Compile gives the first run a number to add to. Compile leaves the variable
  // in place, and two runs take it from 0 to 2.
  s.SetVariable("n", Variant(int32_t{0}));
  ASSERT_TRUE(s.Compile()) << s.ErrorMsg;
  s.Execute();
  s.Execute();
  EXPECT_EQ(s.GetVariable("n"), Variant(int32_t{2}));
}

TEST(SessionCompile, RunLineReachesTheInstanceHandlerFromAProcedure) {
  TfsScript s;
  s.Parent = GlobalSession();
  std::vector<TfsScript*> senders;
  s.OnRunLine = [&](TfsScript* sender, const std::string&, const std::string&) {
    senders.push_back(sender);
  };
  SetText(s, "PascalScript",
          "var x: Integer;\nprocedure P;\nbegin\n  x := 1;\nend;\nbegin\n  P;\nend.");
  ASSERT_TRUE(s.Compile()) << s.ErrorMsg;
  s.Execute();
  auto* p = dynamic_cast<TfsProcVariable*>(s.FindLocal("P"));
  ASSERT_NE(p, nullptr);
  // The call of P in the main program gives the first notice and x := 1 in the body the second.
  // The handler is set on s alone, so the second notice came up the parent chain, yet it names the
  // procedure's local session as sender.
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[0], &s);
  EXPECT_EQ(senders[1], p->LocalSession.get());
}

}  // namespace
}  // namespace qor
