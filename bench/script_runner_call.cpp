// One runner call: clear, compile and run a ten-line script and read its result.
// Arguments 0..3: PascalScript, C++Script, JScript, BasicScript.
#include <benchmark/benchmark.h>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"

namespace {

// Holds no result name or expected value: BM_RunnerCall reads n and checks it against one number
// for every language.
struct RunnerCase {
  const char* language;
  const char* code;
};

// Each script adds up the doubles of 1 to 10, so n ends at 2 * 55 = 110, the number tested in
// BM_RunnerCall.
const RunnerCase kScripts[] = {
    {"PascalScript",
     "var i, n: Integer;\n  s: String;\nfunction Twice(x: Integer): Integer;\n"
     "begin Result := x * 2 end;\nbegin\n  n := 0;\n  for i := 1 to 10 do\n"
     "    n := n + Twice(i);\n  s := 'done'\nend."},
    {"C++Script",
     "int i, n;\nstring s;\nint twice(int x) {\n  return x * 2;\n}\n{\n  n = 0;\n"
     "  for (i = 1; i <= 10; i++) n += twice(i);\n  s = \"done\";\n}"},
    {"JScript",
     "function twice(x) {\n  return x * 2;\n}\nn = 0;\nfor (i = 1; i <= 10; i++)\n"
     "  n += twice(i);\ns = \"done\";\n// end\n// of script"},
    {"BasicScript",
     "Function Twice(x)\nReturn x * 2\nEnd Function\nn = 0\nFor i = 1 To 10\n"
     "n = n + Twice(i)\nNext\ns = \"done\"\n' end\n"},
};

void BM_RunnerCall(benchmark::State& state) {
  const RunnerCase& c = kScripts[static_cast<size_t>(state.range(0))];
  // Declared outside the loop, so one session serves all iterations and each run starts from what
  // the previous one left.
  qor::TfsScript session;
  for (auto _ : state) {
    qor::TfsRunOutcome outcome = qor::RunScript(session, c.language, c.code, "n");
    // Compiled is tested first, so the result is not read after a failed compile.
    if (!outcome.Compiled || outcome.Result.AsInteger() != 110) {
      state.SkipWithError(("unexpected outcome: " + outcome.ErrorMsg).c_str());
      // SkipWithError only marks the run as failed; the loop has to be left by hand.
      break;
    }
  }
}
BENCHMARK(BM_RunnerCall)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->ArgName("lang");

}  // namespace
