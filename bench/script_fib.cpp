// Recursive fib(27): script function calls and the recursion save and restore of locals.
// Arguments 0..3: PascalScript, C++Script, JScript, BasicScript.
#include "bench/script_bench.h"

namespace {

const qor::bench::ScriptProgram kFib[] = {
    {"PascalScript",
     "var r: Integer;\n"
     "function Fib(n: Integer): Integer;\n"
     "begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2) end;\n"
     "begin r := Fib(27) end.",
     "r", "196418"},
    {"C++Script",
     "int r; int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "{ r = fib(27); }",
     "r", "196418"},
    {"JScript", "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\nr = fib(27);",
     "r", "196418"},
    {"BasicScript",
     "Function Fib(n)\nIf n < 2 Then\nReturn n\nEnd If\nReturn Fib(n - 1) + Fib(n - 2)\n"
     "End Function\nr = Fib(27)\n",
     "r", "196418"},
};

QOR_SCRIPT_BENCHMARKS(BM_Fib27, kFib);

}  // namespace
