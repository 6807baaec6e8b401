// The engine beside two embeddable peers, in process:
// - RunnerCall/<language>: one runner call (clear, compile, run, read the result) of the same
//   ten-line script; RunnerCall/Lua (luaL_loadstring + lua_pcall on a reused state) and
//   RunnerCall/duktape (duk_peval_string on a reused heap) of the equivalent script.
// - Compile/<language>/100KB and /1MB: compiling a generated source, beside luaL_loadbuffer
//   and duk_pcompile on the equivalent source.
// - ParseToIL/<language>/1MB: the matcher alone on the Compile source, with the bytes its IL
//   tree holds per source byte (tree_B_per_B) and the peak of the parse's heap (peak_MB).
// - CompileRun/<language>/5000: compile and run 5,000 generated statements (the whole
//   compile path), beside the peers doing the same.
// - Process/<language>/5000: the CompileRun program run by the qorscript command, a whole
//   process each time, timed as the CPU (user + system) the process used; Process/duktape/5000
//   the same program run by the duk command, when one is on the path.
// Every benchmark reports `allocs`, the heap allocations per iteration.
//
// `bench_peers --peak=<language|Lua|duktape> [--size=<bytes>]` instead compiles and runs one
// generated source of that size (default 1 MB) once and prints the process's peak resident
// memory, for a whole-process figure free of the benchmark loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/script_runner.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#ifdef QOR_BENCH_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif
#include <malloc.h>
#ifdef QOR_BENCH_DUKTAPE
#include <duktape.h>
#endif

// --- Allocation counting -------------------------------------------------------------------
// Every operator new of this program is counted; the peers count through their allocators.

namespace {
std::atomic<int64_t> gAllocations{0};
// While gTrackBytes: the heap bytes allocated less those freed (as the allocator sizes the
// blocks), and their peak. Off, the other benchmarks pay nothing for it.
std::atomic<bool> gTrackBytes{false};
std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrackBytes.load(std::memory_order_relaxed)) {
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t live = gLiveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    if (live > gPeakBytes.load(std::memory_order_relaxed)) gPeakBytes.store(live, std::memory_order_relaxed);
  }
  return p;
}

void* CountedAlloc(std::size_t size) { return Counted(std::malloc(size ? size : 1)); }

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  return Counted(std::aligned_alloc(a, (size + a - 1) / a * a));
}

void CountedFree(void* p) noexcept {
  if (!p) return;
  if (gTrackBytes.load(std::memory_order_relaxed))
    gLiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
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
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }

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
int BlocksForSize(Peer peer, size_t size) {
  const Generator& g = kGenerators[peer];
  const size_t fixed = std::char_traits<char>::length(g.head) + std::char_traits<char>::length(g.tail);
  const size_t block = std::char_traits<char>::length(g.block);
  return static_cast<int>(size > fixed ? (size - fixed + block - 1) / block : 0);
}

std::string GenerateSize(Peer peer, size_t size) { return GenerateBlocks(peer, BlocksForSize(peer, size)); }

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

// --- Measuring ---------------------------------------------------------------------------

// Runs the step once per iteration, counting allocations; a step returns an error text to
// stop the benchmark, or null.
template <class Step>
void Measure(benchmark::State& state, Step step) {
  AllocationMeter meter(state);
  for (auto _ : state) {
    if (const char* error = step()) {
      state.SkipWithError(error);
      break;
    }
  }
}

void ReportBytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The programs of CompileRun: the blocks of a number of statements and the n they leave.
struct CompileRunProgram {
  CompileRunProgram(Peer peer, int statements)
      : text(GenerateBlocks(peer, statements / kStatementsPerBlock)),
        expected(ExpectedCount(statements / kStatementsPerBlock)) {}
  std::string text;
  int64_t expected;
};

// --- qorScript ---------------------------------------------------------------------------

