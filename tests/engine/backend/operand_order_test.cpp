// Binary operators read their left operand before the right one: a right operand that changes
// the left variable does not change the value already read.
#include <gtest/gtest.h>

#include "tests/engine/backend/script_cases.h"

namespace qor {
namespace {

using namespace testing_scripts;

TEST(OperandOrder, TheLeftValueIsTakenBeforeTheRightOperandRuns) {
  const char* const functions =
      "var x, y: Integer; r: Variant;\n"
      "function F: Integer; begin x := 10; Result := 5 end;\n"
      "function G: Integer; begin x := 100; Result := 50 end;\n";
  struct Case {
    const char* body;
    const char* r;
  };
  const Case cases[] = {
      {"x := 1; r := x + F", "6"},     {"x := 1; r := F + x", "15"},
      {"x := 1; r := x - F", "-4"},    {"x := 1; r := x * F", "5"},
      {"x := 60; r := x < G", "0"}, {"x := 60; r := G < x", "1"},
      {"x := 7; y := 3; r := x - y", "4"}, {"x := 7; r := x div 2 + x mod 2", "4"},
  };
  for (const Case& c : cases) {
    const std::string code = std::string(functions) + "begin " + c.body + " end.";
    ExpectRuns({kPascal, code.c_str(), {{"r", c.r}}});
  }
  ExpectRuns({kJs, "function f() { x = 10; return 5; }\nx = 1; r = x + f(); s = f() + x;",
              {{"r", "6"}, {"s", "15"}}});
}

}  // namespace
}  // namespace qor
