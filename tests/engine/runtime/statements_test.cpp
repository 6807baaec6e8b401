/*
 * Builds statement trees by hand, without a parser, and runs them to pin down how control flow,
 * errors and assignments behave. The fixture supplies a session and a loop variable; most tests
 * append statements to the session's main list, plug in lambdas as conditions and actions, run
 * Execute and compare what was logged. Break, continue and exit travel as flags on the session:
 * lists stop at a raised flag, and loops or Execute take it down. Lambdas capture test locals by
 * reference, so a test that loops over cases clears the list before building the next tree.
 */
#include "engine/runtime/statements.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/runtime/designator.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "tests/engine/runtime/test_items.h"

namespace qor {
namespace {

using test::AddAction;
using test::Const;
using test::Expr;
using test::Int;

// A variable that counts the writes made through SetValue.
class TCountingVariable : public TfsVariable {
 public:
  using TfsVariable::TfsVariable;
  void SetValue(const Variant& value) override {
    ++writes;
    TfsVariable::SetValue(value);
  }
  // Stays 0 if a statement stores into Value directly, which is how the tests tell the two ways of
  // writing apart.
  int writes = 0;
};

struct StmtFixture : ::testing::Test {
  StmtFixture() {
    // The session owns the variable and i merely points to it. The start value -1 is not a value
    // that the loops assign, so a loop that never runs is easy to recognize.
    i = s.AddItem("i", std::make_unique<TCountingVariable>("i", "Integer", tcInteger));
    i->Value = Int(-1);
  }
  TfsStatement& Main() { return *s.ProgramStatement; }
  // Appends the loop variable's value to seen on each run of the body.
  void RecordLoopVariable(TfsStatement& body) {
    // Reads Value when the body runs, not when the tree is built, so seen gets one entry per pass.
    AddAction(body, [this] { seen.push_back(i->Value); });
  }
  std::vector<Variant> Ints(std::initializer_list<int> values) {
    std::vector<Variant> result;
    for (int v : values) result.push_back(Int(v));
    return result;
  }
  template <class T>
  T* Add(TfsStatement& list) {
    // The list takes ownership and returns a typed pointer for further setup. That pointer dangles
    // after the list is cleared.
    return list.AddStatement(std::make_unique<T>(&s, TfsSourcePos{1, 1}));
  }

