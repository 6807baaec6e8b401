// Compile errors with their messages and positions, and run-time errors.
#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

// One text that must not compile. The message is compared in full, so it includes the quoted names
// and types.
struct ErrorCase {
  const char* language;
  const char* code;
  const char* message;
  // "line:column" (value elements carry the position just after their token), or null
  const char* pos;
};

// Runs the text in a session of its own, so declarations of one case cannot reach the next. The
// compile failure comes back in the outcome and is not thrown.
void ExpectCompileError(const ErrorCase& c) {
  TfsScript session;
  TfsRunOutcome outcome = RunScript(session, c.language, c.code, "");
  // If the text compiles after all, this leaves the helper before the message is compared; the
  // caller's loop continues.
  ASSERT_FALSE(outcome.Compiled) << c.code;
  EXPECT_EQ(outcome.ErrorMsg, c.message) << c.code;
  // A null pos leaves the position unchecked, while the message is still compared.
  if (c.pos) {
    EXPECT_EQ(std::to_string(outcome.ErrorLine) + ":" + std::to_string(outcome.ErrorColumn), c.pos)
        << c.code;
  }
}

TEST(CompileErrors, MessagesAndPositions) {
  const ErrorCase cases[] = {
      {kPascal, "var x: Integer; begin y := 1 end.", "Undeclared identifier: 'y'", "1:24"},
      {kPascal, "begin x := 1 end. var x: Integer;", "Undeclared identifier: 'x'", "1:8"},
      {kPascal, "var x: Integer; x: String; begin end.", "Identifier redeclared: 'x'", "1:18"},
      {kPascal, "function F(Result: Integer): Integer; begin end; begin end.",
       "Identifier redeclared: 'Result'", nullptr},
      {kPascal, "var a: TFoo; begin end.", "Unknown type: 'TFoo'", "1:12"},
      {kPascal, "const c = 5; begin c := 6 end.", "Left side cannot be assigned to", nullptr},
      {kPascal, "var x: Integer; begin x := 'a' end.", "Incompatible types: 'Integer', 'String'",
       nullptr},
      {kPascal, "var x: Integer; begin x := 1.5 end.", "Incompatible types: 'Integer', 'Extended'",
       nullptr},
      {kPascal, "var s: String; begin s := 'ab' + 3 end.", "Incompatible types", "1:33"},
      {kPascal, "var x, y: Integer; b: Boolean; begin b := x = 1 and y = 2 end.",
       "Incompatible types", nullptr},
      {kPascal, "var i: Integer; begin for i := 1.5 to 3 do ; end.",
       "Incompatible types: 'Integer', 'Extended'", nullptr},
      {kBasic, "Dim i As Integer\nFor i = 1 To 2 Step 0.5\nNext\n",
       "Incompatible types: 'Integer', 'Extended'", nullptr},
      {kPascal, "var i: String; begin for i := 1 to 3 do ; end.",
       "For loop variable must be numeric variable", "1:27"},
      {kPascal, "procedure P(i: Integer); begin for i := 1 to 3 do ; end; begin end.",
       "For loop variable must be numeric variable", nullptr},
      // Constants are not loop variables, and indexing one does not make it writable.
      {kPascal, "begin for nil := 1 to 3 do ; end.", "For loop variable must be numeric variable",
       nullptr},
      {kPascal, "const A = [1, 2]; begin A[0] := 9 end.", "Left side cannot be assigned to",
       nullptr},
      {kBasic, "For varString = 1 To 2\nNext\n", "For loop variable must be numeric variable",
       "1:14"},
      {kPascal, "const S = 'abc'; begin S[1] := 'x' end.", "Left side cannot be assigned to",
       nullptr},
      {kPascal, "begin Integer := 5 end.", "Left side cannot be assigned to", nullptr},
      {kPascal, "function F(a: Integer; b: Integer = 2): Integer; begin end; begin F() end.",
       "Not enough actual parameters", nullptr},
      {kPascal, "function F(a: Integer; b: Integer = 2): Integer; begin end; begin F(1, 2, 3) end.",
       "Too many actual parameters", nullptr},
      {kPascal, "procedure P(s: String); begin end; begin P(1) end.",
       "Incompatible types: 'String', 'Integer'", nullptr},
      {kPascal, "var s: String; x: Integer; begin x := s.Length end.",
       "Strings doesn't have properties or methods", nullptr},
      {kPascal, "var i, x: Integer; begin x := i[0] end.", "Array type required", nullptr},
      {kPascal, "var a: Integer; s: String; begin s := @a.b end.", "Variable required", nullptr},
      {kPascal, "var i: Integer; begin with i do ; end.", "Class type required", nullptr},
      {kCpp, "#define c 5\n{ c++; }", "Left side cannot be assigned to", nullptr},
      {kCpp, "int x, y; bool b; { b = x == 1 && y == 2; }", "Incompatible types", nullptr},
      {kCpp, "{ y = 1; }", "Undeclared identifier: 'y'", "1:4"},
      {kCpp, "int f() { y = 1; } { }", "Undeclared identifier: 'y'", nullptr},
      {kCpp, "void f() { Result = 1; } { }", "Undeclared identifier: 'Result'", nullptr},
      {kCpp, "int f() { Result = 1.5; } { }", "Incompatible types: 'Integer', 'Extended'", nullptr},
      {kPascal, "procedure P; var x: Integer; x: String; begin end; begin end.",
       "Identifier redeclared: 'x'", "1:31"},
      {kPascal, "var a: array[1 div 0] of Integer; begin end.", "Division by zero", nullptr},
      {kPascal, "const C = 1 div 0; begin end.", "Division by zero", nullptr},
      {kPascal, "procedure P(a: Integer = 'x'); begin end; begin end.",
       "Incompatible types: 'Integer', 'String'", nullptr},
      {kJs, "function f(Result) { } x = 1;", "Identifier redeclared: 'Result'", nullptr},
      {kJs, "f = 1; function f() {}", "Left side cannot be assigned to", nullptr},
      // A bound computed while a routine's own body is being built cannot run that body.
      {kJs, "function F() { n++; do { var a[F()]; } while (false); return 1; } x = 1;",
       "Cannot call 'F' before its body is built", "1:33"},
      {kBasic, "Function F()\nDo\nDim a[F()]\nLoop Until True\nReturn 1\nEnd Function\n",
       "Cannot call 'F' before its body is built", nullptr},
      {kCpp, "void f() { } { f(1); }", "Too many actual parameters", nullptr},
      {kJs, "delete x;", "Unknown type: 'TObject'", nullptr},
      // A syntax error comes with its position too.
      {kPascal, "var x: Integer;\nbegin\n  x := ;\nend.", "Expression expected", "3:8"},
  };
  for (const ErrorCase& c : cases) ExpectCompileError(c);
}

