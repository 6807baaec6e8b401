// Heap use of Variant operations, counted by replacing the global operator new
// of this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/variant.h"

namespace {
// Constant-initialised, so it is already zero when static initialisers allocate before main.
// Nothing resets it; AllocationsOf works with differences.
size_t g_allocations = 0;
}  // namespace

namespace {
// Counts the request before malloc runs, so a failed one is counted too. malloc(0) may return
// null, which callers would take for failure, so a size of 0 asks for one byte.
void* CountedAlloc(size_t size) noexcept {
  ++g_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
// The throwing forms of operator new must not return null, so a failed malloc becomes
// std::bad_alloc here.
void* CountedAllocOrThrow(size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every replaceable form goes through malloc and free, so that sanitizers see
// matching pairs.
void* operator new(size_t size) {
  return CountedAllocOrThrow(size);
}
void* operator new[](size_t size) {
  return CountedAllocOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return CountedAlloc(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace qor {
namespace {

// Allocations made by call.
template <typename Call>
size_t AllocationsOf(Call call) {
  // Frees are not subtracted: a temporary allocated and released inside call still counts.
  const size_t before = g_allocations;
  call();
  return g_allocations - before;
}

// Control for the zero counts below: if the replaced operators were not in use, those tests would
// pass without proving anything. 100 characters do not fit the in-place buffer of the common
// std::string implementations.
TEST(VariantAllocation, CounterSeesStringCreation) {
  EXPECT_GE(AllocationsOf([] { Variant s(std::string(100, 'x')); }), 1u);
}

TEST(VariantAllocation, IntegerOperationsAllocateNothing) {
  Variant a(20), b(22), big(INT32_MAX), d(1.5);
  // Writes to a volatile must be kept, so the comparisons feeding it cannot be dropped as unused.
  volatile bool sink = false;
  const size_t count = AllocationsOf([&] {
    for (int i = 0; i < 100; ++i) {
      Variant sum = a + b;
      Variant wide = big + a;  // Int64
      Variant product = a * b;
      Variant diff = a - b;
      Variant real = d + a;
      Variant quotient = a / b;
      Variant copy = sum;
      Variant moved = std::move(copy);
      sink = sink ^ (sum < b) ^ (sum == b) ^ (wide > sum) ^ (real <= d) ^ (quotient != moved) ^
             (product >= diff);
      // Assigns over a live Variant: 20 div 22 is 0, 0 mod 22 is 0, its negation is 0, and adding
      // 20 gives 20.
      Variant n = VarIntDiv(a, b);
      n = VarMod(n, b);
      n = VarNeg(n);
      n += a;
    }
  });
  EXPECT_EQ(count, 0u);
}

TEST(VariantAllocation, StringCopiesAndComparisonsAllocateNothing) {
  // Built outside the lambda so that their own allocations are not counted. At 64 characters, a
  // copy of the text would need the heap and show up in the count.
  Variant s(std::string(64, 'a'));
  Variant t(std::string(64, 'b'));
  volatile bool sink = false;
  const size_t count = AllocationsOf([&] {
    for (int i = 0; i < 100; ++i) {
      Variant copy = s;
      Variant other = copy;
      other = t;
      Variant moved = std::move(copy);
      sink = sink ^ (moved < other) ^ (moved == s) ^ (other != t);
      Variant withEmpty = s + Variant();  // shares the text
    }
  });
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace qor
