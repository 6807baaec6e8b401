// Variant operators on integers and on strings.
//
// The integer cases run without heap allocation (tests/platform/
// variant_allocation_test.cpp counts them); string copies only touch a
// reference count, while concatenation allocates its result.
#include "platform/variant.h"

#include <benchmark/benchmark.h>

#include <string>

#include "platform/float_text.h"

namespace {

using qor::Variant;

void BM_IntegerAdd(benchmark::State& state) {
  // Passing a to DoNotOptimize in the loop makes the compiler assume that its value may have
  // changed, so the sum is not computed once and reused. The other operator cases do the same.
  Variant a(12345), b(678);
  for (auto _ : state) {
    Variant c = a + b;
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_IntegerAdd);

void BM_IntegerAddWidening(benchmark::State& state) {
  // 2147483647 + 1 = 2147483648 no longer fits in 32 bits.
  Variant a(INT32_MAX), b(1);  // the result is an Int64
  for (auto _ : state) {
    Variant c = a + b;
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_IntegerAddWidening);

void BM_IntegerCompare(benchmark::State& state) {
  Variant a(12345), b(678);
  for (auto _ : state) {
    bool less = a < b;
    benchmark::DoNotOptimize(less);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_IntegerCompare);

void BM_IntegerAddGeneralPath(benchmark::State& state) {
  Variant a = Variant::FromSmallint(123), b(678);  // not both Integer: out-of-line rules
  for (auto _ : state) {
    Variant c = a + b;
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_IntegerAddGeneralPath);

void BM_DoubleAdd(benchmark::State& state) {
  // One operand is a double and the other an integer, so the case includes bringing them to a
  // common type.
  Variant a(1.5), b(2);
  for (auto _ : state) {
    Variant c = a + b;
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_DoubleAdd);

void BM_IntegerCompareMixed(benchmark::State& state) {
  // An integer is compared with a double here, unlike in BM_IntegerCompare.
  Variant a(12345), b(678.5);
  for (auto _ : state) {
    bool equal = a == b;
    benchmark::DoNotOptimize(equal);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_IntegerCompareMixed);

void BM_StringCopy(benchmark::State& state) {
  Variant s(std::string(64, 'x'));
  for (auto _ : state) {
    Variant copy = s;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_StringCopy);

void BM_StringConcat(benchmark::State& state) {
  // The argument is the length of each operand, so the result has twice as many characters: 8 or
  // 128.
  Variant a(std::string(static_cast<size_t>(state.range(0)), 'a'));
  Variant b(std::string(static_cast<size_t>(state.range(0)), 'b'));
  for (auto _ : state) {
    Variant c = a + b;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_StringConcat)->Arg(4)->Arg(64);

void BM_StringAppendInPlace(benchmark::State& state) {
  Variant piece("x");
  Variant s("");
  for (auto _ : state) {
    s += piece;
    // Keeps the text from growing with the iteration count. The append that brings it to 4097
    // characters triggers the reset, so the appends cover lengths from 0 to 4096.
    if (s.StrRef().size() > 4096) s = Variant("");
  }
  // One use after the loop is enough, because each append builds on the text left by the one
  // before.
  benchmark::DoNotOptimize(s);
}
BENCHMARK(BM_StringAppendInPlace);

void BM_StringCompare(benchmark::State& state) {
  // Equal up to the last character: the whole text is compared.
  std::string text(static_cast<size_t>(state.range(0)), 'a');
  // Each text is one character longer than the argument: 5 or 65.
  Variant a(text + "a"), b(text + "b");
  for (auto _ : state) {
    bool less = a < b;
    benchmark::DoNotOptimize(less);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_StringCompare)->Arg(4)->Arg(64);

void BM_StringToNumberCompare(benchmark::State& state) {
  // The operand kinds decide the answer: as numbers 12345 is greater than 678, while as texts
  // "12345" would sort before "678".
  Variant a("12345"), b(678);
  for (auto _ : state) {
    bool greater = a > b;
    benchmark::DoNotOptimize(greater);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_StringToNumberCompare);

void BM_FloatToStr(benchmark::State& state) {
  // One third has no finite decimal form, so the conversion has to deal with a long row of digits.
  double value = 1.0 / 3;
  for (auto _ : state) {
    std::string text = qor::FloatToStr(value);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_FloatToStr);

}  // namespace
