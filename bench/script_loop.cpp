// A loop summing 1..3,000,000: loop statements, integer assignment and comparison.
// Arguments 0..3: PascalScript, C++Script, JScript, BasicScript.
#include "bench/script_bench.h"

namespace {

const qor::bench::ScriptProgram kLoop[] = {
    {"PascalScript",
     "var i, s, r: Integer; begin s := 0; for i := 1 to 3000000 do s := s + i;"
     " r := s div 1000000 end.",
     "r", "4500001"},
    {"C++Script", "int i, s, r; { s = 0; for (i = 1; i <= 3000000; i++) s += i; r = s div 1000000; }",
     "r", "4500001"},
    {"JScript", "s = 0; for (i = 1; i <= 3000000; i++) s += i; r = s div 1000000;", "r", "4500001"},
    {"BasicScript", "s = 0\nFor i = 1 To 3000000\ns = s + i\nNext\nr = s \\ 1000000\n", "r",
     "4500001"},
};

QOR_SCRIPT_BENCHMARKS(BM_SumLoop, kLoop);

}  // namespace