// The named variable is read after a failed compile too; a routine whose body did not build
// is not run by that read.
// Where declarations are not required, an unknown name called with arguments is no new
// variable: it is reported by name, as in the languages that require declarations.
TEST(CompileErrors, AnUndeclaredNameCalledWithArgumentsIsUndeclared) {
  // The positions again lie just after the name: in "foo(x);" the name fills columns 1 to 3, so
  // the error is at column 4. A misspelt keyword such as whle followed by brackets reads as a call
  // and is reported in the same way.
  const ErrorCase cases[] = {
      {kJs, "x = 1;\nfoo(x);", "Undeclared identifier: 'foo'", "2:4"},
      {kJs, "whle (x < 3) { x++; }", "Undeclared identifier: 'whle'", "1:5"},
      {kJs, "x = foo(1) + 2;", "Undeclared identifier: 'foo'", "1:8"},
      {kBasic, "x = 1\nfoo(x)\n", "Undeclared identifier: 'foo'", "2:4"},
      {kBasic, "print(\"hi\")\n", "Undeclared identifier: 'print'", "1:6"},
      {kBasic, "a(1) = 2\n", "Undeclared identifier: 'a'", "1:2"},
      {kPascal, "begin\n  foo(1)\nend.", "Undeclared identifier: 'foo'", "2:6"},
      {kCpp, "{\n  foo(1);\n}", "Undeclared identifier: 'foo'", "2:6"},
  };
  for (const ErrorCase& c : cases) ExpectCompileError(c);
  // A routine declared further down, an index, and a new name without arguments still build.
  TfsScript session;
  // The outcome is not looked at here: the values read next exist only if the text compiled and
  // ran.
  RunScript(session, kJs, "foo(2); var a = [1]; a[0] = 1; b = 3; function foo(x) { y = x; }", "");
  // The call foo(2) stands before the declaration of foo, and y is assigned only in its body, so a
  // 2 here shows that the early call reached the routine with its argument.
  EXPECT_EQ(ResultValueText(session.GetVariable("y")), "2");
  EXPECT_EQ(ResultValueText(session.GetVariable("b")), "3");
}

