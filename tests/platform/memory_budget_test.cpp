// The memory budget of script values: what strings, arrays and objects are charged while a
// budget is current, what they give back, and the limit.
#include "platform/memory_budget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"
#include "platform/variant.h"

namespace qor {
namespace {

constexpr int64_t kRoomy = int64_t{1} << 30;

TEST(MemoryBudget, PayloadsGiveBackWhatTheyWereCharged) {
  MemoryBudget budget(kRoomy);
  MemoryBudgetScope scope(&budget);
  const std::string text(1000, 'a');
  {
    Variant s(text);
    const int64_t one = budget.Used();
    EXPECT_GE(one, 1000);
    Variant copy = s;  // shared: nothing more
    EXPECT_EQ(budget.Used(), one);
    copy.AppendStr(text);  // unshared (a second payload), then grown
    EXPECT_GE(budget.Used(), 2 * one + 1000);
    Variant joined = s + s;
    Variant array = Variant::ArrayCreate({0, 99});
    EXPECT_GE(budget.Used(), 4 * 1000 + 100 * int64_t{sizeof(Variant)});
    array.ArrayPut({5}, s);  // the element shares s
    Variant grown = array;
    grown.ArrayRedim(199);  // unshared and grown
    grown.ArrayRedim(9);
    auto object = std::make_unique<TComponent>();
    EXPECT_GT(budget.Used(), 0);
  }
  EXPECT_EQ(budget.Used(), 0);
}

TEST(MemoryBudget, AllocationsPastTheLimitRaiseAndCountNothing) {
  const std::string text(1000, 'a');
  const Variant outside(text);  // made with no budget current: never counted
  MemoryBudget budget(4096);
  MemoryBudgetScope scope(&budget);
  Variant kept(text);
  const int64_t used = budget.Used();
  struct Case {
    const char* what;
    void (*allocate)(const std::string& text);
  } const cases[] = {
      {"string", [](const std::string& t) { Variant(t + t + t + t); }},
      {"concatenation", [](const std::string& t) { Variant(t) + Variant(t + t + t); }},
      {"array",
       [](const std::string&) {
         Variant::ArrayCreate({0, 999});
       }},
      {"objects",
       [](const std::string&) {
         std::vector<std::unique_ptr<TComponent>> made;  // freed again as the error leaves
         for (;;) made.push_back(std::make_unique<TComponent>());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.allocate(text), EOutOfMemory);
    EXPECT_EQ(budget.Used(), used);
  }
  Variant grown = kept;
  EXPECT_THROW(for (;;) grown.AppendStr(text), EOutOfMemory);
  grown.Clear();
  EXPECT_EQ(budget.Used(), used);
  try {
    Variant(text + text + text + text);
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(e.Message(), "Out of memory");
  }
}

TEST(MemoryBudget, NothingIsCountedWithoutACurrentBudget) {
  MemoryBudget budget(kRoomy);
  {
    MemoryBudgetScope scope(&budget);
    MemoryBudgetScope none(nullptr);  // keeps the current one
    EXPECT_EQ(CurrentMemoryBudget(), &budget);
  }
  EXPECT_EQ(CurrentMemoryBudget(), nullptr);
  Variant s(std::string(5000, 'a'));
  EXPECT_EQ(budget.Used(), 0);
}

}  // namespace
}  // namespace qor