  TfsScript s;
  TCountingVariable* i;
  std::vector<Variant> seen;
};

// --- For loops --------------------------------------------------------------------------

TEST_F(StmtFixture, PascalForRangesAndTheVariableAfterwards) {
  struct Case {
    int from, to;
    bool down;
    std::vector<int> runs;
    int after;
  };
  // An empty range leaves the variable alone, hence -1. Otherwise it keeps the last value used:
  // after 1 to 3 it is 3 and not 4. The last case ends at the largest 32-bit integer, so the loop
  // must stop there without counting one further.
  const Case cases[] = {
      {1, 0, false, {}, -1},
      {1, 3, false, {1, 2, 3}, 3},
      {3, 1, true, {3, 2, 1}, 1},
      {1, 3, true, {}, -1},
      {5, 5, false, {5}, 5},
      {2147483646, 2147483647, false, {2147483646, 2147483647}, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.down ? " downto " : " to ") + std::to_string(c.to));
    // The tree of the previous case would otherwise run again before the new loop.
    s.ProgramStatement->Clear();
    seen.clear();
    i->Value = Int(-1);
    i->writes = 0;
    auto* loop = Add<TfsForStmt>(Main());
    loop->BeginValue = Const(Int(c.from));
    loop->EndValue = Const(Int(c.to));
    loop->Down = c.down;
    loop->Variable = i;
    RecordLoopVariable(*loop);
    s.Execute();
    std::vector<Variant> expected;
    for (int v : c.runs) expected.push_back(Int(v));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(i->Value, Int(c.after));
    EXPECT_EQ(i->writes, 0);  // stored straight into Value
  }
}

TEST_F(StmtFixture, PascalForEvaluatesItsBoundsOnce) {
  int reads = 0;
  auto* loop = Add<TfsForStmt>(Main());
  loop->BeginValue = Const(Int(1));
  // Counts how often the end value is asked for. Evaluating it on every pass would give more than
  // one read and would let the body move the limit.
  loop->EndValue = Expr([&] {
    ++reads;
    return Int(3);
  });
  loop->Variable = i;
  RecordLoopVariable(*loop);
  s.Execute();
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(StmtFixture, BasicForWithFractionalAndNegativeSteps) {
  struct Case {
    Variant from, to;
    bool hasStep;
    Variant step;
    std::vector<Variant> runs;
  };
  // A step of 0.5 turns the integer 1 into 1.5 and then 2.0, and the end value itself is still
  // included. A negative step counts down, so 3 to 1 runs three times. Without a step it is 1, so
  // 3 to 1 does not run.
  const Case cases[] = {
      {Int(1), Int(2), true, Variant(0.5), {Int(1), Variant(1.5), Variant(2.0)}},
      {Int(3), Int(1), true, Int(-1), {Int(3), Int(2), Int(1)}},
      {Int(1), Int(3), false, Variant(), {Int(1), Int(2), Int(3)}},
      {Int(3), Int(1), false, Variant(), {}},
  };
  for (const Case& c : cases) {
    s.ProgramStatement->Clear();
    seen.clear();
    auto* loop = Add<TfsVbForStmt>(Main());
    loop->BeginValue = Const(c.from);
    loop->EndValue = Const(c.to);
    if (c.hasStep) loop->Step = Const(c.step);
    loop->Variable = i;
    RecordLoopVariable(*loop);
    s.Execute();
    // The variable is declared Integer but holds 1.5 in the first case, because the loop stores
    // the variant without converting it.
    EXPECT_EQ(seen, c.runs);
  }
}

// --- Loop protocol ----------------------------------------------------------------------

TEST_F(StmtFixture, BreakInAnInnerLoopLeavesOnlyThatLoop) {
  TfsVariable* j = s.AddItem("j", std::make_unique<TfsVariable>("j", "Integer", tcInteger));
  auto* outer = Add<TfsForStmt>(Main());
  outer->BeginValue = Const(Int(1));
  outer->EndValue = Const(Int(3));
  outer->Variable = i;
  auto* inner = Add<TfsForStmt>(*outer);
  inner->BeginValue = Const(Int(1));
  inner->EndValue = Const(Int(5));
  inner->Variable = j;
  std::vector<std::string> log;
  // The log entry comes before the test for j = 2, so "1.2" is still recorded in the pass that
  // breaks.
  AddAction(*inner, [&] { log.push_back(i->Value.AsString() + "." + j->Value.AsString()); });
  auto* check = Add<TfsIfStmt>(*inner);
  check->Condition = Expr([&] { return Variant(j->Value == Int(2)); });
  Add<TfsBreakStmt>(*check);
  AddAction(*outer, [&] { log.push_back("after " + i->Value.AsString()); });
  s.Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"1.1", "1.2", "after 1", "2.1", "2.2", "after 2", "3.1",
                                           "3.2", "after 3"}));
  // The inner loop has to take the flag down itself. If it stayed up, the outer loop would end too
  // and "after 1" would be missing.
  EXPECT_FALSE(s.BreakFlag);
}