// In these texts the body of F fails on the undeclared name in different places: the condition of
// a repeat, the bound of a for, the argument of a call. Each leaves F declared but unfinished.
TEST(CompileErrors, ARoutineWhoseBodyFailedDoesNotRun) {
  const char* codes[] = {
      "var x: Integer; function F: Integer; begin repeat x := 1 until nope end; begin end.",
      "var x: Integer; function F: Integer; begin for x := 1 to nope do ; end; begin end.",
      "procedure F; begin Other(nope) end; begin end.",
  };
  for (const char* code : codes) {
    TfsScript session;
    try {
      // Naming F as the result makes RunScript read it after the failed compile, and reading a
      // routine means calling it. That read is what must throw.
      RunScript(session, kPascal, code, "F");
      // Reached only when nothing was thrown, so a read that quietly succeeds cannot pass the
      // test.
      ADD_FAILURE() << "the read ran the routine: " << code;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Cannot call 'F' before its body is built") << code;
    }
  }
}

TEST(CompileErrors, DeclaredItemsSurviveAFailedBuild) {
  TfsScript session;
  TfsRunOutcome outcome =
      RunScript(session, kPascal, "var x: Integer = 4; s: String; begin y := 1 end.", "x");
  EXPECT_FALSE(outcome.Compiled);
  // The variable can still be read because its declaration came before the error, but it holds 0
  // and not 4: the initial value is not in place after a failed build.
  EXPECT_EQ(ResultValueText(outcome.Result), "0");
}

// An error expected while the script runs. The class name is checked for every case; a null
// message means the text is not compared.
struct RuntimeCase {
  const char* language;
  const char* code;
  const char* className;
  const char* message;
};

// Run-time errors leave RunScript as C++ exceptions, unlike compile errors, which come back in the
// outcome. A case that fails to compile therefore throws nothing and ends at ADD_FAILURE.
TEST(RuntimeErrors, LeaveTheRunWithTheirMessage) {
  // Characters of a string count from 1 in JavaScript as in Pascal, so 'abc' takes 1..3 and both 0
  // and 5 are refused. For an array declared with 5 elements, index 5 is already out of bounds.
  const RuntimeCase cases[] = {
      {kPascal, "var x: Integer; begin x := 1 div 0 end.", "EDivByZero", "Division by zero"},
      {kPascal, "var s, c: String; begin s := 'abc'; c := s[5] end.", "ERangeError",
       "Character index 5 out of range 1..3"},
      {kPascal, "var s: String; begin s := 'abc'; s[0] := 'x' end.", "ERangeError",
       "Character index 0 out of range 1..3"},
      {kPascal, "var s: String; begin s := 'abc'; s[1] := '' end.", "ERangeError",
       "Cannot store an empty string into a character position"},
      {kJs, "x = \"abc\"; y = x[9];", "ERangeError", "Character index 9 out of range 1..3"},
      {kPascal, "var v: Variant; begin v := 'abc'; v[2] := '' end.", "ERangeError",
       "Cannot store an empty string into a character position"},
      {kPascal, "var a: array[5] of Integer; begin a[5] := 1 end.", "EVariantBadIndexError",
       "Variant or safe array index out of bounds"},
      // A path through a Variant that is still unassigned when it runs.
      {kPascal, "var v: Variant; begin v.Foo := 1 end.", "Exception",
       "Object not assigned: 'v.Foo'"},
      {kJs, "with (x) { y = 1; }", "Exception", "Object not assigned: 'y'"},
      // Resolved when it runs: a Variant array takes an index only.
      {kPascal, "var v: Variant; begin v := VarArrayCreate([0, 1], 12); v.Foo := 1 end.",
       "Exception", "Index required"},
      {kPascal, "var v: Variant; begin if v then ; end.", "EVariantTypeCastError", nullptr},
  };
  for (const RuntimeCase& c : cases) {
    TfsScript session;
    try {
      RunScript(session, c.language, c.code, "");
      ADD_FAILURE() << "no error: " << c.code;
    } catch (const Exception& e) {
      // EXPECT_STREQ compares the characters of the two C strings; EXPECT_EQ would compare their
      // addresses.
      EXPECT_STREQ(e.ClassName(), c.className) << c.code;
      if (c.message) {
        EXPECT_EQ(e.Message(), c.message) << c.code;
      }
    }
  }
}

