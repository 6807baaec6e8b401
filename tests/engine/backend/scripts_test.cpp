// Small scripts in the four languages, run through the runner.
#include <gtest/gtest.h>

#include "tests/engine/backend/script_cases.h"

namespace qor::testing_scripts {
namespace {

TEST(Scripts, PascalScript) {
  const ScriptCase cases[] = {
      {kPascal, "var x: Integer; begin x := 2 + 3 * 4 end.", {{"x", "14"}}},
      {kPascal, "var x: Integer; begin x := (2 + 3) * 4 - 10 - 4 - 3 end.", {{"x", "3"}}},
      {kPascal, "var f: Extended; i: Integer; begin f := 7 / 2; i := 7 mod 2 end.",
       {{"f", "3.5"}, {"i", "1"}}},
      {kPascal, "var v: Variant; begin v := 6 / 3 end.", {{"v", "2.0"}}},
      // Characters of a string variable, read and written in place.
      {kPascal, "var s: String; c: Char; begin s := 'abc'; c := s[1]; s[2] := 'x' end.",
       {{"s", "\"axc\""}, {"c", "\"a\""}}},
      // for loops: the variable holds the last value run; an empty range leaves it alone.
      {kPascal,
       "var i, n, k: Integer; begin n := 0; for i := 1 to 3 do n := n + i;\n"
       "k := 7; for k := 1 to 0 do n := 100 end.",
       {{"n", "6"}, {"i", "3"}, {"k", "7"}}},
      {kPascal, "var i, n: Integer; begin n := 0; for i := 3 downto 1 do n := n * 10 + i end.",
       {{"n", "321"}}},
      // Recursion keeps each activation's locals.
      {kPascal,
       "var r, last: Integer;\n"
       "function Fact(n: Integer): Integer;\n"
       "var k: Integer;\n"
       "begin\n"
       "  k := n * 10;\n"
       "  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);\n"
       "  last := k\n"
       "end;\n"
       "begin r := Fact(5) end.",
       {{"r", "120"}, {"last", "50"}}},
      // A routine may call one declared after it.
      {kPascal,
       "var r: Integer;\n"
       "function A: Integer; begin Result := B + 1 end;\n"
       "function B: Integer; begin Result := 41 end;\n"
       "begin r := A end.",
       {{"r", "42"}}},
      // var parameters are written back; default values fill missing arguments.
      {kPascal,
       "var x, y: Integer;\n"
       "procedure Bump(var a: Integer; by: Integer = 2); begin a := a + by end;\n"
       "begin x := 1; Bump(x); y := 1; Bump(y, 10) end.",
       {{"x", "3"}, {"y", "11"}}},
      {kPascal,
       "var x: Integer; f: Variant;\n"
       "function NoResult: Integer; begin end;\n"
       "procedure P; begin x := 1; exit; x := 2 end;\n"
       "begin P; f := NoResult end.",
       {{"x", "1"}, {"f", "\"\""}}},
      // case: the first matching branch only; an empty branch takes no part.
      {kPascal,
       "var x, y, z: Integer; begin x := 4;\n"
       "case x of 1: y := 1; 3..5: y := 2; 4: y := 3; else y := 9 end;\n"
       "x := 1; case x of 1: ; 2: z := 1; else z := 2 end end.",
       {{"y", "2"}, {"z", "2"}}},
      {kPascal, "var x, y: Integer; begin x := 1; case x of 1: ; 2: y := 1; else y := 2; end end.",
       {{"y", "2"}}},
      {kPascal,
       "var i, n: Integer; begin n := 0; i := 0;\n"
       "while i < 10 do begin i := i + 1; if i mod 2 = 0 then continue; if i > 7 then break;"
       " n := n + i end end.",
       {{"n", "16"}, {"i", "9"}}},
      {kPascal, "var i: Integer; begin i := 0; repeat i := i + 1 until i >= 5 end.",
       {{"i", "5"}}},
      // try/except stores the error; try/finally runs its part on break, and the loop ends.
      {kPascal,
       "var x, y: Integer; cls, msg: String; begin\n"
       "try x := 1 div 0; y := 5 except y := 1 end;\n"
       "cls := ExceptionClassName; msg := ExceptionMessage end.",
       {{"y", "1"}, {"cls", "\"EDivByZero\""}, {"msg", "\"Division by zero\""}}},
      {kPascal,
       "var i, f: Integer; begin f := 0;\n"
       "for i := 1 to 10 do try if i = 3 then break finally f := f + 1 end end.",
       {{"i", "3"}, {"f", "3"}}},
      {kPascal, "const C = 2 * 3; var x: Integer; begin x := C + 1 end.", {{"x", "7"}, {"C", "6"}}},
      // Arrays: array[5] is 0..4, array[1..3] is 1..3; bounds may be constants.
      {kPascal,
       "const Lo = 1; Hi = 3; var a: array[Lo..Hi] of Integer; b: array[5] of Integer;"
       " i, n: Integer;\n"
       "begin for i := 1 to 3 do a[i] := i * i; b[0] := 1; b[4] := 2;"
       " n := a[1] + a[2] + a[3] + b[0] + b[4] end.",
       {{"n", "17"}}},
      {kPascal,
       "var m: array[0..1, 0..2] of Integer; begin m[1, 2] := 7; m[0, 0] := m[1, 2] * 2 end.",
       {}},
      {kPascal, "var a, b: Integer = 5; begin end.", {{"a", "5"}, {"b", "5"}}},
      // An initialiser runs each time control reaches its declaration.
      {kPascal,
       "var t, i: Integer;\n"
       "procedure P; var k: Integer = 1; begin k := k + 1; t := t + k end;\n"
       "begin for i := 1 to 3 do P end.",
       {{"t", "6"}}},
      {kPascal,
       "var b1, b2, b3: Boolean; begin b1 := 3 in [1, 3..5]; b2 := 6 in [1, 3..5];"
       " b3 := not (2 in [1, 3..5]) end.",
       {{"b1", "1"}, {"b2", "0"}, {"b3", "1"}}},
      // Boolean operands short-circuit; the division never runs.
      {kPascal, "var x: Integer; b: Boolean; begin x := 0; b := (x <> 0) and (10 div x > 1) end.",
       {{"b", "0"}}},
      {kPascal, "var x: Integer; begin x := 6 and 3; x := x or 8 end.", {{"x", "10"}}},
      // Comparisons bind loosest, as in every language.
      {kPascal, "var b: Boolean; begin b := 1 = 3 and 1 end.", {{"b", "1"}}},
      // Folds: s := 'a' + s keeps its order, and so does a Char.
      {kPascal,
       "var s: String; c: Char; x: Integer; begin s := 'b'; s := 'a' + s; c := 'a';"
       " c := 'x' + c; x := 3; x := 2 * x end.",
       {{"s", "\"ab\""}, {"c", "\"xa\""}, {"x", "6"}}},
      // A dangling operator before another one is left out.
      {kPascal, "var v: Variant; begin v := 1 + 2 + = 3 end.", {{"v", "1"}}},
      {kPascal,
       "var r: Integer;\n"
       "function Outer(n: Integer): Integer;\n"
       "  function Inner: Integer; begin Result := n * 2 end;\n"
       "begin Result := Inner + 1 end;\n"
       "begin r := Outer(20) end.",
       {{"r", "41"}}},
      // The address of a routine is its name.
      {kPascal, "var s: String; procedure MyProc; begin end; begin s := @MyProc end.",
       {{"s", "\"MyProc\""}}},
      {kPascal, "var v: Variant; s: String; begin v := 'abc'; s := v[2]; v[2] := 'X' end.",
       {{"s", "\"b\""}, {"v", "\"aXc\""}}},
      // A label list matches each listed value and each value of its ranges, nothing else.
      {kPascal,
       "var i: Integer; m: String; begin m := '';\n"
       "for i := 0 to 7 do case i of 1, 3..5: m := m + IntToStr(i) else m := m + '-' end end.",
       {{"m", "\"-1-345--\""}}},
      // What a routine yields as a value: Empty without a result assigned, Null for a procedure.
      {kPascal,
       "var a, b: Integer;\n"
       "function F: Integer; begin end; procedure P; begin end;\n"
       "begin a := VarType(F); b := VarType(P) end.",
       {{"a", "0"}, {"b", "1"}}},
      // A value stored into a string variable becomes a string.
      {kPascal, "var s, t: String; v: Variant; begin v := 5; s := v; t := s + 'x' end.",
       {{"s", "\"5\""}, {"t", "\"5x\""}}},
      // A local of a routine hides the program's variable of the same name.
      {kPascal, "var x: Integer; procedure P; var x: Integer; begin x := 5 end; begin x := 1; P end.",
       {{"x", "1"}}},
      // An array without bounds has the single index 0.
      {kPascal, "var a: array of Integer; x: Integer; begin a[0] := 3; x := a[0] end.",
       {{"x", "3"}}},
      // A var parameter bound to a constant or an expression leaves it alone.
      {kPascal,
       "const C = 3; var x: Integer;\n"
       "procedure P(var a: Integer); begin a := 5 end;\n"
       "begin x := 1; P(C); P(x + 1) end.",
       {{"C", "3"}, {"x", "1"}}},
      // A var parameter of a recursive call reaches the caller's activation: its locals and
      // parameters are restored first, then the argument is written.
      {kPascal,
       "var x, r: Integer;\n"
       "function F(var n: Integer): Integer;\n"
       "begin if n > 0 then begin n := n - 1; F(n) end; Result := n end;\n"
       "begin x := 3; r := F(x) end.",
       {{"x", "0"}, {"r", "0"}}},
      {kPascal,
       "var x: Integer;\n"
       "procedure P(n: Integer; var r: Integer); var k: Integer;\n"
       "begin if n = 0 then r := 100 else begin k := 0; P(n - 1, k); r := k + 1 end end;\n"
       "begin P(2, x) end.",
       {{"x", "102"}}},
      // Integer operands of and / or are both evaluated; brackets compare first.
      {kPascal,
       "var n, x: Integer; b: Boolean;\n"
       "function Count: Integer; begin n := n + 1; Result := 1 end;\n"
       "begin n := 0; x := 0 and Count; x := 7 or Count; x := 1; b := (x = 1) and (n = 2) end.",
       {{"n", "2"}, {"b", "1"}}},
      // continue re-tests the condition of repeat; break leaves only the inner loop.
      {kPascal,
       "var i, j, n: Integer; begin i := 0; n := 0;\n"
       "repeat i := i + 1; if i < 3 then continue; n := n + 1 until i >= 5;\n"
       "for i := 1 to 3 do for j := 1 to 3 do begin if j = 2 then break; n := n + 10 end end.",
       {{"n", "33"}, {"i", "3"}}},
      // exit inside try/finally inside a routine: the finally part runs, the routine ends.
      {kPascal,
       "var x: Integer;\n"
       "procedure P; begin try x := 1; exit; x := 2 finally x := x + 10 end; x := 100 end;\n"
       "begin P end.",
       {{"x", "11"}}},
      // An error in a finally part replaces the one that was on its way out.
      {kPascal,
       "var x: Integer; m: String; begin\n"
       "try try x := StrToInt('a') finally x := 1 div 0 end except m := ExceptionMessage end end.",
       {{"m", "\"Division by zero\""}}},
      // Characters of strings no string variable holds: a function's result, a parameter.
      {kPascal,
       "var c, r, t: String;\n"
       "function F: String; begin Result := 'abc'; Result[2] := 'Q' end;\n"
       "procedure P(s: String); begin s[1] := 'x'; r := s end;\n"
       "begin c := F[2]; P('abc'); t := F end.",
       {{"c", "\"Q\""}, {"r", "\"xbc\""}, {"t", "\"aQc\""}}},
      // A string element of an array, changed in place through its character.
      {kPascal, "var a: array[3] of String; s: String; begin a[0] := 'abc'; a[0][2] := 'X'; s := a[0] end.",
       {{"s", "\"aXc\""}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

TEST(Scripts, CppScript) {
  const ScriptCase cases[] = {
      {kCpp, "int x; { x = 1 + 2 * 3; }", {{"x", "7"}}},
      {kCpp, "int x, r; int f(int a) { return a * 2; x = 99; } { x = 0; r = f(21); }",
       {{"r", "42"}, {"x", "0"}}},
      {kCpp, "void inc(int &a, int by = 1) { a = a + by; } int x; { x = 1; inc(x); inc(x, 5); }",
       {{"x", "7"}}},
      {kCpp, "int i, n; { n = 0; for (i = 0; i < 5; i++) { n += i; } }",
       {{"n", "10"}, {"i", "5"}}},
      // A for without a body still runs its step.
      {kCpp, "int i; { for (i = 0; i < 3; i++) }", {{"i", "3"}}},
      {kCpp, "int n; { n = 0; do { n++; } while (n < 5); }", {{"n", "5"}}},
      {kCpp,
       "int x, y; { x = 3; switch (x) { case 1: y = 1; case 2, 3: y = 2; default: y = 9; } }",
       {{"y", "2"}}},
      {kCpp, "#define N 10\nint x; { x = N * 2; }", {{"x", "20"}}},
      {kCpp, "int m[2][3]; int x; { m[1][2] = 5; m[0, 1] = 2; x = m[1, 2] + m[0][1]; }",
       {{"x", "7"}}},
      {kCpp, "int x, a, b, c; { a = 2; b = 3; c = 4; x = a * b * + c; }", {{"x", "10"}}},
      // Each name takes the array shape and the initial value that follow it, in a short
      // declaration and in one of many names alike.
      {kCpp, "int p = 1, q[2], r = 3; { q[1] = p + r; r = q[1] * 2; }", {{"p", "1"}, {"r", "8"}}},
      {kCpp,
       "int a, b = 2, c, d, e, f, g, h, i, j, k, l, m = 4, n[3], o = 5, p, q[2], r = 3;"
       " { n[2] = m + o; q[1] = n[2] + r; p = q[1] + b; }",
       {{"p", "14"}, {"m", "4"}, {"o", "5"}, {"a", "0"}}},
      {kCpp, "string s; { s = \"ab\" + \"cd\"; }", {}},
      {kCpp, "bool b; int x; { x = 5; b = (x > 1) && (x < 10); }", {{"b", "1"}}},
      {kCpp, "float f; { f = 1 + 2.5; }", {{"f", "3.5"}}},
      {kCpp,
       "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } int r;"
       " { r = fib(15); }",
       {{"r", "610"}}},
      {kCpp, "int x; { x = 1; try { x = x % 0; } except { x = -1; } }", {{"x", "-1"}}},
      {kCpp, "int i, n; { n = 0; i = 0; while (i < 10) { i++; if (i == 4) break; n += i; } }",
       {{"n", "6"}}},
      // continue in a C-style for runs the step list; break leaves only the inner loop.
      {kCpp,
       "int i, j, n; { n = 0; for (i = 0; i < 5; i++) { if (i == 2) continue; n += i; }"
       " for (j = 0; j < 3; j++) { while (1) { break; } n += 100; } }",
       {{"n", "308"}, {"i", "5"}, {"j", "3"}}},
      // The finally part runs on break, and the loop is still left.
      {kCpp,
       "int i, x; { for (i = 0; i < 10; i++) { try { if (i == 3) break; } finally { x++; } } }",
       {{"i", "3"}, {"x", "4"}}},
      {kCpp, "int x; void f() { try { return; } finally { x = 9; } x = 1; } { f(); }",
       {{"x", "9"}}},
      // Only the declarator with an initialiser is initialised; a declaration inside a loop
      // is initialised on each pass.
      {kCpp, "int a = 1, b; { }", {{"a", "1"}, {"b", "0"}}},
      {kCpp, "int n, t; { for (n = 0; n < 3; n++) { int k = 10; k++; t = t + k; } }",
       {{"t", "33"}}},
      // A function that never sets its result yields Empty; a void function is a procedure.
      {kCpp, "int r, t; int f() { } void g() { } { r = VarType(f()); t = VarType(g()); }",
       {{"r", "0"}, {"t", "1"}}},
      // Recursion keeps each activation's locals.
      {kCpp,
       "int r, last; int fact(int n) { int k; k = n * 10; if (n <= 1) r = 1;"
       " else r = n * fact(n - 1); last = k; return r; } { r = fact(5); }",
       {{"r", "120"}, {"last", "50"}}},
      {kCpp, "int x; void f(int &a) { a = 2; } { f(x); }", {{"x", "2"}}},
      {kCpp,
       "int x; void depth(int n, int &r) { int k; if (n == 0) r = 0; else { depth(n - 1, k);"
       " r = k + 1; } } { depth(5, x); }",
       {{"x", "5"}}},
      {kCpp, "int y; { switch (\"a\") { case \"a\": y = 1; default: y = 2; } }", {{"y", "1"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

TEST(Scripts, JScript) {
  const ScriptCase cases[] = {
      {kJs, "x = 1; y = x + 2;", {{"y", "3"}}},
      {kJs, "function f(a) { return a + 1; } r = f(1);", {{"r", "2"}}},
      // A function declared inside another statement is declared all the same.
      {kJs, "if (true) { function g() { return 5; } } r = g();", {{"r", "5"}}},
      // An undeclared name inside a function becomes a program-wide variable.
      {kJs, "function h() { z = 7; } h();", {{"z", "7"}}},
      {kJs, "var a[3]; a[0] = 4; a[2] = a[0] * 2; r = a[2];", {{"r", "8"}}},
      {kJs, "x = 0; for (var i = 0, j = 9; i < j; i++) x = i;", {{"x", "8"}}},
      {kJs, "n = 0; do { n += 2; } while (n < 7);", {{"n", "8"}}},
      {kJs, "n = 0; while (n < 3) n++;", {{"n", "3"}}},
      {kJs, "function sw(v) { switch (v) { case 1: return 10; case 2..4: return 20; default: return 0; } }"
            " a = sw(1); b = sw(3); c = sw(9);",
       {{"a", "10"}, {"b", "20"}, {"c", "0"}}},
      {kJs, "try { x = 1 / 0; } except { m = ExceptionMessage; }",
       {{"m", "\"Floating point division by zero\""}}},
      {kJs, "function inc(&v) { v = v + 1; } k = 1; inc(k);", {{"k", "2"}}},
      {kJs, "s = \"ab\"; s = s + \"c\";", {{"s", "\"abc\""}}},
      {kJs, "x = 1 y = 2", {{"x", "1"}, {"y", "2"}}},
      // return inside a loop inside a function ends the function; the caller goes on.
      {kJs,
       "function f() { for (i = 0; i < 10; i++) { if (i == 3) return i * 10; } return -1; }"
       " r = f(); after = 1;",
       {{"r", "30"}, {"i", "3"}, {"after", "1"}}},
      {kJs,
       "function fact(n) { var k; k = n * 10; if (n <= 1) r = 1; else r = n * fact(n - 1);"
       " last = k; return r; } x = fact(5);",
       {{"x", "120"}, {"last", "50"}}},
      {kJs, "try { try { x = 1 / 0; } finally { y = 1; } } except { z = ExceptionClassName; }",
       {{"y", "1"}, {"z", "\"EZeroDivide\""}}},
      {kJs, "x = (1 == 1) && (2 == 2); y = 1 == 1 && 2;", {{"x", "1"}, {"y", "0"}}},
      {kJs, "x = \"abc\"; y = x[2]; x[2] = \"Z\";", {{"x", "\"aZc\""}, {"y", "\"b\""}}},
      {kJs, "var a = 5, b; b = a;", {{"a", "5"}, {"b", "5"}}},
      {kJs,
       "var a, b = 2, c, d, e, f, g, h, i, j, k, l, m = 4, n[3], o = 5, p, q, r = 3;"
       " n[2] = m + o; p = n[2] + r + b;",
       {{"p", "14"}, {"m", "4"}, {"o", "5"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

TEST(Scripts, BasicScript) {
  const ScriptCase cases[] = {
      {kBasic, "Dim x As Integer\nx = 2 + 3\n", {{"x", "5"}}},
      {kBasic, "Dim n As Double\nFor i = 1 To 2 Step 0.5\nn = n + i\nNext\n", {{"n", "4.5"}}},
      {kBasic, "n = 0\nFor i = 3 To 1 Step -1\nn = n * 10 + i\nNext\n", {{"n", "321"}}},
      {kBasic, "Function Sq(a)\nReturn a * a\nEnd Function\nr = Sq(7)\n", {{"r", "49"}}},
      {kBasic, "Sub AddOne(ByRef v)\nv = v + 1\nEnd Sub\nx = 1\nAddOne(x)\n", {{"x", "2"}}},
      {kBasic,
       "x = 2\nIf x = 1 Then\ny = 1\nElseIf x = 2 Then\ny = 2\nElse\ny = 3\nEnd If\n",
       {{"y", "2"}}},
      {kBasic, "x = 5\nIf x > 1 Then y = 1 : z = 2\n", {{"y", "1"}, {"z", "2"}}},
      {kBasic,
       "x = 4\nSelect Case x\nCase 1: y = 1\nCase 3..5: y = 2\nCase Else: y = 3\nEnd Select\n",
       {{"y", "2"}}},
      {kBasic, "i = 0\nDo\ni = i + 1\nLoop Until i >= 3\n", {{"i", "3"}}},
      {kBasic, "i = 0\nDo\ni = i + 1\nLoop While i < 4\n", {{"i", "4"}}},
      {kBasic, "i = 0\nWhile i < 6\ni = i + 2\nWend\n", {{"i", "6"}}},
      {kBasic, "Try\nx = 1 \\ 0\nCatch\nm = ExceptionClassName\nEnd Try\n",
       {{"m", "\"EDivByZero\""}}},
      {kBasic, "y = 3\nSet x = y\n", {{"x", "3"}}},
      {kBasic, "Dim s As String = \"ab\"\ns = s & \"cd\"\n", {{"s", "\"abcd\""}}},
      {kBasic, "s = \"ab\"\nn = 3\nr = s & n\n", {{"r", "\"ab3\""}}},
      {kBasic, "s = \"ab\"\nn = 3\ns = s & n\n", {{"s", "\"ab3\""}}},
      {kBasic, "Dim a[3]\na[1] = 5\nr = a[1] + 1\n", {{"r", "6"}}},
      {kBasic, "x = 1 + _\n2\n", {{"x", "3"}}},
      // If ... Then followed directly by Else: an empty then-branch.
      {kBasic, "x = 1\nIf x = 1 Then\nElse\ny = 2\nEnd If\nIf x = 2 Then\nElse\nz = 3\nEnd If\n",
       {{"y", "\"\""}, {"z", "3"}}},
      {kBasic, "For i = 1 To 0\nx = 1\nNext\n", {{"x", "\"\""}, {"i", "\"\""}}},
      {kBasic, "Sub P(ByRef a)\na = 5\nEnd Sub\nP(3)\nP(x)\n", {{"x", "5"}}},
      {kBasic,
       "Function Fact(n)\nDim k\nk = n * 10\nIf n <= 1 Then\nResult = 1\nElse\n"
       "Result = n * Fact(n - 1)\nEnd If\nlast = k\nEnd Function\nr = Fact(5)\n",
       {{"r", "120"}, {"last", "50"}}},
      {kBasic,
       "Try\nTry\nx = 1 / 0\nFinally\ny = 1 / 0\nEnd Try\nCatch\nz = ExceptionMessage\n"
       "End Try\n",
       {{"y", "\"\""}, {"z", "\"Floating point division by zero\""}}},
      {kBasic, "x = 1 = 1 And 2\ny = (1 = 1) And (2 = 2)\n", {{"x", "0"}, {"y", "1"}}},
  };
  for (const ScriptCase& c : cases) ExpectRuns(c);
}

}  // namespace
}  // namespace qor::testing_scripts