TEST_F(StmtFixture, ContinueSkipsTheRestAndRetestsOrRunsTheStep) {
  // while n < 4: n := n + 1; if odd then continue; log n
  enum Kind { kWhile, kRepeat, kCppFor };
  // The three loops get the same body and differ only in where the condition is tested and whether
  // there is a step.
  for (Kind kind : {kWhile, kRepeat, kCppFor}) {
    SCOPED_TRACE(kind);
    s.ProgramStatement->Clear();
    int n = 0;
    int conditionReads = 0;
    int steps = 0;
    std::vector<int> logged;
    // Points to whichever loop was built, as the loop is itself the list that holds its body.
    TfsStatement* body = nullptr;
    if (kind == kWhile) {
      auto* loop = Add<TfsWhileStmt>(Main());
      loop->Condition = Expr([&] {
        ++conditionReads;
        return Variant(n < 4);
      });
      body = loop;
    } else if (kind == kRepeat) {
      auto* loop = Add<TfsRepeatStmt>(Main());
      loop->Condition = Expr([&] {
        ++conditionReads;
        // Repeat ends when its condition is true, so the test is the reverse of the one in the
        // other two loops.
        return Variant(n >= 4);
      });
      body = loop;
    } else {
      auto* loop = Add<TfsCppForStmt>(Main());
      loop->Expression = Expr([&] {
        ++conditionReads;
        return Variant(n < 4);
      });
      // The step is a list of its own that runs after each pass, including one cut short by
      // continue.
      AddAction(*loop->SecondStmt, [&] { ++steps; });
      body = loop;
    }
    AddAction(*body, [&] { ++n; });
    auto* odd = Add<TfsIfStmt>(*body);
    odd->Condition = Expr([&] { return Variant(n % 2 == 1); });
    Add<TfsContinueStmt>(*odd);
    AddAction(*body, [&] { logged.push_back(n); });
    s.Execute();
    // The passes set n to 1, 2, 3 and 4. Continue skips the log at 1 and 3, which leaves 2 and 4.
    EXPECT_EQ(logged, (std::vector<int>{2, 4}));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(s.ContinueFlag);
    if (kind == kCppFor) {
      EXPECT_EQ(steps, 4);
    }
    // While and the C++ for test before each of the four passes and once more to end, which makes
    // 5. Repeat tests after each pass, which makes 4, so continue must lead to the condition and
    // not past it.
    EXPECT_EQ(conditionReads, kind == kRepeat ? 4 : 5);
  }
}

TEST_F(StmtFixture, RepeatUntilAndDoWhile) {
  for (bool inverse : {false, true}) {
    s.ProgramStatement->Clear();
    int n = 0;
    auto* loop = Add<TfsRepeatStmt>(Main());
    loop->InverseCondition = inverse;
    // until n = 3, or while n < 3
    loop->Condition = Expr([&] { return Variant(inverse ? n < 3 : n == 3); });
    AddAction(*loop, [&] { ++n; });
    s.Execute();
    EXPECT_EQ(n, 3) << inverse;
  }
}

TEST_F(StmtFixture, ExitInsideALoopInsideAProcedureEndsOnlyTheProcedure) {
  // The procedure brings its own local session. The body's statements are created for that
  // session, so exit raises the flag there and not in s.
  auto* proc = s.AddItem("P", std::make_unique<TfsProcVariable>("P", false, &s, "", tcInteger));
  TfsScript& local = *proc->LocalSession;
  std::vector<std::string> log;
  auto* loop = local.ProgramStatement->AddStatement(std::make_unique<TfsWhileStmt>(&local));
  // Always true, so the loop can end only through the exit.
  loop->Condition = Const(Variant(true));
  AddAction(*loop, [&] { log.push_back("body"); });
  loop->AddStatement(std::make_unique<TfsExitStmt>(&local));
  AddAction(*loop, [&] { log.push_back("not reached"); });
  AddAction(*local.ProgramStatement, [&] { log.push_back("after loop"); });
  // Reading the procedure's value is what runs its body.
  AddAction(Main(), [&] { proc->GetValue(); });
  AddAction(Main(), [&] { log.push_back("caller goes on"); });
  s.Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"body", "caller goes on"}));
}

// The exit sits in an if inside a while. Each enclosing list has to stop on the flag, and Execute
// clears it at the end so that the next run starts normally.
TEST_F(StmtFixture, ExitLeavesEveryEnclosingListUpToExecute) {
  auto* loop = Add<TfsWhileStmt>(Main());
  loop->Condition = Const(Variant(true));
  auto* branch = Add<TfsIfStmt>(*loop);
  branch->Condition = Const(Variant(true));
  Add<TfsExitStmt>(*branch);
  bool after = false;
  AddAction(Main(), [&] { after = true; });
  s.Execute();
  EXPECT_FALSE(after);
  EXPECT_FALSE(s.ExitFlag);
}