// The statement that raised gives its position to the error: the innermost one, inside a
// routine where the routine raised, in a unit with the unit's name.
TEST(RuntimeErrors, CarryThePositionOfTheStatementThatRaised) {
  // Positions here are the start of the statement, not the column after a token as in compile
  // errors. In the while case the raise happens in the second round, when i is 2, and the expected
  // 6:19 is the call after "then", not the if around it. In the C++ case d is 1 when the finally
  // part runs, so 2 % (d - 1) divides by zero at 3:28.
  struct Case {
    const char* language;
    const char* code;
    const char* pos;  // "line:column unit"
  } cases[] = {
      {kPascal, "var x: Integer;\nbegin\n  x := 1;\n  x := x div 0\nend.", "4:3 "},
      {kPascal,
       "procedure P(n: Integer);\nbegin\n  if n > 0 then\n    n := n div 0\nend;\n"
       "begin\n  P(1)\nend.",
       "4:5 "},
      {kPascal,
       "var i: Integer;\nbegin\n  while i < 2 do\n  begin\n    i := i + 1;\n"
       "    if i = 2 then RaiseException('two')\n  end\nend.",
       "6:19 "},
      {kJs, "var a = 1;\nfunction f(x) {\n  return x % 0;\n}\na = f(a);", "3:3 "},
      {kCpp, "int d; {\n  d = 0;\n  try { d = 1; } finally { d = 2 % (d - 1); }\n}", "3:28 "},
      {kBasic, "Dim x\nx = 1\nIf x = 1 Then\n  x = x Mod 0\nEnd If\n", "4:3 "},
      {kPascal, "uses 'u.pas';\nbegin\n  Crash\nend.", "2:7 u.pas"},
  };
  for (const Case& c : cases) {
    TfsScript session;
    session.OnGetUnit = [](TfsScript*, const std::string&, std::string& text) {
      text = "procedure Crash;\nbegin RaiseException('x') end;\nbegin end.";
    };
    try {
      RunScript(session, c.language, c.code, "");
      ADD_FAILURE() << "no error: " << c.code;
    } catch (const Exception& e) {
      const TSourcePosition& p = e.Position();
      // The blank is added even when the unit name is empty, which is why the expected texts for
      // the main program end in a space.
      EXPECT_EQ(std::to_string(p.Line) + ":" + std::to_string(p.Column) + " " + p.Unit, c.pos)
          << c.code;
    }
  }
}

// A script that catches an error and raises another reports the new one's statement.
TEST(RuntimeErrors, AnErrorRaisedInAnExceptPartHasItsOwnPosition) {
  TfsScript session;
  try {
    RunScript(session, kPascal,
              "var x: Integer;\nbegin\n  try\n    x := x div 0\n  except\n"
              "    RaiseException(ExceptionMessage + '!')\n  end\nend.",
              "");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    // The added "!" shows two things: the except part could read the first error's message, and
    // the error that left the script is the new one.
    EXPECT_EQ(e.Message(), "Division by zero!");
    EXPECT_EQ(e.Position().Line, 6);
    EXPECT_EQ(e.Position().Column, 5);
  }
}

// Compiles once and executes twice, which RunScript does not offer, so the session is set up by
// hand.
TEST(RuntimeErrors, UnresolvedPathWritesNothingAndIsTriedAgain) {
  TfsScript session;
  session.SyntaxType = kPascal;
  session.Lines.SetText("var v: Variant; begin v.Foo := 1 end.");
  session.Parent = GlobalSession();
  // Compiling must succeed: v is a Variant, so whether it has a Foo can only be settled when the
  // statement runs.
  ASSERT_TRUE(session.Compile());
  // The second round proves that the first failure leaves no half-resolved path behind: the same
  // compiled program has to throw again, with v still null both times.
  for (int run = 0; run < 2; ++run) {
    EXPECT_THROW(session.Execute(), Exception);
    EXPECT_TRUE(session.GetVariable("v").IsNull());
  }
}

}  // namespace
}  // namespace qor::testing_scripts

