// The common statements run without heap allocation once compiled, and a compile that runs
// out of memory anywhere fails as a compile error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/runtime/script.h"

namespace {
int gAllocations = 0;
bool gCounting = false;
int gFailingAllocation = 0;  // counted while counting; 0: none fails
}  // namespace

// Every plain form of new and delete, so that all of them pair up.
void* operator new(std::size_t size) {
  if (gCounting && ++gAllocations == gFailingAllocation) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Not inlined, so that the compiler does not pair a new expression with free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace qor {
namespace {

TEST(Allocations, PlainReadsAssignmentsAndComparisonsAllocateNothing) {
  const char* const programs[][2] = {
      {"PascalScript",
       "var x, y, i: Integer; b: Boolean; begin x := 5; y := x; b := x < y;"
       " for i := 1 to 10 do if i > x then y := i end."},
      {"C++Script", "int x, y, i; bool b; { x = 5; y = x; b = x < y; for (i = 1; i <= 10; i++) if (i > x) y = i; }"},
      {"JScript", "x = 5; y = x; b = x < y; for (i = 1; i <= 10; i++) if (i > x) y = i;"},
      {"BasicScript", "x = 5\ny = x\nb = x < y\nFor i = 1 To 10\nIf i > x Then y = i\nNext\n"},
  };
  for (const auto& program : programs) {
    TfsScript session;
    session.SyntaxType = program[0];
    session.Lines.SetText(program[1]);
    session.Parent = GlobalSession();
    ASSERT_TRUE(session.Compile()) << session.ErrorMsg;
    session.Execute();  // first run: anything created lazily
    gAllocations = 0;
    gCounting = true;
    session.Execute();
    gCounting = false;
    EXPECT_EQ(gAllocations, 0) << program[0];
    EXPECT_EQ(session.GetVariable("y").AsInteger(), 10) << program[0];
  }
}

// Each allocation of a compile is made to fail in turn: the compile then reports
// "Out of memory" (or recovers), and nothing leaves Compile.
TEST(Allocations, OutOfMemoryWhileCompilingIsACompileError) {
  const char* const programs[][2] = {
      {"PascalScript", "var x: Integer; s: string;\nbegin x := 1 + 2; s := 'a' + 'b' end."},
      {"C++Script", "int x; { x = 1 + 2; }"},
      {"JScript", "var s = \"ab\"; function f(a) { return a * 2; } x = f(3);"},
      {"BasicScript", "Dim s As String = \"a\" & \"b\"\nIf s = \"ab\" Then x = 1\n"},
  };
  for (const auto& program : programs) {
    auto compile = [&program](int failing, bool& compiled, std::string& message) {
      TfsScript session;
      session.SyntaxType = program[0];
      session.Lines.SetText(program[1]);
      session.Parent = GlobalSession();
      gAllocations = 0;
      gFailingAllocation = failing;
      gCounting = true;
      try {
        compiled = session.Compile();
      } catch (...) {
        gCounting = false;
        throw;
      }
      gCounting = false;
      message = session.ErrorMsg;
      return gAllocations;
    };
    bool compiled = false;
    std::string message;
    const int allocations = compile(0, compiled, message);
    ASSERT_TRUE(compiled) << program[0] << ": " << message;
    ASSERT_GT(allocations, 10) << program[0];
    for (int failing = 1; failing <= allocations; ++failing) {
      ASSERT_NO_THROW(compile(failing, compiled, message)) << program[0] << " #" << failing;
      if (!compiled) {
        EXPECT_EQ(message, "Out of memory") << program[0] << " #" << failing;
      }
    }
  }
}

}  // namespace
}  // namespace qor