// --- If, case ---------------------------------------------------------------------------

TEST_F(StmtFixture, IfBranchesAndAConditionWithoutBooleanForm) {
  for (bool condition : {true, false}) {
    s.ProgramStatement->Clear();
    std::string ran;
    auto* stmt = Add<TfsIfStmt>(Main());
    stmt->Condition = Const(Variant(condition));
    AddAction(*stmt, [&] { ran = "then"; });
    AddAction(*stmt->ElseStmt, [&] { ran = "else"; });
    s.Execute();
    EXPECT_EQ(ran, condition ? "then" : "else");
  }
  s.ProgramStatement->Clear();
  auto* stmt = Add<TfsIfStmt>(Main());
  // Null has no boolean form, so the condition raises an error instead of counting as false.
  stmt->Condition = Const(Variant::Null());
  EXPECT_THROW(s.Execute(), EVariantTypeCastError);
  stmt->Condition = Const(Int(2));  // a non-zero number is true
  bool ran = false;
  AddAction(*stmt, [&] { ran = true; });
  s.Execute();
  EXPECT_TRUE(ran);
}

// Builds the label set of a case branch from pairs of bounds. A pair with equal bounds becomes one
// value, any other pair becomes low, range marker, high: {{1, 1}, {3, 5}} stands for 1, 3..5.
std::unique_ptr<TfsSetExpression> Labels(std::initializer_list<std::pair<int, int>> ranges) {
  auto set = std::make_unique<TfsSetExpression>();
  for (const auto& [low, high] : ranges) {
    set->AddExpr(Const(Int(low)));
    if (high != low) {
      set->AddRangeMarker();
      set->AddExpr(Const(Int(high)));
    }
  }
  return set;
}

TEST_F(StmtFixture, CaseRunsOnlyTheFirstMatchingBranch) {
  struct Case {
    int value;
    std::string ran;
  };
  // 4 lies in A's range 3..5 and is also a label of B, but the first match wins and B is not run.
  // 2 and 6 fall into the gaps and reach the else part.
  for (const Case& c :
       {Case{1, "A"}, Case{4, "A"}, Case{2, "else"}, Case{7, "B"}, Case{6, "else"}}) {
    s.ProgramStatement->Clear();
    std::string ran;
    int selectorReads = 0;
    auto* stmt = Add<TfsCaseStmt>(Main());
    // Counts evaluations: the selector must be read once, however many branches are compared with
    // it, since reading it may have side effects.
    stmt->Condition = Expr([&] {
      ++selectorReads;
      return Int(c.value);
    });
    auto* a = Add<TfsCaseSelector>(*stmt);
    a->SetExpression = Labels({{1, 1}, {3, 5}});
    AddAction(*a, [&] { ran += "A"; });
    auto* b = Add<TfsCaseSelector>(*stmt);
    b->SetExpression = Labels({{4, 4}, {7, 7}});
    AddAction(*b, [&] { ran += "B"; });
    AddAction(*stmt->ElseStmt, [&] { ran += "else"; });
    s.Execute();
    EXPECT_EQ(ran, c.ran) << c.value;
    EXPECT_EQ(selectorReads, 1);
  }
}

// --- Try --------------------------------------------------------------------------------

