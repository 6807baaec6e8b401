// The sieve of Eratosthenes up to 200,000, three times: array element reads and writes.
// Arguments 0..3: PascalScript, C++Script, JScript, BasicScript.
#include "bench/script_bench.h"

namespace {

// There are 17984 primes up to 200,000. The count is set to 0 in each of the three rounds, so the
// result is that of the last round and not 3 * 17984 = 53952. The flags are set again each round
// because the round before has cleared the composites. Crossing out starts at i + i, which leaves
// the prime i itself set. The size 200001 leaves room for index 200000.
const qor::bench::ScriptProgram kSieve[] = {
    {"PascalScript",
     "var flags: array[200001] of Boolean; i, j, k, count: Integer;\n"
     "begin\n"
     "  for k := 1 to 3 do begin\n"
     "    count := 0;\n"
     "    for i := 2 to 200000 do flags[i] := True;\n"
     "    for i := 2 to 200000 do\n"
     "      if flags[i] then begin\n"
     "        count := count + 1; j := i + i;\n"
     "        while j <= 200000 do begin flags[j] := False; j := j + i end\n"
     "      end\n"
     "  end\n"
     "end.",
     "count", "17984"},
    {"C++Script",
     "bool flags[200001]; int i, j, k, count;\n"
     "{ for (k = 1; k <= 3; k++) { count = 0;\n"
     "  for (i = 2; i <= 200000; i++) flags[i] = true;\n"
     "  for (i = 2; i <= 200000; i++) { if (flags[i]) { count++;\n"
     "    for (j = i + i; j <= 200000; j += i) flags[j] = false; } } } }",
     "count", "17984"},
    {"JScript",
     "var flags[200001];\n"
     "for (k = 1; k <= 3; k++) { count = 0;\n"
     "  for (i = 2; i <= 200000; i++) flags[i] = true;\n"
     "  for (i = 2; i <= 200000; i++) { if (flags[i]) { count++;\n"
     "    for (j = i + i; j <= 200000; j += i) flags[j] = false; } } }",
     "count", "17984"},
    {"BasicScript",
     "Dim flags[200001]\n"
     "For k = 1 To 3\ncount = 0\n"
     "For i = 2 To 200000\nflags[i] = True\nNext\n"
     "For i = 2 To 200000\nIf flags[i] Then\ncount = count + 1\nj = i + i\n"
     "While j <= 200000\nflags[j] = False\nj = j + i\nWend\nEnd If\nNext\nNext\n",
     "count", "17984"},
};

// A new language row also needs a wider range in the macro, which stops at index 3.
QOR_SCRIPT_BENCHMARKS(BM_Sieve3x, kSieve);

}  // namespace
