// Lingo calls of runPas, runJS, runCPP and runVB through the library's entry points: the
// language each method selects, the result kinds Lingo receives, compile errors reported to
// the movie's CodeError handler, run-time errors, and arguments a caller gets wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/xtra/qorscript_host.h"

namespace qor::test {
namespace {

using QorScriptRun = QorScriptHost;

const char* MethodName(MoaLong method) {
  static const char* const names[] = {"new", "forget", "runPas", "runJS", "runCPP", "runVB"};
  return method >= 0 && method < kMethodCount ? names[method] : "?";
}

TEST_F(QorScriptRun, EachMethodRunsItsOwnLanguage) {
  struct Case {
    MoaLong method;
    const char* code;
    const char* result;
  } const cases[] = {
      {kRunPas, "var x: Integer;\r\nbegin\r\n  x := 42;\r\nend.\r\n", "42"},
      {kRunJS, "var x = 1.5;\n", "1.5"},
      {kRunCPP, "string x;\n{\n  x = \"abc\";\n}\n", "\"abc\""},
      {kRunVB, "Dim x\nx = True\n", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MethodName(c.method));
    EXPECT_EQ(RunOnce(c.method, c.code, "x"), c.result);
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{});
  }
}

TEST_F(QorScriptRun, OneTextIsReadByEachMethodInADifferentLanguage) {
  struct Case {
    MoaLong method;
    const char* result;
    std::vector<std::string> calls;
  } const cases[] = {
      {kRunPas, "\"\"", {"CodeError(1, 1, \"'BEGIN' expected\")"}},
      {kRunJS, "42", {}},
      {kRunCPP, "\"\"", {"CodeError(1, 1, \"'{' expected\")"}},
      {kRunVB, "\"\"", {"CodeError(1, 7, \"End of line expected\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MethodName(c.method));
    EXPECT_EQ(RunOnce(c.method, "x = 42;\n", "x"), c.result);
    EXPECT_EQ(TakeHandlerCalls(), c.calls);
  }
}

TEST_F(QorScriptRun, ResultKindsArriveAsLingoValues) {
  struct Case {
    const char* assignment;  // to the Variant x, or nothing
    const char* result;
  } const cases[] = {
      {"x := 42", "42"},
      {"x := -7", "-7"},
      {"x := 1.5", "1.5"},
      {"x := 3 / 2", "1.5"},
      {"x := 'abc'", "\"abc\""},
      {"x := ''", "\"\""},
      {"x := True", "1"},
      {"x := False", "0"},
      {"x := 1 = 1", "1"},
      {"x := Null", "\"\""},
      {"", "\"\""},  // never assigned: Empty
  };
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    const std::string code = std::string("var x: Variant;\nbegin\n  ") + c.assignment + ";\nend.\n";
    EXPECT_EQ(Run(script, kRunPas, code, "x"), c.result);
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{});
  }
  Free(script);
}

// The library formats dates in the user's locale, so only the shape of the text is checked
// here: a string with the year, and a time part only when the time is not midnight.
TEST_F(QorScriptRun, DateTimesArriveAsText) {
  using ::testing::HasSubstr;
  using ::testing::Not;
  using ::testing::StartsWith;
  struct Case {
    const char* value;
    const char* timePart;  // nullptr: no time part
  } const cases[] = {
      {"EncodeDate(2024, 3, 5)", nullptr},
      {"EncodeDate(2024, 3, 5) + 0.5", ":00:00"},
      {"StrToDateTime('3/5/2024 14:07:09')", ":07:09"},
  };
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string code = std::string("var x: Variant;\nbegin\n  x := ") + c.value + ";\nend.\n";
    const std::string result = Run(script, kRunPas, code, "x");
    EXPECT_THAT(result, StartsWith("\""));
    EXPECT_THAT(result, HasSubstr("2024"));
    if (c.timePart) EXPECT_THAT(result, HasSubstr(c.timePart));
    else EXPECT_THAT(result, Not(HasSubstr(":")));
  }
  Free(script);
}

TEST_F(QorScriptRun, ReturnVarNamesAreLookedUpInTheSessionAndTheGlobalOne) {
  struct Case {
    const char* returnVar;
    const char* result;
  } const cases[] = {
      {"x", "5"},
      {"X", "5"},        // names compare without regard to case
      {"y", "\"\""},     // undeclared: Null, the empty string
      {"", "\"\""},      // the empty name names nothing
      {"True", "1"},     // a system constant
      {"varString", "256"},
  };
  const char* code = "var x: Integer;\nbegin\n  x := 5;\nend.\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("returnVar ") + c.returnVar);
    EXPECT_EQ(RunOnce(kRunPas, code, c.returnVar), c.result);
  }
  // The session's nameless entries (an array's element helper here) are not reachable.
  EXPECT_EQ(RunOnce(kRunPas, "var a: array[3] of Integer;\nbegin\n  a[2] := 7;\nend.\n", ""), "\"\"");
}

