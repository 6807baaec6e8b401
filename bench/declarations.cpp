// Compiling one declaration list of N names (PascalScript `var v0, v1, ...: Integer`): the
// builder finds each name's type and shape once per list, and the name table answers the
// redeclaration test between insertions without rebuilding its index. What grows faster
// than N is the name table's insertion into its sorted entries (a move of the entries after
// the new one), cheap per entry.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"

namespace {

void BM_CompileDeclarationList(benchmark::State& state) {
  std::string code = "var ";
  for (int64_t i = 0; i < state.range(0); ++i) code += "v" + std::to_string(i) + ", ";
  code += "w: Integer; begin end.";
  qor::TfsScript session;
  for (auto _ : state) {
    qor::TfsRunOutcome outcome = qor::RunScript(session, "PascalScript", code, "");
    if (!outcome.Compiled) {
      state.SkipWithError(("compile error: " + outcome.ErrorMsg).c_str());
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileDeclarationList)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// A program of N variable declarations and N routines, each declared on its own: the
// builder resolves one type name per variable and the name table takes 2N names.
void BM_CompileVariablesAndRoutines(benchmark::State& state) {
  std::string code;
  for (int64_t i = 0; i < state.range(0); ++i) code += "var v" + std::to_string(i) + ": Integer;\n";
  for (int64_t i = 0; i < state.range(0); ++i)
    code += "procedure p" + std::to_string(i) + "; begin end;\n";
  code += "begin end.";
  qor::TfsScript session;
  for (auto _ : state) {
    qor::TfsRunOutcome outcome = qor::RunScript(session, "PascalScript", code, "");
    if (!outcome.Compiled) {
      state.SkipWithError(("compile error: " + outcome.ErrorMsg).c_str());
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileVariablesAndRoutines)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
