// Assignments and increments over a plain-variable path: a plain variable is updated as its
// SetValue would (a constant keeps its value), a variable of a class of its own is written
// through its SetValue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/expression.h"
#include "engine/runtime/designator.h"
#include "engine/runtime/script.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "tests/engine/runtime/test_items.h"

namespace qor {
namespace {

using test::Const;
using test::Int;

// A variable that counts its writes and stores twice the value written.
class TDoublingVariable : public TfsVariable {
 public:
  using TfsVariable::TfsVariable;
  void SetValue(const Variant& value) override {
    ++writes;
    TfsVariable::SetValue(value * Int(2));
  }
  int writes = 0;
};

std::unique_ptr<TfsVariableDesignator> PathTo(TfsScript* session, TfsCustomVariable* variable) {
  auto path = std::make_unique<TfsVariableDesignator>(session);
  path->RefItem = variable;
  return path;
}

struct Statement {
  const char* name;
  std::function<std::unique_ptr<TfsStatement>(TfsScript*, TfsCustomVariable*)> make;
  int32_t plainResult;     // from 10
  int32_t doubledResult;   // from 10, the variable doubling what it is given
};

template <class T>
std::unique_ptr<TfsStatement> Assign(TfsScript* session, TfsCustomVariable* variable) {
  auto statement = std::make_unique<T>(session);
  statement->Designator = PathTo(session, variable);
  statement->Expression = Const(Int(3));
  statement->Prepare();
  return statement;
}

std::unique_ptr<TfsStatement> Step(TfsScript* session, TfsCustomVariable* variable, bool down) {
  auto statement = std::make_unique<TfsIncrementStmt>(session);
  statement->Designator = PathTo(session, variable);
  statement->Down = down;
  return statement;
}

const Statement kStatements[] = {
    {":=", Assign<TfsAssignmentStmt>, 3, 6},
    {"+=", Assign<TfsAssignPlusStmt>, 13, 26},
    {"++", [](TfsScript* s, TfsCustomVariable* v) { return Step(s, v, false); }, 11, 22},
    {"--", [](TfsScript* s, TfsCustomVariable* v) { return Step(s, v, true); }, 9, 18},
};

TEST(AssignmentTarget, PlainVariablesConstantsAndVariablesOfTheirOwnClass) {
  for (const Statement& c : kStatements) {
    SCOPED_TRACE(c.name);
    TfsScript session;
    TfsVariable plain("x", "Integer", tcInteger);
    TfsVariable constant("c", "Integer", tcInteger);
    constant.ReadOnly = true;
    TDoublingVariable doubling("d", "Integer", tcInteger);
    TfsVariable* const variables[] = {&plain, &constant, &doubling};
    for (TfsVariable* v : variables) v->Value = Int(10);
    for (TfsVariable* v : variables) c.make(&session, v)->Execute();
    EXPECT_EQ(plain.Value, Int(c.plainResult));
    EXPECT_EQ(constant.Value, Int(10));
    EXPECT_EQ(doubling.Value, Int(c.doubledResult));
    EXPECT_EQ(doubling.writes, 1);
  }
}

TEST(AssignmentTarget, AConstantThatCannotBeSteppedStillRaises) {
  TfsScript session;
  TfsVariable constant("c", "String", tcString);
  constant.ReadOnly = true;
  constant.Value = Variant("abc");
  EXPECT_THROW(Step(&session, &constant, "+")->Execute(), Exception);
  EXPECT_EQ(constant.Value, Variant("abc"));
}

}  // namespace
}  // namespace qor