TEST_F(QorScriptRun, ResultsWithoutALingoValueLeaveTheHostsResult) {
  struct Case {
    const char* code;
    const char* what;
    std::vector<std::string> calls;
  } const cases[] = {
      {"var x: Variant;\nbegin\n  x := VarArrayCreate([0, 2], varVariant);\nend.\n", "an array", {}},
      {"var x: Variant;\nbegin\n  x := 3000000000;\nend.\n", "an integer beyond 32 bits", {}},
      {"var x: Variant;\nbegin\n  x := 1;\n  x := x div 0;\nend.\n", "a run-time error",
       {"RuntimeError(4, 3, \"Division by zero\")"}},
      {"var x: Variant;\nbegin\n  x := 1;\n  RaiseException('stop');\nend.\n", "a raised exception",
       {"RuntimeError(4, 3, \"stop\")"}},
  };
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Call(script, kRunPas, {V().NewString(c.code), V().NewString("x")}, V().NewString("preset")),
              "\"preset\"");
    EXPECT_EQ(TakeHandlerCalls(), c.calls) << "no CodeError for what compiled";
  }
  // The instance is still usable afterwards.
  EXPECT_EQ(Run(script, kRunPas, "var x: Integer;\nbegin\n  x := 3;\nend.\n", "x"), "3");
  Free(script);
}

TEST_F(QorScriptRun, AnUncaughtRunTimeErrorCallsRuntimeErrorWithLineColumnAndMessage) {
  struct Case {
    MoaLong method;
    const char* code;
    const char* call;
  } const cases[] = {
      {kRunPas, "procedure P(n: Integer);\nbegin\n  n := n div 0\nend;\nbegin\n  P(1)\nend.\n",
       "RuntimeError(3, 3, \"Division by zero\")"},
      {kRunJS, "var a = 1;\nvar b = [1];\nb[a + 4] = 2;\n",
       "RuntimeError(3, 1, \"Variant or safe array index out of bounds\")"},
      {kRunCPP, "int a;\n{\n  a = 0;\n  a = 5 % a;\n}\n", "RuntimeError(4, 3, \"Division by zero\")"},
      {kRunVB, "Dim a\na = 0\nIf a = 0 Then\n  a = 1 Mod a\nEnd If\n", "RuntimeError(4, 3, \"Division by zero\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(MethodName(c.method)) + ": " + c.code);
    EXPECT_EQ(RunOnce(c.method, c.code, "a"), "<Void>");
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{c.call});
  }
  // What the script catches is not reported.
  EXPECT_EQ(RunOnce(kRunPas, "var a: Integer;\nbegin\n  try a := a div 0 except a := 7 end\nend.\n", "a"), "7");
  EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{});
}

// Texts as Lingo builds them: lines joined with RETURN (CR), double quotes from QUOTE.
TEST_F(QorScriptRun, TextsBuiltWithQuoteAndReturnRun) {
  EXPECT_EQ(RunOnce(kRunVB, "Dim n\rn = 6\rn = n * 7", "n"), "42");
  EXPECT_EQ(RunOnce(kRunJS, "var s = \"it's\";", "s"), "\"it's\"");
  EXPECT_EQ(RunOnce(kRunVB, "Dim n\rn = 0\rn = 1 Mod n", "n"), "<Void>");
  EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{"RuntimeError(3, 1, \"Division by zero\")"});
}

TEST_F(QorScriptRun, AMovieWithoutRuntimeErrorGetsNoValue) {
  host->Player().RemoveHandler("RuntimeError");
  EXPECT_EQ(RunOnce(kRunPas, "var a: Integer;\nbegin\n  a := a div 0\nend.\n", "a"), "<Void>");
}