TEST_F(StmtFixture, ExceptPartRecordsTheErrorAndExecutionContinues) {
  struct Case {
    std::function<void()> raise;
    const char* className;
    const char* message;
  };
  // Errors that are not the engine's own are translated for scripts: bad_alloc becomes
  // EOutOfMemory with a fixed text, and another standard exception becomes Exception with its own
  // message.
  const Case cases[] = {
      {[] { throw Exception("custom"); }, "Exception", "custom"},
      {[] { throw EDivByZero(kMsgDivByZero); }, "EDivByZero", "Division by zero"},
      {[] { Variant::Null().AsInteger(); }, "EVariantTypeCastError",
       "Could not convert variant of type (Null) into type (Integer)"},
      {[] { throw std::bad_alloc(); }, "EOutOfMemory", "Out of memory"},
      {[] { throw std::runtime_error("plain"); }, "Exception", "plain"},
  };
  for (const Case& c : cases) {
    // Uses a new session below the global one, as the fixture's s has no parent. The global
    // session already has an ExceptionMessage, and the test shows that an error does not overwrite
    // it.
    TfsScript instance;
    instance.Parent = GlobalSession();
    auto* stmt = instance.ProgramStatement->AddStatement(
        std::make_unique<TfsTryStmt>(&instance, TfsSourcePos{1, 1}));
    // Selects the except form. Left unset, the same statement acts as try..finally with ExceptStmt
    // as the finally part.
    stmt->IsExcept = true;
    bool afterError = false, handled = false, afterTry = false;
    AddAction(*stmt, c.raise);
    AddAction(*stmt, [&] { afterError = true; });
    AddAction(*stmt->ExceptStmt, [&] { handled = true; });
    AddAction(*instance.ProgramStatement, [&] { afterTry = true; });
    instance.Execute();
    EXPECT_FALSE(afterError);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(afterTry);
    EXPECT_EQ(instance.GetVariable("ExceptionClassName"), Variant(c.className));
    EXPECT_EQ(instance.GetVariable("ExceptionMessage"), Variant(c.message));
    // The session's own variable: the global session's stays as it was.
    ASSERT_NE(instance.FindLocal("ExceptionMessage"), nullptr);
    EXPECT_EQ(GlobalSession()->GetVariable("ExceptionMessage"), Variant(""));
  }
}

TEST_F(StmtFixture, ErrorInTheHandlerPropagates) {
  auto* stmt = Add<TfsTryStmt>(Main());
  stmt->IsExcept = true;
  AddAction(*stmt, [] { throw Exception("first"); });
  // The handler is outside the protection of its own try, so its error replaces the first one and
  // leaves Execute.
  AddAction(*stmt->ExceptStmt, [] { throw Exception("second"); });
  try {
    s.Execute();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "second");
  }
}

TEST_F(StmtFixture, FinallyRunsWholeOnBreakAndTheLoopIsStillLeft) {
  std::vector<std::string> log;
  auto* loop = Add<TfsWhileStmt>(Main());
  loop->Condition = Const(Variant(true));
  auto* stmt = Add<TfsTryStmt>(*loop);
  Add<TfsBreakStmt>(*stmt);
  AddAction(*stmt, [&] { log.push_back("not reached"); });
  // Lists stop at a raised flag, so both actions can run only if the pending break is set aside
  // for the finally part. It must then be raised again, or the loop, whose condition is always
  // true, would not end.
  AddAction(*stmt->ExceptStmt, [&] { log.push_back("finally 1"); });
  AddAction(*stmt->ExceptStmt, [&] { log.push_back("finally 2"); });
  AddAction(*loop, [&] { log.push_back("rest of body"); });
  AddAction(Main(), [&] { log.push_back("after loop"); });
  s.Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"finally 1", "finally 2", "after loop"}));
}

TEST_F(StmtFixture, FinallyRunsOnErrorAndTheErrorContinuesOutward) {
  bool finallyRan = false;
  auto* stmt = Add<TfsTryStmt>(Main());
  AddAction(*stmt, [] { throw EConvertError("bad"); });
  AddAction(*stmt->ExceptStmt, [&] { finallyRan = true; });
  // The error leaves with its original class once the finally part has run; finally does not
  // swallow it.
  EXPECT_THROW(s.Execute(), EConvertError);
  EXPECT_TRUE(finallyRan);
}

// --- Assignments, calls, with -----------------------------------------------------------

