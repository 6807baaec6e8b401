#pragma once
// Statements: a tree of statement lists that a session or a procedure executes. break,
// continue and exit are flags of the Program session, tested after every statement. Every
// statement and every pass of a loop is a step of the run (TfsRunBudget).

#include <memory>
#include <string>
#include <string_view>

#include "engine/frontend/source_pos.h"
#include "engine/frontend/source_unit.h"
#include "engine/runtime/script.h"
#include "engine/runtime/variables.h"
#include "platform/variant.h"

namespace qor {

class Exception;

class TfsDesignator;  // access paths (designator.h)
class TfsSetExpression;
class TfsExpressionNode;  // expression nodes (expression.h)
class TfsOperatorNode;

// A condition read as a Boolean. A comparison is made without the Boolean Variant its node
// would build, its operands read in place when they are constants or plain items; any other
// condition is read through what it comes down to. Bind is cheap when the condition is the
// one bound last.
class TfsConditionTest {
 public:
  void Bind(TfsValueItem* condition) {
    if (condition != boundTo_) Rebind(condition);
  }
  bool Test() const;
  // The comparison the condition comes down to, when it compares two operands read in
  // place; null otherwise.
  const TfsOperatorNode* PlainComparison() const noexcept;

 private:
  void Rebind(TfsValueItem* condition);

  const TfsValueItem* boundTo_ = nullptr;
  TfsValueItem* source_ = nullptr;               // not owned
  const TfsOperatorNode* comparison_ = nullptr;  // not owned
};

// A statement list; every statement is one. Execute runs the contained statements in order
// and stops after one that set a run flag of Program.
class TfsStatement : public TfsItemList {
 public:
  // A statement at no position of the main text unless given.
  explicit TfsStatement(TfsScript* program, const TfsSourcePos& sourcePos = {},
                        TfsUnitRef unit = {});

  virtual void Execute();

  // Appends a statement and returns it.
  template <class T>
  T* AddStatement(std::unique_ptr<T> statement) {
    T* result = statement.get();
    Add(std::move(statement));
    return result;
  }
  TfsStatement* Statement(int index) const noexcept { return ItemAs<TfsStatement>(index); }
  // Runs the contained statements, a single one without the list walk.
  void RunStatements();

  TfsScript* Program;  // session whose run flags are used; not owned
  TfsSourcePos SourcePos;
  TfsUnitRef Unit;  // the main text when empty

 protected:
  // Counts the statement as a step of the run, and raises the session's OnRunLine notice
  // for it; most runs have no handler.
  void RunLine() {
    if (Program->Budget().Step(*Program))
      Program->NotifyRunLine(Unit.Name(), SourcePosTextOrEmpty(SourcePos));
  }
  // Runs the contained statements (the statement list part). An exception leaving one of
  // them carries that statement's position.
  void ExecuteList();
  // Gives the error this statement's position unless it has one already.
  void NoteRaisedHere(Exception& error) const;
  // After a run of a loop body: true when the loop is to be left (break or exit);
  // otherwise clears a pending continue.
  bool LoopShouldStop() const noexcept {
    if (Program->BreakFlag || Program->ExitFlag) return true;
    Program->ContinueFlag = false;
    return false;
  }
  // At the end of a loop, however it ended.
  void EndLoop() const noexcept;
};

// target := source. The builder sets Designator and Expression, then calls Prepare. A target
// that is a lone variable has no designator: the builder sets the variable as VarCache.
class TfsAssignmentStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;
  // Sets the cached pair: the variable itself for a plain-variable target, the direct
  // source for an expression that is a single access path or constant. For "s := s & t"
  // (TfsExpression::ConcatTail) the source kept is t, which the target's text is joined with.
  virtual void Prepare();

  std::unique_ptr<TfsCustomVariable> Designator;  // null for a lone variable target
  std::unique_ptr<TfsValueItem> Expression;
  TfsCustomVariable* VarCache = nullptr;  // not owned
  TfsValueItem* ExprCache = nullptr;      // not owned

