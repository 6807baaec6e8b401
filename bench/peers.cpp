// The engine beside two embeddable peers, in process:
// - RunnerCall/<language>: one runner call (clear, compile, run, read the result) of the same
//   ten-line script; RunnerCall/Lua (luaL_loadstring + lua_pcall on a reused state) and
//   RunnerCall/duktape (duk_peval_string on a reused heap) of the equivalent script.
// - Compile/<language>/100KB and /1MB: compiling a generated source, beside luaL_loadbuffer
//   and duk_pcompile on the equivalent source.
// - CompileRun/<language>/5000: compile and run 5,000 generated statements (the whole
//   compile path), beside the peers doing the same.
// Every benchmark reports `allocs`, the heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"

#ifdef QOR_BENCH_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif
#ifdef QOR_BENCH_DUKTAPE
#include <duktape.h>
#endif

// --- Allocation counting -------------------------------------------------------------------
// Every operator new of this program is counted; the peers count through their allocators.

namespace {
std::atomic<int64_t> gAllocations{0};

void* CountedAlloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
  return CountedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Counts the allocations of the timed iterations and reports them per iteration.
class AllocationMeter {
 public:
  explicit AllocationMeter(benchmark::State& state) : state_(state), start_(gAllocations.load()) {}
  ~AllocationMeter() {
    const auto iterations = static_cast<double>(state_.iterations());
    if (iterations > 0)
      state_.counters["allocs"] = static_cast<double>(gAllocations.load() - start_) / iterations;
  }
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