void RunnerCallEngine(benchmark::State& state, Peer peer, const std::string& text, int64_t expected) {
  qor::TfsScript session;
  std::string error;
  Measure(state, [&]() -> const char* {
    qor::TfsRunOutcome outcome = qor::RunScript(session, kLanguageNames[peer], text, "n");
    if (outcome.Compiled && outcome.Result.AsInt64() == expected) return nullptr;
    error = "unexpected outcome: " + outcome.ErrorMsg + " at " + std::to_string(outcome.ErrorLine) +
            ":" + std::to_string(outcome.ErrorColumn);
    return error.c_str();
  });
}

void CompileEngine(benchmark::State& state, Peer peer, size_t size) {
  const std::string text = GenerateSize(peer, size);
  qor::TfsScript session;
  session.SyntaxType = kLanguageNames[peer];
  session.Lines.SetText(text);
  session.Parent = qor::GlobalSession();
  std::string error;
  Measure(state, [&]() -> const char* {
    session.Clear();
    if (session.Compile()) return nullptr;
    error = "compile error: " + session.ErrorMsg + " at " + session.ErrorPos;
    return error.c_str();
  });
  ReportBytes(state, text);
}

// The matcher alone: a parser per iteration, as a compile makes one.
void ParseEngine(benchmark::State& state, Peer peer, size_t size) {
  const std::string text = GenerateSize(peer, size);
  qor::TfsScript session;
  double treeBytes = 0;
  double peakBytes = 0;
  std::string error;
  Measure(state, [&]() -> const char* {
    qor::TfsILParser parser(&session);
    parser.LoadLanguage(kLanguageNames[peer]);
    gLiveBytes.store(0);
    gPeakBytes.store(0);
    gTrackBytes.store(true);
    const bool parsed = parser.ParseToIL(text);
    peakBytes = static_cast<double>(gPeakBytes.load());
    const int64_t withTree = gLiveBytes.load();
    parser.ILDocument.Clear();
    treeBytes = static_cast<double>(withTree - gLiveBytes.load());
    gTrackBytes.store(false);
    if (parsed) return nullptr;
    error = "parse error: " + session.ErrorMsg + " at " + session.ErrorPos;
    return error.c_str();
  });
  ReportBytes(state, text);
  state.counters["tree_B_per_B"] = treeBytes / static_cast<double>(text.size());
  state.counters["peak_MB"] = peakBytes / 1e6;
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

// Loads and runs a chunk that returns n: null when it gave that n.
const char* LuaRun(lua_State* L, const std::string& text, int64_t expected) {
  if (luaL_loadstring(L, text.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    lua_pop(L, 1);
    return "Lua error";
  }
  const int64_t n = lua_tointeger(L, -1);
  lua_pop(L, 1);
  return n == expected ? nullptr : "unexpected Lua outcome";
}

void RunLua(benchmark::State& state, const std::string& text, int64_t expected) {
  LuaState lua;
  Measure(state, [&] { return LuaRun(lua.L, text, expected); });
}

void CompileLua(benchmark::State& state, size_t size) {
  const std::string text = GenerateSize(kLua, size);
  LuaState lua;
  Measure(state, [&]() -> const char* {
    if (luaL_loadbuffer(lua.L, text.data(), text.size(), "bench") != LUA_OK) return "Lua syntax error";
    lua_pop(lua.L, 1);
    return nullptr;
  });
  ReportBytes(state, text);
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

// Evaluates a program whose value is n: null when it gave that n.
const char* DukEval(duk_context* ctx, const std::string& text, int64_t expected) {
  const bool ok = duk_peval_string(ctx, text.c_str()) == 0 &&
                  static_cast<int64_t>(duk_get_number(ctx, -1)) == expected;
  duk_pop(ctx);
  return ok ? nullptr : "unexpected duktape outcome";
}

void RunDuktape(benchmark::State& state, const std::string& text, int64_t expected) {
  DukHeap heap;
  Measure(state, [&] { return DukEval(heap.ctx, text, expected); });
}

void CompileDuktape(benchmark::State& state, size_t size) {
  const std::string text = GenerateSize(kJs, size);
  DukHeap heap;
  Measure(state, [&]() -> const char* {
    duk_push_lstring(heap.ctx, text.data(), text.size());
    duk_push_string(heap.ctx, "bench");
    if (duk_pcompile(heap.ctx, 0) != 0) return "duktape syntax error";
    duk_pop(heap.ctx);
    return nullptr;
  });
  ReportBytes(state, text);
}
#endif

// --- Registration --------------------------------------------------------------------------

constexpr size_t k100KB = 100 * 1024;
constexpr size_t k1MB = 1024 * 1024;
constexpr int kCompileRunStatements = 5000;

// The ten-line script and the CompileRun program of a peer, run by its runner.
void RunPeer(benchmark::State& state, Peer peer, const std::string& text, int64_t expected) {
  switch (peer) {
#ifdef QOR_BENCH_LUA
    case kLua:
      RunLua(state, text, expected);
      return;
#endif
#ifdef QOR_BENCH_DUKTAPE
    case kJs:
      RunDuktape(state, text, expected);
      return;
#endif
    default:
      RunnerCallEngine(state, peer, text, expected);
      return;
  }
}

// The peers present in this build, with their benchmark names.
std::vector<std::pair<Peer, std::string>> Peers() {
  std::vector<std::pair<Peer, std::string>> peers;
  for (int p = kPascal; p <= kBasic; ++p) peers.emplace_back(static_cast<Peer>(p), kLanguageNames[p]);
#ifdef QOR_BENCH_LUA
  peers.emplace_back(kLua, "Lua");
#endif
#ifdef QOR_BENCH_DUKTAPE
  peers.emplace_back(kJs, "duktape");
#endif
  return peers;
}

void CompilePeer(benchmark::State& state, Peer peer, size_t size) {
  switch (peer) {
#ifdef QOR_BENCH_LUA
    case kLua:
      CompileLua(state, size);
      return;
#endif
#ifdef QOR_BENCH_DUKTAPE
    case kJs:
      CompileDuktape(state, size);
      return;
#endif
    default:
      CompileEngine(state, peer, size);
      return;
  }
}

// --- Whole processes ----------------------------------------------------------------------

#ifdef QOR_BENCH_QORSCRIPT
// A program in a file of the temporary folder, removed with the object.
class ProgramFile {
 public:
  ProgramFile(const std::string& name, const std::string& text)
      : path_((std::filesystem::temp_directory_path() / name).string()) {
    if (std::FILE* file = std::fopen(path_.c_str(), "wb")) {
      written_ = std::fwrite(text.data(), 1, text.size(), file) == text.size();
      written_ = std::fclose(file) == 0 && written_;
    }
  }
  ~ProgramFile() {
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  const std::string& Path() const { return path_; }
  bool Written() const { return written_; }

 private:
  std::string path_;
  bool written_ = false;
};

// Runs the command with its standard output read through a pipe; the output and the CPU time
// of the process, or an error text.
const char* RunProcess(const std::vector<std::string>& command, std::string& output, double& seconds) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  output.clear();
  char buffer[4096];
  ssize_t got;
  while (spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  if (spawned != 0) return "the command cannot be started";
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return "no process to wait for";
  seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the command failed";
  return nullptr;
}

// The CompileRun program run by a command, one process per iteration.
void RunProcessPeer(benchmark::State& state, Peer peer, int statements) {
  const CompileRunProgram program(peer, statements);
  static constexpr const char* kExtensions[] = {".pas", ".cpp", ".js", ".vb"};
  const bool duk = peer == kJs;
  const ProgramFile file(std::string("qor_bench_process") + (duk ? "_duk.js" : kExtensions[peer]),
                         duk ? program.text + "print(n);\r\n" : program.text);
  if (!file.Written()) {
    state.SkipWithError("the program cannot be written");
    return;
  }
  const std::vector<std::string> command =
      duk ? std::vector<std::string>{"duk", file.Path()}
          : std::vector<std::string>{QOR_BENCH_QORSCRIPT, "--print", "n", file.Path()};
  const std::string expected = (duk ? "" : "n = ") + std::to_string(program.expected) + "\n";
  std::string output;
  std::string error;
  for (auto _ : state) {
    double seconds = 0;
    if (const char* failure = RunProcess(command, output, seconds)) {
      error = command[0] + ": " + failure;
      state.SkipWithError(error.c_str());
      break;
    }
    if (output != expected) {
      error = "unexpected output: " + output;
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
}
#endif

int RegisterAll() {
  const auto peers = Peers();
  for (const auto& [peer, name] : peers) {
    benchmark::RegisterBenchmark(("RunnerCall/" + name).c_str(), [peer = peer](benchmark::State& s) {
      RunPeer(s, peer, kTenLines[peer], 110);
    })->Unit(benchmark::kMicrosecond);
  }
  for (const auto& [label, size] : {std::pair{"100KB", k100KB}, std::pair{"1MB", k1MB}}) {
    for (const auto& [peer, name] : peers) {
      benchmark::RegisterBenchmark(("Compile/" + name + "/" + label).c_str(),
                                   [peer = peer, size = size](benchmark::State& s) { CompilePeer(s, peer, size); })
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (int p = kPascal; p <= kBasic; ++p) {
    benchmark::RegisterBenchmark(("ParseToIL/" + std::string(kLanguageNames[p]) + "/1MB").c_str(),
                                 [peer = static_cast<Peer>(p)](benchmark::State& s) { ParseEngine(s, peer, k1MB); })
        ->Unit(benchmark::kMillisecond);
  }
  for (const auto& [peer, name] : peers) {
    benchmark::RegisterBenchmark(("CompileRun/" + name + "/" + std::to_string(kCompileRunStatements)).c_str(),
                                 [peer = peer](benchmark::State& s) {
                                   const CompileRunProgram program(peer, kCompileRunStatements);
                                   RunPeer(s, peer, program.text, program.expected);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
#ifdef QOR_BENCH_QORSCRIPT
  for (int p = kPascal; p <= kJs; ++p) {
    if (p == kLua) continue;
    const std::string name = p == kJs ? "duktape" : kLanguageNames[p];
    benchmark::RegisterBenchmark(("Process/" + name + "/" + std::to_string(kCompileRunStatements)).c_str(),
                                 [peer = static_cast<Peer>(p)](benchmark::State& s) {
                                   RunProcessPeer(s, peer, kCompileRunStatements);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
#endif
  return 0;
}

const int kRegistered = RegisterAll();

// --- Peak resident memory of one compile and run ------------------------------------------

// The generated source of the size, compiled and run once by the peer; null when it gave
// the n expected.
const char* CompileRunOnce(Peer peer, size_t size) {
  const int blocks = BlocksForSize(peer, size);
  const std::string text = GenerateBlocks(peer, blocks);
  const int64_t expected = ExpectedCount(blocks);
  switch (peer) {
#ifdef QOR_BENCH_LUA
    case kLua: {
      LuaState lua;
      return LuaRun(lua.L, text, expected);
    }
#endif
#ifdef QOR_BENCH_DUKTAPE
    case kJs: {
      DukHeap heap;
      return DukEval(heap.ctx, text, expected);
    }
#endif
    default: {
      qor::TfsScript session;
      qor::TfsRunOutcome outcome = qor::RunScript(session, kLanguageNames[peer], text, "n");
      return outcome.Compiled && outcome.Result.AsInt64() == expected ? nullptr : "unexpected outcome";
    }
  }
}

int PeakMode(std::string_view name, size_t size) {
  for (const auto& [peer, peerName] : Peers()) {
    if (peerName != name) continue;
    if (const char* error = CompileRunOnce(peer, size)) {
      std::fprintf(stderr, "%s: %s\n", peerName.c_str(), error);
      return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %zu bytes: peak resident %ld KB\n", peerName.c_str(), size, usage.ru_maxrss);
    return 0;
  }
  std::fprintf(stderr, "unknown peer: %.*s\n", static_cast<int>(name.size()), name.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view peak;
  size_t size = k1MB;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--peak=")) peak = arg.substr(7);
    if (arg.starts_with("--size=")) size = std::strtoul(argv[i] + 7, nullptr, 10);
  }
  if (!peak.empty()) return PeakMode(peak, size);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