 protected:
  // Prepare without the search for a join: the cached pair and what Prepare found of it.
  void PrepareOperands();
  // Prepares on first use when the builder has not.
  void EnsurePrepared() {
    if (VarCache == nullptr || ExprCache == nullptr) Prepare();
  }
  // VarCache is a plain item (TfsValueForm::Plain): its Value is then read and written here
  // as its GetValue and SetValue would.
  bool PlainTarget() const noexcept { return plainTarget_; }
  // ExprCache's Value when Prepare found it a plain item (read there as its GetValue would);
  // null otherwise.
  const Variant* SourceSlot() const noexcept {
    return plainSource_ ? &static_cast<TfsCustomVariable*>(ExprCache)->Value : nullptr;
  }
  // target followed by text, where target is a text read from the cached target and the
  // target's stored text is still that one: appended there in place instead of building a
  // new text. False when it does not apply.
  bool AppendInPlace(Variant& target, std::string_view text);
  // target := target & tail, as the "&" node computes it.
  void Concatenate();

 private:
  // The tree of Expression, when it has one.
  TfsExpressionNode* ExpressionRoot() const noexcept;

  bool plainTarget_ = false;
  bool plainSource_ = false;
  bool joins_ = false;  // ExprCache is the tail of "s := s & t"
};

// target op= source: the statements below, whose source is read whole.
class TfsCompoundAssignStmt : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Prepare() override { PrepareOperands(); }
};

// target += source, -=, *=, /= (floating-point division).
class TfsAssignPlusStmt : public TfsCompoundAssignStmt {
 public:
  using TfsCompoundAssignStmt::TfsCompoundAssignStmt;
  void Execute() override;
};

class TfsAssignMinusStmt : public TfsCompoundAssignStmt {
 public:
  using TfsCompoundAssignStmt::TfsCompoundAssignStmt;
  void Execute() override;
};

class TfsAssignMulStmt : public TfsCompoundAssignStmt {
 public:
  using TfsCompoundAssignStmt::TfsCompoundAssignStmt;
  void Execute() override;
};

class TfsAssignDivStmt : public TfsCompoundAssignStmt {
 public:
  using TfsCompoundAssignStmt::TfsCompoundAssignStmt;
  void Execute() override;
};

// A call whose result is dropped. A modificator other than those of TfsIncrementStmt makes
// it do nothing.
class TfsCallStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsCustomVariable> Designator;
  std::string Modificator;
};

// designator++ (or with Down, designator--) as a statement.
class TfsIncrementStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsCustomVariable> Designator;
  bool Down = false;

  // The plain item the statement steps, or null when it goes through its path.
  TfsCustomVariable* PlainTarget() {
    if (targetOf_ != Designator.get()) FindTarget();
    return plainTarget_ ? target_ : nullptr;
  }

 private:
  // What the statement reads and writes: the variable of a plain-variable path, else the
  // path; found on the first run.
  void FindTarget();
  // The step of a plain target: an Integer in place while it stays one.
  void StepPlain(TfsCustomVariable& target) {
    Variant& value = target.Value;
    if (value.VType() == varInteger && !target.ReadOnly) {
      const int32_t n = value.IntRef();
      if (Down ? n != INT32_MIN : n != INT32_MAX) {
        value = Variant(static_cast<int32_t>(Down ? n - 1 : n + 1));
        return;
      }
    }
    StepOther(target);
  }
  // The step of a plain target holding another value.
  void StepOther(TfsCustomVariable& target);

  friend class TfsCppForStmt;  // runs the step of its counted loop

  const TfsCustomVariable* targetOf_ = nullptr;  // the Designator target_ was found for
  TfsCustomVariable* target_ = nullptr;
  bool plainTarget_ = false;  // target_ is a plain item
};

// A return that nothing follows in its routine: its assignment of the result (the one
// statement of the list), then the notice the return gives. The routine ends after it
// without the exit flag.
class TfsReturnStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Execute() override;
};

// The list is the then branch.
class TfsIfStmt : public TfsStatement {
 public:
  explicit TfsIfStmt(TfsScript* program, const TfsSourcePos& sourcePos = {}, TfsUnitRef unit = {});

