// 1,000,000 calls of a two-argument script function.
// Arguments 0..3: PascalScript, C++Script, JScript, BasicScript.
#include "bench/script_bench.h"

namespace {

// The benchmark argument indexes this table, so the rows must keep the language order given above.
// Each call adds 1 to s, which makes the final value equal to the number of calls.
const qor::bench::ScriptProgram kCalls[] = {
    {"PascalScript",
     "var i, s: Integer;\n"
     "function Add(a, b: Integer): Integer; begin Result := a + b end;\n"
     "begin s := 0; for i := 1 to 1000000 do s := Add(s, 1) end.",
     "s", "1000000"},
    {"C++Script",
     "int i, s; int add(int a, int b) { return a + b; }\n"
     "{ s = 0; for (i = 1; i <= 1000000; i++) s = add(s, 1); }",
     "s", "1000000"},
    {"JScript",
     "function add(a, b) { return a + b; }\ns = 0; for (i = 1; i <= 1000000; i++) s = add(s, 1);",
     "s", "1000000"},
    {"BasicScript",
     "Function Add(a, b)\nReturn a + b\nEnd Function\ns = 0\nFor i = 1 To 1000000\ns = Add(s, 1)\nNext\n",
     "s", "1000000"},
};

// The macro runs indices 0 to 3, so the table needs a row for each of them.
QOR_SCRIPT_BENCHMARKS(BM_TwoArgumentCalls, kCalls);

}  // namespace
