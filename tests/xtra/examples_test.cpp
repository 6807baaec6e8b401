// The example scripts that `make demo` and docs/xtra.md show, run through the library as the
// demo runs them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/xtra/qorscript_host.h"

namespace qor::test {
namespace {

std::string ExampleText(const std::string& name) {
  std::ifstream in(std::string(QOR_TEST_DATA) + "/../../examples/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using QorScriptExamples = QorScriptHost;

TEST_F(QorScriptExamples, EachExampleGivesItsAnswer) {
  struct Case {
    const char* file;
    MoaLong method;
    const char* result;
    std::vector<std::string> calls;
    const char* variable = "answer";
  } const cases[] = {
      {"factorial.pas", kRunPas, "3628800", {}},
      {"greeting.js", kRunJS, "\"Hello, Ada, Grace and Linus!\"", {}},
      {"primes.cpp", kRunCPP, "25", {}},
      {"average.vb", kRunVB, "0.520833333333333", {}},
      {"syntax_error.pas", kRunPas, "\"\"", {"CodeError(5, 13, \"Expression expected\")"}},
      {"runtime_error.pas", kRunPas, "<Void>", {"RuntimeError(4, 3, \"Division by zero\")"}},
      {"values.pas", kRunPas, "3.5", {}, "f"},
      {"values.pas", kRunPas, "<Void>", {}, "big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string code = ExampleText(c.file);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(RunOnce(c.method, code, c.variable), c.result);
    EXPECT_EQ(TakeHandlerCalls(), c.calls);
  }
}

} // namespace
} // namespace qor::test