namespace qor::testing_scripts {
namespace {

// F calls itself without an end condition, so only the engine's own bound can stop it. The script
// catches that error and copies the message into m, so RunScript returns normally instead of
// throwing.
TEST(Limits, RunawayRecursionIsARunTimeErrorTheScriptCanCatch) {
  TfsScript session;
  TfsRunOutcome outcome =
      RunScript(session, kPascal,
                "var r: Integer; m: String;\n"
                "function F(n: Integer): Integer; begin Result := F(n + 1) end;\n"
                "begin try r := F(0) except m := ExceptionMessage end end.",
                "m");
  EXPECT_EQ(ResultValueText(outcome.Result), "\"Stack overflow: script calls nested too deeply\"");
}

// Each call deep inside nested statements and expressions costs far more stack than a plain
// one: the bound follows the stack the calls use, not only their count.
TEST(Limits, RecursionInsideDeepNestingIsARunTimeError) {
  struct Case {
    const char* language;
    std::string code;
  };
  // The opening and closing parts are built in step, so the hundred ifs stay balanced. The
  // conditions always hold, since n starts at 0 and only grows, and so every level is entered
  // before F calls itself again.
  std::string ifs;
  std::string ends;
  for (int i = 0; i < 100; ++i) {
    ifs += "if n >= 0 then begin ";
    ends += " end";
  }
  // The 900 additions follow the call, so the sum cannot be finished until F returns, and each
  // active call holds its unfinished expression.
  std::string operands;
  for (int i = 0; i < 900; ++i) operands += " + 1";
  // The same nesting with braces, used by the JavaScript case.
  std::string cppIfs;
  std::string cppEnds;
  for (int i = 0; i < 100; ++i) {
    cppIfs += "if (n >= 0) { ";
    cppEnds += " }";
  }
  // The recursive call sits inside 100 nested statements in the first and third texts, and at the
  // head of a sum of 901 terms in the second. The JavaScript text declares no m; the assignment in
  // its except part creates it.
  const Case cases[] = {
      {kPascal, "var r: Integer; m: String;\nfunction F(n: Integer): Integer; begin " + ifs +
                    "Result := F(n + 1) + 1" + ends +
                    " end;\nbegin try r := F(0) except m := ExceptionMessage end end."},
      {kPascal,
       "var r: Integer; m: String;\nfunction F(n: Integer): Integer; begin Result := F(n + 1)" +
           operands + " end;\nbegin try r := F(0) except m := ExceptionMessage end end."},
      {kJs, "function f(n) { " + cppIfs + "return f(n + 1);" + cppEnds +
                " }\ntry { f(0); } except { m = ExceptionMessage; }"},
  };
  for (const Case& c : cases) {
    TfsScript session;
    TfsRunOutcome outcome = RunScript(session, c.language, c.code, "m");
    // A hundred nested statements must still compile, so that the error comes from the run and not
    // from a refusal while building.
    ASSERT_TRUE(outcome.Compiled) << outcome.ErrorMsg;
    EXPECT_EQ(ResultValueText(outcome.Result),
              "\"Stack overflow: script calls nested too deeply\"");
  }
}

// Nesting is refused beyond its limits, with a position; a long flat chain is no nesting.
TEST(Limits, DeeplyNestedExpressionsAreRefused) {
  TfsScript session;
  // This opening part is 32 characters long, so the first nested call begins in column 33.
  std::string nested = "function f(a) { return a; } x = ";
  for (int i = 0; i < 300; ++i) nested += "f(";
  nested += "1";
  for (int i = 0; i < 300; ++i) nested += ")";
  nested += ";";
  TfsRunOutcome outcome = RunScript(session, kJs, nested, "");
  EXPECT_EQ(outcome.ErrorMsg, "Expression too complex");
  EXPECT_EQ(outcome.ErrorLine, 1);
  // A column beyond 33 means the refusal points into the nested calls and not at the start of the
  // expression.
  EXPECT_GT(outcome.ErrorColumn, 33);
  // Ten times as many operators as there were nested calls, but side by side: 1 plus 3,000 ones
  // gives 3001.
  std::string sum = "var x: Integer; begin x := 1";
  for (int i = 0; i < 3000; ++i) sum += " + 1";
  sum += " end.";
  EXPECT_EQ(ResultValueText(RunScript(session, kPascal, sum, "x").Result), "3001");
}

}  // namespace
}  // namespace qor::testing_scripts
