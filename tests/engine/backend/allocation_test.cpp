// The common statements run without heap allocation once compiled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/runtime/script.h"

namespace {
int gAllocations = 0;
bool gCounting = false;
}  // namespace

// Every plain form of new and delete, so that all of them pair up.
void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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

}  // namespace
}  // namespace qor
