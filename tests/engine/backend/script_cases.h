#pragma once
// Running small scripts through the runner and reading their variables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/script_runner.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"

namespace qor::testing_scripts {

inline constexpr const char* kPascal = "PascalScript";
inline constexpr const char* kCpp = "C++Script";
inline constexpr const char* kJs = "JScript";
inline constexpr const char* kBasic = "BasicScript";

// A variable and the text form of its expected value (ResultValueText).
using Expected = std::vector<std::pair<const char*, const char*>>;

struct ScriptCase {
  const char* language;
  const char* code;
  Expected vars;
};

// Registers the host class TObject with a member Free that deletes its instance and counts.
inline void RegisterObjectClass(TfsScript& session, int& frees) {
  TfsClassVariable* object = session.RegisterHostClass(TObject::StaticClassInfo(), "");
  auto free = std::make_unique<TfsMethodHelper>("procedure Free", &session);
  free->OnCall = [&frees](TObject* instance, const TClassInfo*, Variant&, TfsMethodHelper*,
                          const std::string&) {
    ++frees;
    delete instance;
  };
  object->AddMember(std::move(free));
}

// Runs a case in a fresh session; a compile error fails the test with its message.
inline void ExpectRuns(const ScriptCase& c) {
  TfsScript session;
  TfsRunOutcome outcome;
  try {
    outcome = RunScript(session, c.language, c.code, "");
  } catch (const std::exception& e) {
    ADD_FAILURE() << c.language << " raised " << e.what() << "\n" << c.code;
    return;
  }
  ASSERT_TRUE(outcome.Compiled) << c.language << ": " << outcome.ErrorMsg << " at "
                                << outcome.ErrorLine << ":" << outcome.ErrorColumn << "\n"
                                << c.code;
  for (const auto& [name, value] : c.vars)
    EXPECT_EQ(ResultValueText(session.GetVariable(name)), value)
        << c.language << " variable " << name << "\n" << c.code;
}

}  // namespace qor::testing_scripts
