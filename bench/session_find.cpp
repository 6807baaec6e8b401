// Name lookup through a chain of three sessions: a procedure's local session, the
// per-instance session and a global session the size of the system library's.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/script.h"
#include "engine/runtime/variables.h"

namespace {

using qor::TfsScript;
using qor::TfsVariable;

// Adds the names prefix0 to prefix(count - 1), so the looked-up numbers must stay below the counts
// given in Chain: 3 of 6, 17 of 30 and 123 of 200.
void Fill(TfsScript& s, const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    s.AddItem(name, std::make_unique<TfsVariable>(name, "Variant", qor::tcVariant));
  }
}

struct Chain {
  Chain() {
    Fill(global, "GlobalFunction", 200);
    Fill(instance, "instanceVar", 30);
    Fill(local, "loc", 6);
    instance.Parent = &global;
    local.Parent = &instance;
  }
  // Members are destroyed in reverse order, so each session goes before the one its Parent points
  // to.
  TfsScript global, instance, local;
};

// The chain and the search text are built before the loop, so only Find is timed.
void Lookup(benchmark::State& state, const char* name) {
  Chain chain;
  const std::string text = name;
  for (auto _ : state) benchmark::DoNotOptimize(chain.local.Find(text));
}

// The searched names differ in letter case from those Fill adds, so a hit depends on a lookup that
// ignores case.
void BM_FindLocal(benchmark::State& state) { Lookup(state, "LOC3"); }
void BM_FindInstance(benchmark::State& state) { Lookup(state, "InstanceVar17"); }
void BM_FindGlobal(benchmark::State& state) { Lookup(state, "globalfunction123"); }
// None of the three sessions holds this name, so the search ends without a hit.
void BM_FindMissing(benchmark::State& state) { Lookup(state, "NoSuchName"); }

BENCHMARK(BM_FindLocal);
BENCHMARK(BM_FindInstance);
BENCHMARK(BM_FindGlobal);
BENCHMARK(BM_FindMissing);

}  // namespace
