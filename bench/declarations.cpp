// Compiling many declarations:
// - one declaration list of N names (PascalScript `var v0, v1, ...: Integer`): the builder
//   finds the list's type and shapes once for all its names;
// - N variables and N routines, each declared on its own: the builder finds a program's
//   types section once, and the name table takes each new name at the end (indexed at
//   once) and sorts the new entries in only when an index is asked for.
// Both should grow about linearly with N.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"

namespace {

// Compiles the code once per iteration (in a session kept from one to the next).
void CompileEach(benchmark::State& state, const std::string& code) {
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

void BM_CompileDeclarationList(benchmark::State& state) {
  std::string code = "var ";
  for (int64_t i = 0; i < state.range(0); ++i) code += "v" + std::to_string(i) + ", ";
  code += "w: Integer; begin end.";
  CompileEach(state, code);
}
BENCHMARK(BM_CompileDeclarationList)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_CompileVariablesAndRoutines(benchmark::State& state) {
  std::string code;
  for (int64_t i = 0; i < state.range(0); ++i) code += "var v" + std::to_string(i) + ": Integer;\n";
  for (int64_t i = 0; i < state.range(0); ++i)
    code += "procedure p" + std::to_string(i) + "; begin end;\n";
  code += "begin end.";
  CompileEach(state, code);
}
BENCHMARK(BM_CompileVariablesAndRoutines)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