TEST_F(StmtFixture, PreparedAssignmentReadsTheVariableAndTheDirectSource) {
  TfsVariable* x = s.AddItem("x", std::make_unique<TfsVariable>("x", "Integer", tcInteger));
  TfsVariable* y = s.AddItem("y", std::make_unique<TfsVariable>("y", "Integer", tcInteger));
  y->Value = Int(8);
  auto* stmt = Add<TfsAssignmentStmt>(Main());
  auto target = std::make_unique<TfsVariableDesignator>(&s);
  target->RefItem = x;
  auto source = std::make_unique<TfsExpression>(&s);
  TfsExpressionBuilder builder(*source);
  builder.AppendConstant(Int(5));
  EXPECT_FALSE(builder.Complete());
  // An expression that is just one item can hand out that item, so a statement can read it without
  // going through the expression. The pointer stays valid after the move below, which transfers
  // ownership but does not move the object.
  TfsValueItem* sourceRoot = source->DirectSource();
  ASSERT_NE(sourceRoot, nullptr);
  stmt->Designator = std::move(target);
  stmt->Expression = std::move(source);
  // Prepare derives the two caches from Designator and Expression, so it has to be called after
  // both are set and before the statement runs.
  stmt->Prepare();
  EXPECT_EQ(stmt->VarCache, x);
  EXPECT_EQ(stmt->ExprCache, sourceRoot);
  s.Execute();
  EXPECT_EQ(x->Value, Int(5));

  // A target that is no plain variable is written through itself.
  auto* other = Add<TfsAssignmentStmt>(Main());
  other->Designator = std::make_unique<test::TLambdaItem>(
      [] { return Variant(); }, [y](const Variant& v) { y->SetValue(v); });
  other->Expression = Const(Int(9));
  other->Prepare();
  // With no plain variable and no direct source to shortcut to, the caches point to the designator
  // and the expression themselves.
  EXPECT_EQ(other->VarCache, other->Designator.get());
  EXPECT_EQ(other->ExprCache, other->Expression.get());
  // The first assignment is still in the list and runs again, which only stores 5 in x once more.
  s.Execute();
  EXPECT_EQ(y->Value, Int(9));
}

TEST_F(StmtFixture, CompoundAssignmentsCombineTargetAndSource) {
  struct Case {
    // A plain function pointer suffices because the lambdas below capture nothing. Their explicit
    // return type makes them all return the base class pointer.
    std::unique_ptr<TfsAssignmentStmt> (*make)(TfsScript*);
    Variant start, operand, result;
  };
  auto plus = [](TfsScript* p) -> std::unique_ptr<TfsAssignmentStmt> {
    return std::make_unique<TfsAssignPlusStmt>(p);
  };
  auto minus = [](TfsScript* p) -> std::unique_ptr<TfsAssignmentStmt> {
    return std::make_unique<TfsAssignMinusStmt>(p);
  };
  auto mul = [](TfsScript* p) -> std::unique_ptr<TfsAssignmentStmt> {
    return std::make_unique<TfsAssignMulStmt>(p);
  };
  auto div = [](TfsScript* p) -> std::unique_ptr<TfsAssignmentStmt> {
    return std::make_unique<TfsAssignDivStmt>(p);
  };
  const Case cases[] = {
      {plus, Int(6), Int(3), Int(9)},      {minus, Int(6), Int(3), Int(3)},
      {mul, Int(6), Int(3), Int(18)},      {div, Int(6), Int(3), Variant(2.0)},
      {div, Int(7), Int(2), Variant(3.5)}, {plus, Variant("ab"), Variant("c"), Variant("abc")},
  };
  for (const Case& c : cases) {
    TfsVariable x("x", "Variant", tcVariant);
    x.Value = c.start;
    // A bare statement serves as the list. It is declared after x and so is destroyed before it,
    // which keeps the references in the designator valid.
    TfsStatement list(&s);
    auto stmt = c.make(&s);
    stmt->Designator = std::make_unique<test::TLambdaItem>(
        [&x] { return x.GetValue(); }, [&x](const Variant& v) { x.SetValue(v); });
    stmt->Expression = Const(c.operand);
    stmt->Prepare();
    list.AddStatement(std::move(stmt));
    list.Execute();
    // The type is checked as well as the value: 6 / 3 must give a floating 2.0 and not the integer
    // 2.
    EXPECT_EQ(x.Value.VType(), c.result.VType());
    EXPECT_EQ(x.Value, c.result);
  }
}

