#pragma once
// Shared set-up of the script benchmarks: a program compiled once per benchmark and run
// once per iteration, with its result checked after the runs.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"

namespace qor::bench {

struct ScriptProgram {
  const char* language;
  const char* code;
  const char* resultVar;
  const char* expected;  // ResultValueText of the result
};

inline void RunCompiled(benchmark::State& state, const ScriptProgram& program) {
  TfsScript session;
  session.SyntaxType = program.language;
  session.Lines.SetText(program.code);
  session.Parent = GlobalSession();
  if (!session.Compile()) {
    state.SkipWithError(("compile error: " + session.ErrorMsg + " at " + session.ErrorPos).c_str());
    return;
  }
  for (auto _ : state) session.Execute();
  const std::string result = ResultValueText(session.GetVariable(program.resultVar));
  if (result != program.expected)
    state.SkipWithError(("wrong result " + result + ", expected " + program.expected).c_str());
}

// Registers one benchmark per language of a program set.
#define QOR_SCRIPT_BENCHMARKS(name, programs)                                           \
  static void name(benchmark::State& state) {                                           \
    ::qor::bench::RunCompiled(state, programs[static_cast<size_t>(state.range(0))]);    \
  }                                                                                      \
  BENCHMARK(name)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->ArgName("lang")

}  // namespace qor::bench
