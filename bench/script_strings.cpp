// Appending one character 20,000 times, then counting a letter by indexing the string.
// Arguments 0..3: PascalScript, C++Script, JScript, BasicScript.
#include "bench/script_bench.h"

namespace {

// Position i holds "a" when i is a multiple of 3, and 20000 div 3 = 6666 such positions exist. The
// counting loops read s[1] to s[20000], so the scripts rely on strings being indexed from 1. In
// the BasicScript row two separate If lines replace the Else; exactly one of them appends for each
// i.
const qor::bench::ScriptProgram kStrings[] = {
    {"PascalScript",
     "var s: String; i, n: Integer;\n"
     "begin s := ''; for i := 1 to 20000 do if i mod 3 = 0 then s := s + 'a' else s := s + 'b';\n"
     "n := 0; for i := 1 to 20000 do if s[i] = 'a' then n := n + 1 end.",
     "n", "6666"},
    {"C++Script",
     "string s; int i, n;\n"
     "{ s = \"\"; for (i = 1; i <= 20000; i++) { if (i % 3 == 0) s = s + \"a\"; else s = s + \"b\"; }\n"
     "n = 0; for (i = 1; i <= 20000; i++) if (s[i] == \"a\") n++; }",
     "n", "6666"},
    {"JScript",
     "s = \"\"; for (i = 1; i <= 20000; i++) { if (i % 3 == 0) s = s + \"a\"; else s = s + \"b\"; }\n"
     "n = 0; for (i = 1; i <= 20000; i++) if (s[i] == \"a\") n++;",
     "n", "6666"},
    {"BasicScript",
     "Dim s As String = \"\"\nFor i = 1 To 20000\nIf i Mod 3 = 0 Then s = s & \"a\"\n"
     "If i Mod 3 <> 0 Then s = s & \"b\"\nNext\n"
     "n = 0\nFor i = 1 To 20000\nIf s[i] = \"a\" Then n = n + 1\nNext\n",
     "n", "6666"},
};

// Building and counting are timed together, as both loops belong to the one script.
QOR_SCRIPT_BENCHMARKS(BM_AppendAndIndex, kStrings);

}  // namespace