TEST_F(StmtFixture, CallDiscardsTheResultOrSteps) {
  TfsVariable x("x", "Integer", tcInteger);
  x.Value = Int(10);
  bool needResultSeen = true;
  // Each statement owns its designator, so each needs a new one, but all of them read and write
  // the same x.
  auto makeDesignator = [&] {
    return std::make_unique<test::TLambdaItem>(
        [&] {
          needResultSeen = false;
          return x.GetValue();
        },
        [&](const Variant& v) { x.SetValue(v); });
  };
  auto* call = Add<TfsCallStmt>(Main());
  call->Designator = makeDesignator();
  auto* inc = Add<TfsIncrementStmt>(Main());
  inc->Designator = makeDesignator();
  auto* dec = Add<TfsIncrementStmt>(Main());
  dec->Designator = makeDesignator();
  dec->Down = true;
  Add<TfsIncrementStmt>(Main())->Designator = makeDesignator();
  s.Execute();
  // A call marks its designator as not needing a result. An increment has to read the old value,
  // so its mark stays on.
  EXPECT_FALSE(call->Designator->NeedResult);
  EXPECT_TRUE(inc->Designator->NeedResult);
  EXPECT_FALSE(needResultSeen);
  // The call leaves 10 unchanged, then the three steps give 11, 10 and 11.
  EXPECT_EQ(x.Value, Int(11));
}

TEST_F(StmtFixture, WithStoresTheObjectIntoTheWithVariable) {
  TfsVariable with("__with1", "TObj", tcClass);
  auto* stmt = Add<TfsWithStmt>(Main());
  // Objects are carried as integers in variants, so a constant is enough to act as the object
  // expression.
  stmt->Designator = Const(Int(77));
  stmt->Variable = &with;
  s.Execute();
  EXPECT_EQ(with.Value, Int(77));
}

// --- Run-line notices -------------------------------------------------------------------

TEST_F(StmtFixture, NoticesComeFromEveryStatementButBreakContinueAndWith) {
  std::vector<std::string> positions;
  s.OnRunLine = [&](TfsScript*, const std::string& unit, const std::string& pos) {
    positions.push_back(unit + "@" + pos);
  };
  TfsVariable with("w", "", tcVariant);
  auto* assign = Main().AddStatement(
      std::make_unique<TfsAssignmentStmt>(&s, TfsSourcePos{1, 1}, TfsUnitRef("U")));
  assign->Designator =
      std::make_unique<test::TLambdaItem>([] { return Variant(); }, [](const Variant&) {});
  assign->Expression = Const(Int(1));
  assign->Prepare();
  auto* w = Main().AddStatement(std::make_unique<TfsWithStmt>(&s, TfsSourcePos{2, 1}));
  w->Designator = Const(Int(1));
  w->Variable = &with;
  auto* loop = Main().AddStatement(std::make_unique<TfsWhileStmt>(&s, TfsSourcePos{3, 1}));
  // The condition stays true and the break ends the loop in its first pass, so the loop is noted
  // once.
  loop->Condition = Const(Variant(true));
  loop->AddStatement(std::make_unique<TfsBreakStmt>(&s, TfsSourcePos{4, 1}));
  Main().AddStatement(std::make_unique<TfsExitStmt>(&s, TfsSourcePos{5, 1}, TfsUnitRef("U")));
  s.Execute();
  // Run directly, because the exit above has already ended the program. With no loop around it the
  // flag stays up, which proves that the statement ran although it sent no notice.
  TfsContinueStmt(&s, TfsSourcePos{6, 1}).Execute();
  EXPECT_TRUE(s.ContinueFlag);
  // 2:1, 4:1 and 6:1 are absent: with, break and continue send no notice. The loop was created
  // without a unit, so its entry has nothing before the "@".
  EXPECT_EQ(positions, (std::vector<std::string>{"U@1:1", "@3:1", "U@5:1"}));
}

}  // namespace
}  // namespace qor