TEST_F(QorScriptRun, ACompileErrorCallsCodeErrorWithLineColumnAndMessage) {
  struct Case {
    MoaLong method;
    const char* code;
    const char* returnVar;
    const char* call;
    const char* result;
  } const cases[] = {
      // Nothing was built; a global constant is still read.
      {kRunPas, "var a: Integer;\nbegin\na :=;\nend.\n", "True", "CodeError(3, 5, \"Expression expected\")", "1"},
      // A variable declared ahead of a build error keeps its initial value.
      {kRunPas, "var a: Integer;\nbegin\n  a := b;\nend.\n", "a", "CodeError(3, 9, \"Undeclared identifier: 'b'\")",
       "0"},
      {kRunJS, "var a = 1;\nvar b = 2;\nb = * 3;\n", "a", "CodeError(3, 5, \"Expression expected\")", "\"\""},
      {kRunCPP, "int a;\n{\n  a = ;\n}\n", "a", "CodeError(3, 7, \"Expression expected\")", "\"\""},
      {kRunVB, "Dim a\na = 1\na = \n", "a", "CodeError(3, 5, \"Expression expected\")", "\"\""},
      // Text no statement reads, and failures raised while compiling, are compile errors too.
      {kRunJS, "x = 2 * -3;", "x", "CodeError(1, 7, \"Statement expected\")", "\"\""},
      {kRunVB, "x = 1\n/\\ open", "x", "CodeError(2, 1, \"Unterminated comment\")", "\"\""},
      {kRunPas, "#language Klingon\nbegin end.", "True",
       "CodeError(1, 11, \"Language 'Klingon' not found\")", "1"},
      {kRunPas, "uses 'no such unit.pas';\nbegin end.", "True",
       "CodeError(1, 1, \"Cannot open file 'no such unit.pas'\")", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(MethodName(c.method)) + ": " + c.code);
    EXPECT_EQ(RunOnce(c.method, c.code, c.returnVar), c.result);
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{c.call});
  }
}

TEST_F(QorScriptRun, CodeErrorArgumentsAreTwoIntegersAndAString) {
  std::vector<MoaLong> types;
  host->Player().DefineHandler("CodeError", [&types](HostValues& values, const std::vector<MoaMmValue>& args,
                                                      MoaMmValue& result) {
    for (const MoaMmValue& a : args) types.push_back(values.Type(a));
    result = values.NewInteger(99);  // what the handler returns is dropped
    return kMoaErrNone;
  });
  EXPECT_EQ(RunOnce(kRunPas, "begin\n  x := ;\nend.\n", "x"), "\"\"");
  EXPECT_EQ(types, (std::vector<MoaLong>{kMoaMmValueType_Integer, kMoaMmValueType_Integer, kMoaMmValueType_String}));
}

TEST_F(QorScriptRun, AMovieWithoutCodeErrorStillGetsTheResult) {
  host->Player().RemoveHandler("CodeError");
  EXPECT_EQ(RunOnce(kRunPas, "begin\n  x := ;\nend.\n", "True"), "1");
}

TEST_F(QorScriptRun, TwoRunsOfOneInstanceDoNotShareDeclarations) {
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(Run(script, kRunPas, "var x: Integer;\nbegin\n  x := 5;\nend.\n", "x"), "5");
  EXPECT_EQ(Run(script, kRunPas, "begin\nend.\n", "x"), "\"\"");
  EXPECT_EQ(Run(script, kRunPas, "begin\n  x := 6;\nend.\n", "x"), "\"\"");
  EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{"CodeError(2, 4, \"Undeclared identifier: 'x'\")"});
  // Nor do two languages one after the other.
  EXPECT_EQ(Run(script, kRunJS, "var y = 7;\n", "y"), "7");
  EXPECT_EQ(Run(script, kRunVB, "Dim z\nz = 8\n", "y"), "\"\"");
  Free(script);
}

