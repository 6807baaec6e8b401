/*
 * Compiles small scripts in a TfsScript and checks what the session holds afterwards. A syntax or
 * build error makes Compile return false and leaves message and position in the session, while
 * other failures come out as exceptions. After a successful compile, Execute runs the program, and
 * its variables are read back by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/script.h"
#include "engine/frontend/language_registry.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"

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
  // The position is "line:column"; only the line is compared, here the third, where the expression
  // is missing.
  EXPECT_EQ(s.ErrorPos.substr(0, 2), "3:");
  EXPECT_EQ(s.ErrorUnit, "");

  // The same session is used again, so the old error must be gone after the next compile.
  s.Clear();
  SetText(s, "PascalScript", "var x: Integer;\nbegin\n  x := 6 * 7;\nend.");
  ASSERT_TRUE(s.Compile()) << s.ErrorMsg;
  EXPECT_EQ(s.ErrorMsg, "");
  EXPECT_EQ(s.ErrorPos, "");
  s.Execute();
  EXPECT_EQ(s.GetVariable("x"), Variant(int32_t{42}));
}

TEST(SessionCompile, BuildErrorIsKeptWithItsPosition) {
  TfsScript s;
  s.Parent = GlobalSession();
  SetText(s, "PascalScript", "var x: Integer;\nbegin\n  y := 1;\nend.");
  EXPECT_FALSE(s.Compile());
  EXPECT_EQ(s.ErrorMsg, "Undeclared identifier: 'y'");
  EXPECT_EQ(s.ErrorPos.substr(0, 2), "3:");
}

TEST(SessionCompile, UnknownLanguageRaisesOutOfCompile) {
  TfsScript s;
  SetText(s, "Klingon", "begin end.");
  try {
    s.Compile();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Language 'Klingon' not found");
  }
}

// Failures that are not syntax or build errors leave Compile as exceptions.
TEST(SessionCompile, OtherFailuresOfACompileRaise) {
  // Registering a malformed grammar raises nothing here; the failure appears when a script in that
  // language is compiled.
  RegisterLanguage("BrokenGrammar", "<language><unclosed");
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {
      {"PascalScript", "uses 'no such unit file.pas'; begin end."},
      {"BrokenGrammar", "begin end."},
  };
  for (const Case& c : cases) {
    TfsScript s;
    s.Parent = GlobalSession();
    SetText(s, c.language, c.text);
    EXPECT_THROW(s.Compile(), Exception) << c.text;
    EXPECT_EQ(s.ErrorMsg, "") << c.text;
  }
}

TEST(SessionCompile, CompiledProgramRunsAgainWithValuesKept) {
  TfsScript s;
  s.Parent = GlobalSession();
  SetText(s, "JScript", "n = n + 1;");
  // Set before compiling. The two runs take n from 0 to 1 to 2, so Execute does not reset it.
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
  ASSERT_EQ(senders.size(), 2u);
  // The call of P reports the main session, then the line inside P reports the procedure's own
  // session, although the handler was set only on s.
  EXPECT_EQ(senders[0], &s);
  EXPECT_EQ(senders[1], p->LocalSession.get());
}

}  // namespace
}  // namespace qor