 private:
  benchmark::State& state_;
  int64_t start_;
};

#if defined(QOR_BENCH_LUA) || defined(QOR_BENCH_DUKTAPE)
void* PeerRealloc(void* p, size_t size) {
  if (size == 0) {
    std::free(p);
    return nullptr;
  }
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::realloc(p, size);
}
#endif

// --- The scripts -------------------------------------------------------------------------

enum Peer { kPascal, kCpp, kJScript, kBasic, kLua, kJs, kPeerCount };

const char* const kLanguageNames[] = {"PascalScript", "C++Script", "JScript", "BasicScript"};

// The ten-line script; n ends as 110.
const char* const kTenLines[kPeerCount] = {
    "var i, n: Integer;\n  s: String;\nfunction Twice(x: Integer): Integer;\n"
    "begin Result := x * 2 end;\nbegin\n  n := 0;\n  for i := 1 to 10 do\n"
    "    n := n + Twice(i);\n  s := 'done'\nend.",
    "int i, n;\nstring s;\nint twice(int x) {\n  return x * 2;\n}\n{\n  n = 0;\n"
    "  for (i = 1; i <= 10; i++) n += twice(i);\n  s = \"done\";\n}",
    "function twice(x) {\n  return x * 2;\n}\nn = 0;\nfor (i = 1; i <= 10; i++)\n"
    "  n += twice(i);\ns = \"done\";\n// end\n// of script",
    "Function Twice(x)\nReturn x * 2\nEnd Function\nn = 0\nFor i = 1 To 10\n"
    "n = n + Twice(i)\nNext\ns = \"done\"\n' end\n",
    "local function twice(x)\n  return x * 2\nend\nn = 0\nfor i = 1, 10 do\n"
    "  n = n + twice(i)\nend\ns = \"done\"\n-- end\nreturn n",
    "function twice(x) {\n  return x * 2;\n}\nvar n = 0;\nfor (var i = 1; i <= 10; i++)\n"
    "  n += twice(i);\nvar s = \"done\";\n// end\nn;",
};

// A generated program: head, a block repeated, tail. A block is four statements.
struct Generator {
  const char* head;
  const char* block;
  const char* tail;
};

const Generator kGenerators[kPeerCount] = {
    {"var i, j, k, n: Integer;\r\n  s: String;\r\n  a: array[10] of Integer;\r\n"
     "function Twice(x: Integer): Integer;\r\nbegin\r\n  Result := x * 2\r\nend;\r\n"
     "begin\r\n  j := 1;\r\n",
     "  i := (j + 3) * 2 - Twice(i) mod 7;\r\n"
     "  if (i > 5) and (j <> 0) then s := s + 'a' else s := 'x';\r\n"
     "  for k := 1 to 10 do a[k mod 10] := k;\r\n"
     "  while i < 20 do begin i := i + 1; n := n + 1 end;\r\n",
     "end.\r\n"},
    {"int i, j, k, n;\r\nstring s;\r\nint a[10];\r\nint Twice(int x) {\r\n  return x * 2;\r\n}\r\n"
     "{\r\n  j = 1;\r\n",
     "  i = (j + 3) * 2 - Twice(i) % 7;\r\n"
     "  if ((i > 5) && (j != 0)) s = s + \"a\"; else s = \"x\";\r\n"
     "  for (k = 1; k <= 10; k++) a[k % 10] = k;\r\n"
     "  while (i < 20) { i = i + 1; n = n + 1; }\r\n",
     "}\r\n"},
    {"var i = 0, j = 1, k, n = 0, s = \"\", a[10];\r\nfunction Twice(x) {\r\n  return x * 2;\r\n}\r\n",
     "i = (j + 3) * 2 - Twice(i) % 7;\r\n"
     "if ((i > 5) && (j != 0)) s = s + \"a\"; else s = \"x\";\r\n"
     "for (k = 1; k <= 10; k++) a[k % 10] = k;\r\n"
     "while (i < 20) { i = i + 1; n = n + 1; }\r\n",
     ""},
    {"Dim i, j, k, n, s, a[10]\r\nFunction Twice(x)\r\n  Return x * 2\r\nEnd Function\r\n"
     "i = 0\r\nj = 1\r\nn = 0\r\ns = \"\"\r\n",
     "i = (j + 3) * 2 - Twice(i) Mod 7\r\n"
     "If (i > 5) And (j <> 0) Then\r\n  s = s & \"a\"\r\nElse\r\n  s = \"x\"\r\nEnd If\r\n"
     "For k = 1 To 10\r\n  a[k Mod 10] = k\r\nNext\r\n"
     "While i < 20\r\n  i = i + 1\r\n  n = n + 1\r\nWend\r\n",
     ""},
    {"local i, j, k, n, s, a = 0, 1, 0, 0, \"\", {}\r\n"
     "local function twice(x)\r\n  return x * 2\r\nend\r\n",
     "i = (j + 3) * 2 - twice(i) % 7\r\n"
     "if i > 5 and j ~= 0 then s = s .. \"a\" else s = \"x\" end\r\n"
     "for k = 1, 10 do a[k % 10] = k end\r\n"
     "while i < 20 do i = i + 1; n = n + 1 end\r\n",
     "return n\r\n"},
    {"var i = 0, j = 1, k, n = 0, s = \"\", a = [];\r\nfunction twice(x) {\r\n  return x * 2;\r\n}\r\n",
     "i = (j + 3) * 2 - twice(i) % 7;\r\n"
     "if ((i > 5) && (j != 0)) s = s + \"a\"; else s = \"x\";\r\n"
     "for (k = 1; k <= 10; k++) a[k % 10] = k;\r\n"
     "while (i < 20) { i = i + 1; n = n + 1; }\r\n",
     "n;\r\n"},
};

constexpr int kStatementsPerBlock = 4;

std::string GenerateBlocks(Peer peer, int blocks) {
  const Generator& g = kGenerators[peer];
  std::string text = g.head;
  for (int b = 0; b < blocks; ++b) text += g.block;
  return text + g.tail;
}

// The fewest blocks that make at least size bytes.
std::string GenerateSize(Peer peer, size_t size) {
  const Generator& g = kGenerators[peer];
  const size_t fixed = std::char_traits<char>::length(g.head) + std::char_traits<char>::length(g.tail);
  const size_t block = std::char_traits<char>::length(g.block);
  const size_t blocks = size > fixed ? (size - fixed + block - 1) / block : 0;
  return GenerateBlocks(peer, static_cast<int>(blocks));
}

// The value of n after that many blocks.
int64_t ExpectedCount(int blocks) {
  int64_t i = 0, n = 0;
  const int64_t j = 1;
  for (int b = 0; b < blocks; ++b) {
    i = (j + 3) * 2 - (i * 2) % 7;
    while (i < 20) {
      ++i;
      ++n;
    }
  }
  return n;
}

// --- qorScript ---------------------------------------------------------------------------

void RunnerCallEngine(benchmark::State& state, Peer peer) {
  qor::TfsScript session;
  AllocationMeter meter(state);
  for (auto _ : state) {
    qor::TfsRunOutcome outcome = qor::RunScript(session, kLanguageNames[peer], kTenLines[peer], "n");
    if (!outcome.Compiled || outcome.Result.AsInteger() != 110) {
      state.SkipWithError(("unexpected outcome: " + outcome.ErrorMsg).c_str());
      break;
    }
  }
}

void CompileEngine(benchmark::State& state, Peer peer, size_t size) {
  const std::string text = GenerateSize(peer, size);
  qor::TfsScript session;
  session.SyntaxType = kLanguageNames[peer];
  session.Lines.SetText(text);
  session.Parent = qor::GlobalSession();
  {
    AllocationMeter meter(state);
    for (auto _ : state) {
      session.Clear();
      if (!session.Compile()) {
        state.SkipWithError(("compile error: " + session.ErrorMsg + " at " + session.ErrorPos).c_str());
        break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void CompileRunEngine(benchmark::State& state, Peer peer, int statements) {
  const int blocks = statements / kStatementsPerBlock;
  const std::string text = GenerateBlocks(peer, blocks);
  const int64_t expected = ExpectedCount(blocks);
  qor::TfsScript session;
  AllocationMeter meter(state);
  for (auto _ : state) {
    qor::TfsRunOutcome outcome = qor::RunScript(session, kLanguageNames[peer], text, "n");
    if (!outcome.Compiled || outcome.Result.AsInt64() != expected) {
      state.SkipWithError(("unexpected outcome: " + outcome.ErrorMsg + " at " + std::to_string(outcome.ErrorLine) + ":" + std::to_string(outcome.ErrorColumn)).c_str());
      break;
    }
  }
}

// --- Lua -----------------------------------------------------------------------------------

#ifdef QOR_BENCH_LUA
void* LuaAlloc(void*, void* p, size_t, size_t size) { return PeerRealloc(p, size); }

struct LuaState {
  lua_State* L = lua_newstate(LuaAlloc, nullptr);
  LuaState() { luaL_openlibs(L); }
  ~LuaState() { lua_close(L); }
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
};

// Loads and runs a chunk that returns n; -1 on an error.
int64_t LuaRun(lua_State* L, const std::string& text) {
  if (luaL_loadbuffer(L, text.data(), text.size(), "bench") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    lua_pop(L, 1);
    return -1;
  }
  const int64_t n = lua_tointeger(L, -1);
  lua_pop(L, 1);
  return n;
}

void RunnerCallLua(benchmark::State& state) {
  LuaState lua;
  AllocationMeter meter(state);
  for (auto _ : state) {
    if (luaL_loadstring(lua.L, kTenLines[kLua]) != LUA_OK || lua_pcall(lua.L, 0, 1, 0) != LUA_OK ||
        lua_tointeger(lua.L, -1) != 110) {
      state.SkipWithError("unexpected Lua outcome");
      break;
    }
    lua_pop(lua.L, 1);
  }
}

void CompileLua(benchmark::State& state, size_t size) {
  const std::string text = GenerateSize(kLua, size);
  LuaState lua;
  {
    AllocationMeter meter(state);
    for (auto _ : state) {
      if (luaL_loadbuffer(lua.L, text.data(), text.size(), "bench") != LUA_OK) {
        state.SkipWithError(lua_tostring(lua.L, -1));
        break;
      }
      lua_pop(lua.L, 1);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void CompileRunLua(benchmark::State& state, int statements) {
  const int blocks = statements / kStatementsPerBlock;
  const std::string text = GenerateBlocks(kLua, blocks);
  const int64_t expected = ExpectedCount(blocks);
  LuaState lua;
  AllocationMeter meter(state);
  for (auto _ : state) {
    if (LuaRun(lua.L, text) != expected) {
      state.SkipWithError("unexpected Lua outcome");
      break;
    }
  }
}
#endif

// --- duktape -------------------------------------------------------------------------------

#ifdef QOR_BENCH_DUKTAPE
void* DukAlloc(void*, duk_size_t size) { return PeerRealloc(nullptr, size); }
void* DukRealloc(void*, void* p, duk_size_t size) { return PeerRealloc(p, size); }
void DukFree(void*, void* p) { std::free(p); }

struct DukHeap {
  duk_context* ctx = duk_create_heap(DukAlloc, DukRealloc, DukFree, nullptr, nullptr);
  ~DukHeap() { duk_destroy_heap(ctx); }
  DukHeap() = default;
  DukHeap(const DukHeap&) = delete;
  DukHeap& operator=(const DukHeap&) = delete;
};

// Evaluates a program whose value is n; -1 on an error.
int64_t DukEval(duk_context* ctx, const std::string& text) {
  int64_t n = -1;
  if (duk_peval_lstring(ctx, text.data(), text.size()) == 0) n = static_cast<int64_t>(duk_get_number(ctx, -1));
  duk_pop(ctx);
  return n;
}

void RunnerCallDuktape(benchmark::State& state) {
  DukHeap heap;
  AllocationMeter meter(state);
  for (auto _ : state) {
    if (duk_peval_string(heap.ctx, kTenLines[kJs]) != 0 || duk_get_int(heap.ctx, -1) != 110) {
      state.SkipWithError("unexpected duktape outcome");
      break;
    }
    duk_pop(heap.ctx);
  }
}

void CompileDuktape(benchmark::State& state, size_t size) {
  const std::string text = GenerateSize(kJs, size);
  DukHeap heap;
  {
    AllocationMeter meter(state);
    for (auto _ : state) {
      duk_push_lstring(heap.ctx, text.data(), text.size());
      duk_push_string(heap.ctx, "bench");
      if (duk_pcompile(heap.ctx, 0) != 0) {
        state.SkipWithError(duk_safe_to_string(heap.ctx, -1));
        break;
      }
      duk_pop(heap.ctx);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void CompileRunDuktape(benchmark::State& state, int statements) {
  const int blocks = statements / kStatementsPerBlock;
  const std::string text = GenerateBlocks(kJs, blocks);
  const int64_t expected = ExpectedCount(blocks);
  DukHeap heap;
  AllocationMeter meter(state);
  for (auto _ : state) {
    if (DukEval(heap.ctx, text) != expected) {
      state.SkipWithError("unexpected duktape outcome");
      break;
    }
  }
}
#endif

// --- Registration --------------------------------------------------------------------------

constexpr size_t k100KB = 100 * 1024;
constexpr size_t k1MB = 1024 * 1024;
constexpr int kCompileRunStatements = 5000;

int RegisterAll() {
  for (int p = kPascal; p <= kBasic; ++p) {
    const Peer peer = static_cast<Peer>(p);
    const std::string name = kLanguageNames[p];
    benchmark::RegisterBenchmark(("RunnerCall/" + name).c_str(),
                                 [peer](benchmark::State& s) { RunnerCallEngine(s, peer); })
        ->Unit(benchmark::kMicrosecond);
  }
#ifdef QOR_BENCH_LUA
  benchmark::RegisterBenchmark("RunnerCall/Lua", RunnerCallLua)->Unit(benchmark::kMicrosecond);
#endif
#ifdef QOR_BENCH_DUKTAPE
  benchmark::RegisterBenchmark("RunnerCall/duktape", RunnerCallDuktape)->Unit(benchmark::kMicrosecond);
#endif
  for (const auto& [label, size] : {std::pair{"100KB", k100KB}, std::pair{"1MB", k1MB}}) {
    for (int p = kPascal; p <= kBasic; ++p) {
      const Peer peer = static_cast<Peer>(p);
      benchmark::RegisterBenchmark(("Compile/" + std::string(kLanguageNames[p]) + "/" + label).c_str(),
                                   [peer, size = size](benchmark::State& s) { CompileEngine(s, peer, size); })
          ->Unit(benchmark::kMillisecond);
    }
#ifdef QOR_BENCH_LUA
    benchmark::RegisterBenchmark(("Compile/Lua/" + std::string(label)).c_str(),
                                 [size = size](benchmark::State& s) { CompileLua(s, size); })
        ->Unit(benchmark::kMillisecond);
#endif
#ifdef QOR_BENCH_DUKTAPE
    benchmark::RegisterBenchmark(("Compile/duktape/" + std::string(label)).c_str(),
                                 [size = size](benchmark::State& s) { CompileDuktape(s, size); })
        ->Unit(benchmark::kMillisecond);
#endif
  }
  const std::string run = "/" + std::to_string(kCompileRunStatements);
  for (int p = kPascal; p <= kBasic; ++p) {
    const Peer peer = static_cast<Peer>(p);
    benchmark::RegisterBenchmark(("CompileRun/" + std::string(kLanguageNames[p]) + run).c_str(),
                                 [peer](benchmark::State& s) {
                                   CompileRunEngine(s, peer, kCompileRunStatements);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
#ifdef QOR_BENCH_LUA
  benchmark::RegisterBenchmark(("CompileRun/Lua" + run).c_str(),
                               [](benchmark::State& s) { CompileRunLua(s, kCompileRunStatements); })
      ->Unit(benchmark::kMillisecond);
#endif
#ifdef QOR_BENCH_DUKTAPE
  benchmark::RegisterBenchmark(("CompileRun/duktape" + run).c_str(),
                               [](benchmark::State& s) { CompileRunDuktape(s, kCompileRunStatements); })
      ->Unit(benchmark::kMillisecond);
#endif
  return 0;
}

const int kRegistered = RegisterAll();

}  // namespace