  void Execute() override;

  std::unique_ptr<TfsValueItem> Condition;
  std::unique_ptr<TfsStatement> ElseStmt;

 private:
  TfsConditionTest test_;
};

// The list holds TfsCaseSelector statements.
class TfsCaseStmt : public TfsStatement {
 public:
  explicit TfsCaseStmt(TfsScript* program, const TfsSourcePos& sourcePos = {},
                       TfsUnitRef unit = {});

  void Execute() override;

  std::unique_ptr<TfsValueItem> Condition;  // the selector expression
  std::unique_ptr<TfsStatement> ElseStmt;
};

// One branch of a case statement: its labels and, in the list, its statements.
class TfsCaseSelector : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsCaseSelector() override;

  // True when the value is one of the labels.
  bool Check(const Variant& value) const;

  std::unique_ptr<TfsSetExpression> SetExpression;
};

// repeat <list> until Condition; with InverseCondition: do <list> while Condition.
class TfsRepeatStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsValueItem> Condition;
  bool InverseCondition = false;
};

class TfsWhileStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsValueItem> Condition;
};

// Pascal for: 32-bit integer bounds, to or downto.
class TfsForStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsValueItem> BeginValue;
  bool Down = false;
  std::unique_ptr<TfsValueItem> EndValue;
  TfsCustomVariable* Variable = nullptr;  // loop variable; not owned
};

// BasicScript for: Variant bounds and step (1 when Step is absent).
class TfsVbForStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsValueItem> BeginValue;
  std::unique_ptr<TfsValueItem> EndValue;
  std::unique_ptr<TfsValueItem> Step;     // may be null
  TfsCustomVariable* Variable = nullptr;  // loop variable; not owned
};

// C-style for: FirstStmt once, then while Condition: body, SecondStmt.
class TfsCppForStmt : public TfsStatement {
 public:
  explicit TfsCppForStmt(TfsScript* program, const TfsSourcePos& sourcePos = {},
                         TfsUnitRef unit = {});

  void Execute() override;

  std::unique_ptr<TfsStatement> FirstStmt;  // init list
  std::unique_ptr<TfsValueItem> Expression;
  std::unique_ptr<TfsStatement> SecondStmt;  // step list

 private:
  // The counted loop "for (i = a; i <= b; i++)": the step is a lone ++ or -- of a plain
  // item, which the condition compares with a constant or another plain item. Runs it and
  // returns true, or returns false at once for a loop of another shape.
  bool RunCounted(const TfsConditionTest& test);
  // The counted loop for one comparison operator code and one direction of the step.
  template <int Code, bool Down>
  void CountTo(TfsIncrementStmt& step, TfsCustomVariable& counter, const Variant& bound);
  template <int Code>
  void CountTo(TfsIncrementStmt& step, TfsCustomVariable& counter, const Variant& bound) {
    if (step.Down)
      CountTo<Code, true>(step, counter, bound);
    else
      CountTo<Code, false>(step, counter, bound);
  }
};

// The list is the protected part; ExceptStmt the except or finally part.
class TfsTryStmt : public TfsStatement {
 public:
  explicit TfsTryStmt(TfsScript* program, const TfsSourcePos& sourcePos = {}, TfsUnitRef unit = {});

  void Execute() override;

  bool IsExcept = false;  // true: except part; false: finally part
  std::unique_ptr<TfsStatement> ExceptStmt;
};

class TfsBreakStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Execute() override;
};

class TfsContinueStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Execute() override;
};

class TfsExitStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Execute() override;

  // Ends a return that assigns the result: the statement before it is that assignment.
  bool AfterResult = false;
};

// Stores the designator's value into the with variable; the body follows in the enclosing
// list.
class TfsWithStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;

  void Execute() override;

  std::unique_ptr<TfsCustomVariable> Designator;
  TfsCustomVariable* Variable = nullptr;  // the with variable; not owned
};

}  // namespace qor