TEST_F(QorScriptRun, MissingArgumentsReadAsEmptyTexts) {
  struct Case {
    MoaLong method;
    std::vector<std::string> given;  // after me
  } const cases[] = {
      {kRunPas, {}}, {kRunPas, {"var x: Integer;\nbegin\n  x := 1;\nend.\n"}},
      {kRunJS, {}},  {kRunJS, {"var x = 1;\n"}},
      {kRunCPP, {}}, {kRunVB, {"Dim x\nx = 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(MethodName(c.method)) + " with " + std::to_string(c.given.size()) + " argument(s)");
    std::vector<MoaMmValue> args;
    std::vector<MoaMmValue> padded;
    for (const std::string& text : c.given) args.push_back(V().NewString(text));
    for (size_t i = 0; i < 2; ++i) padded.push_back(V().NewString(i < c.given.size() ? c.given[i] : ""));
    IMoaMmXScript* script = NewScript();
    ASSERT_NE(script, nullptr);
    const std::string shortResult = Call(script, c.method, args, V().NewString("preset"));
    const std::vector<std::string> shortCalls = TakeHandlerCalls();
    EXPECT_EQ(shortResult, Call(script, c.method, padded, V().NewString("preset")));
    EXPECT_EQ(shortCalls, TakeHandlerCalls());
    EXPECT_EQ(shortResult, "\"\"") << "the empty returnVar names nothing";
    Free(script);
  }
  // An empty Pascal text is a syntax error like any other.
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(Call(script, kRunPas, {}), "\"\"");
  EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{"CodeError(1, 1, \"'BEGIN' expected\")"});
  Free(script);
}

TEST_F(QorScriptRun, NonStringArgumentsReadAsEmptyTexts) {
  const std::string code = "var x: Integer;\nbegin\n  x := 5;\nend.\n";
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  struct Case {
    const char* what;
    MoaMmValue (*make)(HostValues&);
  } const values[] = {
      {"an integer", [](HostValues& v) { return v.NewInteger(42); }},
      {"a float", [](HostValues& v) { return v.NewFloat(2.5); }},
      {"the symbol #x", [](HostValues& v) { return v.NewSymbol("x"); }},
      {"a list", [](HostValues& v) {
         MoaMmValue item = v.NewString("x");
         MoaMmValue list = v.NewList({item});
         v.Release(item);
         return list;
       }},
      {"void", [](HostValues& v) { return v.NewVoid(); }},
  };
  for (const Case& c : values) {
    SCOPED_TRACE(c.what);
    // As returnVar: the name is empty, so nothing is named, even for #x.
    EXPECT_EQ(Call(script, kRunPas, {V().NewString(code), c.make(V())}), "\"\"");
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{});
    // As code: an empty text.
    EXPECT_EQ(Call(script, kRunPas, {c.make(V()), V().NewString("True")}), "1");
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{"CodeError(1, 1, \"'BEGIN' expected\")"});
  }
  Free(script);
}

TEST_F(QorScriptRun, IndexesWithoutARunMethodLeaveTheResultAlone) {
  IMoaMmXScript* script = NewScript();
  ASSERT_NE(script, nullptr);
  for (MoaLong index : {MoaLong{kNew}, MoaLong{kForget}, MoaLong{kMethodCount}, MoaLong{-1}}) {
    SCOPED_TRACE("index " + std::to_string(index));
    EXPECT_EQ(Call(script, index, {V().NewString("x = 1;\n"), V().NewString("x")}, V().NewInteger(7)), "7");
  }
  EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{});
  Free(script);
}

// Scripts recurse 10,000 deep in every method, whatever the host thread's stack; a runaway
// recursion is the run-time error the script catches.
TEST_F(QorScriptRun, DeepRecursionRunsInEveryMethod) {
  struct Case {
    MoaLong method;
    const char* sum;      // x := Sum(10000)
    const char* runaway;  // x := the message of F(n) = F(n + 1)
  } const cases[] = {
      {kRunPas,
       "var x: Integer;\nfunction Sum(n: Integer): Integer;\nbegin\n"
       "  if n = 0 then Result := 0 else Result := n + Sum(n - 1);\nend;\nbegin x := Sum(10000) end.",
       "var x: String;\nfunction F(n: Integer): Integer; begin Result := F(n + 1) end;\n"
       "begin try F(0) except x := ExceptionMessage end end."},
      {kRunJS, "function Sum(n) { if (n == 0) return 0; return n + Sum(n - 1); }\nx = Sum(10000);",
       "function F(n) { return F(n + 1); }\ntry { F(0); } except { x = ExceptionMessage; }"},
      {kRunCPP,
       "int x;\nint Sum(int n) { if (n == 0) return 0; return n + Sum(n - 1); }\n{ x = Sum(10000); }",
       "string x;\nint F(int n) { return F(n + 1); }\n{ try { F(0); } except { x = ExceptionMessage; } }"},
      {kRunVB,
       "Function Sum(n)\nIf n = 0 Then\nReturn 0\nEnd If\nReturn n + Sum(n - 1)\nEnd Function\n"
       "x = Sum(10000)\n",
       "Function F(n)\nReturn F(n + 1)\nEnd Function\nTry\nF(0)\nCatch\nx = ExceptionMessage\n"
       "End Try\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MethodName(c.method));
    EXPECT_EQ(RunOnce(c.method, c.sum, "x"), "50005000");
    EXPECT_EQ(RunOnce(c.method, c.runaway, "x"),
              "\"Stack overflow: script calls nested too deeply\"");
    EXPECT_EQ(TakeHandlerCalls(), std::vector<std::string>{});
  }
}

} // namespace
} // namespace qor::test
