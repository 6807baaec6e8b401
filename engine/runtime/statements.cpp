#include "engine/runtime/statements.h"

#include <exception>
#include <new>
#include <utility>

#include "engine/runtime/expression.h"
#include "engine/runtime/designator.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "platform/exceptions.h"

namespace qor {

// --- Statement list ------------------------------------------------------------------------

TfsStatement::TfsStatement(TfsScript* program, const TfsSourcePos& sourcePos, TfsUnitRef unit)
    : Program(program), SourcePos(sourcePos), Unit(std::move(unit)) {}

void TfsStatement::Execute() { ExecuteList(); }

void TfsStatement::ExecuteList() {
  const TfsScript& program = *Program;
  const int last = Count() - 1;
  int i = 0;
  try {
    for (; i < last; ++i) {
      Statement(i)->Execute();
      if (program.BreakFlag || program.ContinueFlag || program.ExitFlag) return;
    }
    // The list ends after its last statement whatever flags that sets.
    if (last >= 0) Statement(last)->Execute();
  } catch (Exception& error) {
    Statement(i)->NoteRaisedHere(error);
    throw;
  }
}

void TfsStatement::RunStatements() {
  if (Count() != 1) {
    ExecuteList();
    return;
  }
  TfsStatement* only = Statement(0);
  try {
    only->Execute();
  } catch (Exception& error) {
    only->NoteRaisedHere(error);
    throw;
  }
}

void TfsStatement::NoteRaisedHere(Exception& error) const {
  if (error.Position().Known()) return;  // an inner statement raised it
  error.SetPosition(TSourcePosition{SourcePos.Line, SourcePos.Column, Unit.Name()});
}

void TfsStatement::EndLoop() const noexcept { Program->BreakFlag = false; }

// --- Conditions ----------------------------------------------------------------------------

namespace {

bool IsComparisonCode(TfsOperatorCode code) noexcept {
  return code >= opGreat && code <= opEq;
}

// What the comparison node of the code gives, as a bool: for two Variants, or for two
// Integer values read out of them.
template <class T>
constexpr bool Compare(TfsOperatorCode code, const T& a, const T& b) {
  switch (code) {
    case opGreat:
      return a > b;
    case opLess:
      return a < b;
    case opLessEq:
      return a <= b;
    case opGreatEq:
      return a >= b;
    case opNonEq:
      return a != b;
    default:
      return a == b;
  }
}

}  // namespace

void TfsConditionTest::Rebind(TfsValueItem* condition) {
  boundTo_ = condition;
  source_ = TfsExpression::ValueSource(condition);
  auto* node = dynamic_cast<const TfsOperatorNode*>(source_);
  comparison_ = node != nullptr && IsComparisonCode(node->OpCode) ? node : nullptr;
}

const TfsOperatorNode* TfsConditionTest::PlainComparison() const noexcept {
  if (comparison_ == nullptr || comparison_->LeftSlot == nullptr) return nullptr;
  return comparison_;
}

bool TfsConditionTest::Test() const {
  if (comparison_ == nullptr) return source_->GetValue().AsBoolean();
  // The reads of the node: the left operand, then the right one.
  const TfsOperatorNode& node = *comparison_;
  const TfsOperatorCode code = node.OpCode;
  if (node.LeftSlot != nullptr) return Compare(code, *node.LeftSlot, *node.RightSlot);
  const Variant left = node.Left->GetValue();
  if (node.RightSlot != nullptr) return Compare(code, left, *node.RightSlot);
  return Compare(code, left, node.Right->GetValue());
}

// --- Assignments ---------------------------------------------------------------------------

void TfsAssignmentStmt::PrepareOperands() {
  if (Designator) VarCache = Designator.get();
  if (auto* path = dynamic_cast<TfsDesignator*>(Designator.get())) {
    if (dynamic_cast<TfsVariableDesignator*>(path) != nullptr && path->RefItem != nullptr)
      VarCache = path->RefItem;
    else if (path->PlainStep() != nullptr)
      VarCache = path->PlainStep();  // writing the path is writing its one item
  }
  ExprCache = Expression.get();
  joins_ = false;
  if (TfsExpressionNode* root = ExpressionRoot()) {
    if (TfsValueItem* direct = TfsExpression::DirectSourceOf(root)) ExprCache = direct;
  }
  plainTarget_ = VarCache->ValueForm() == TfsValueForm::Plain;
  plainSource_ = ExprCache->PlainItem() != nullptr;
}

void TfsAssignmentStmt::Prepare() {
  PrepareOperands();
  if (TfsExpressionNode* root = ExpressionRoot()) {
    if (TfsExpressionNode* tail = TfsExpression::ConcatTailOf(root, VarCache)) {
      ExprCache = tail;
      joins_ = true;
      plainSource_ = false;
    }
  }
}

TfsExpressionNode* TfsAssignmentStmt::ExpressionRoot() const noexcept {
  // The builder hands the expression's tree without the expression.
  if (auto* root = dynamic_cast<TfsExpressionNode*>(Expression.get())) return root;
  if (auto* expression = dynamic_cast<TfsExpression*>(Expression.get())) return expression->Root();
  return nullptr;
}

namespace {

// The common SetValue of a plain item.
inline void StorePlain(TfsCustomVariable& item, Variant&& value) {
  if (!item.ReadOnly) item.Value = std::move(value);
}

// target := target + source (or - source) for whole operands, stored in place: what the
// Variant operator gives, an Integer for two Integers, else an Int64. False for other
// operands and for an Int64 overflow, which the operator widens.
inline bool CombineWhole(Variant& target, const Variant& source, bool subtract) noexcept {
  if (target.VType() == varInteger && source.VType() == varInteger) {
    const int64_t a = target.IntRef();
    const int64_t b = source.IntRef();
    target = Variant::FromInt64Fit(subtract ? a - b : a + b);
    return true;
  }
  int64_t a = 0, b = 0, result = 0;
  if (!variant_detail::WholeOperand(target, a) || !variant_detail::WholeOperand(source, b))
    return false;
  if (subtract ? __builtin_sub_overflow(a, b, &result) : __builtin_add_overflow(a, b, &result))
    return false;
  target = Variant(result);
  return true;
}

}  // namespace

void TfsAssignmentStmt::Execute() {
  EnsurePrepared();
  RunLine();
  if (joins_)
    Concatenate();
  else if (plainTarget_)
    StorePlain(*VarCache, ExprCache->GetValue());
  else
    VarCache->SetValue(ExprCache->GetValue());
}

namespace {

// The Variant holding the item's value, for an update in place; null when it has none.
Variant* StoredValue(TfsCustomVariable& item) {
  switch (item.ValueForm()) {
    case TfsValueForm::Plain:
      return &item.Value;
    case TfsValueForm::Text:
      return &static_cast<TfsStringVariable&>(item).StoredText();
    case TfsValueForm::Computed:
      break;
  }
  return nullptr;
}

}  // namespace

bool TfsAssignmentStmt::AppendInPlace(Variant& target, std::string_view text) {
  if (VarCache->ReadOnly) return false;
  Variant* stored = StoredValue(*VarCache);
  if (stored == nullptr || !stored->SharesPayload(target)) return false;
  target.Clear();  // the stored text is then its only holder, unless the script shares it
  if (!text.empty()) stored->AppendStr(text);
  return true;
}

void TfsAssignmentStmt::Concatenate() {
  // The reads of the "&" node: its left operand (this variable), then its right one.
  Variant target = VarCache->GetValue();
  const Variant tail = ExprCache->GetValue();
  if (target.VType() != varString) {
    VarCache->SetValue(target + tail);
    return;
  }
  std::string converted;
  if (!tail.IsString()) converted = tail.AsString();
  const std::string_view text = tail.IsString() ? std::string_view(tail.StrRef()) : converted;
  if (AppendInPlace(target, text)) return;
  std::string joined = target.StrRef();
  joined += text;
  VarCache->SetValue(Variant(std::move(joined)));
}

void TfsAssignPlusStmt::Execute() {
  EnsurePrepared();
  RunLine();
  const bool plain = PlainTarget();
  const Variant* slot = SourceSlot();
  if (plain && slot != nullptr && !VarCache->ReadOnly &&
      CombineWhole(VarCache->Value, *slot, false))
    return;
  Variant target = plain ? VarCache->Value : VarCache->GetValue();
  const Variant source = ExprCache->GetValue();
  if (target.VType() == varString && source.VType() == varString &&
      AppendInPlace(target, source.StrRef()))
    return;
  if (plain)
    StorePlain(*VarCache, target + source);
  else
    VarCache->SetValue(target + source);
}

void TfsAssignMinusStmt::Execute() {
  EnsurePrepared();
  RunLine();
  const Variant* slot = SourceSlot();
  if (PlainTarget() && slot != nullptr && !VarCache->ReadOnly &&
      CombineWhole(VarCache->Value, *slot, true))
    return;
  const Variant target = VarCache->GetValue();
  VarCache->SetValue(target - ExprCache->GetValue());
}

void TfsAssignMulStmt::Execute() {
  EnsurePrepared();
  RunLine();
  const Variant target = VarCache->GetValue();
  VarCache->SetValue(target * ExprCache->GetValue());
}

void TfsAssignDivStmt::Execute() {
  EnsurePrepared();
  RunLine();
  const Variant target = VarCache->GetValue();
  VarCache->SetValue(VarDiv(target, ExprCache->GetValue()));
}

// --- Call ----------------------------------------------------------------------------------

void TfsCallStmt::Execute() {
  RunLine();
  if (!Modificator.empty()) return;
  Designator->NeedResult = false;
  Designator->GetValue();
}

void TfsIncrementStmt::FindTarget() {
  targetOf_ = Designator.get();
  auto* path = dynamic_cast<TfsVariableDesignator*>(Designator.get());
  target_ = path != nullptr && path->RefItem != nullptr ? path->RefItem : Designator.get();
  plainTarget_ = target_->ValueForm() == TfsValueForm::Plain;
}

void TfsIncrementStmt::Execute() {
  RunLine();
  if (targetOf_ != Designator.get()) FindTarget();
  TfsCustomVariable& target = *target_;
  if (plainTarget_) {
    StepPlain(target);
    return;
  }
  const Variant one(int32_t{1});
  const Variant value = target.GetValue();
  target.SetValue(Down ? value - one : value + one);
}

void TfsIncrementStmt::StepOther(TfsCustomVariable& target) {
  const Variant one(int32_t{1});
  const Variant& value = target.Value;
  StorePlain(target, Down ? value - one : value + one);
}

void TfsReturnStmt::Execute() {
  RunStatements();
  RunLine();
}

// --- If and case ---------------------------------------------------------------------------

TfsIfStmt::TfsIfStmt(TfsScript* program, const TfsSourcePos& sourcePos, TfsUnitRef unit)
    : TfsStatement(program, sourcePos, unit),
      ElseStmt(std::make_unique<TfsStatement>(program, sourcePos, std::move(unit))) {}

void TfsIfStmt::Execute() {
  RunLine();
  test_.Bind(Condition.get());
  if (test_.Test())
    RunStatements();
  else
    ElseStmt->RunStatements();
}

TfsCaseStmt::TfsCaseStmt(TfsScript* program, const TfsSourcePos& sourcePos, TfsUnitRef unit)
    : TfsStatement(program, sourcePos, unit),
      ElseStmt(std::make_unique<TfsStatement>(program, sourcePos, std::move(unit))) {}

void TfsCaseStmt::Execute() {
  const Variant value = Condition->GetValue();
  RunLine();
  for (int i = 0; i < Count(); ++i) {
    auto* selector = ItemAs<TfsCaseSelector>(i);
    if (selector->Check(value)) {
      selector->Execute();
      return;
    }
  }
  ElseStmt->Execute();
}

TfsCaseSelector::~TfsCaseSelector() = default;

bool TfsCaseSelector::Check(const Variant& value) const {
  return SetExpression != nullptr && SetExpression->Contains(value);
}

// --- Loops ---------------------------------------------------------------------------------

// A loop's condition is bound once per run of the loop.

void TfsRepeatStmt::Execute() {
  RunLine();
  TfsConditionTest test;
  test.Bind(Condition.get());
  TfsRunBudget& budget = Program->Budget();
  for (;;) {
    budget.Step(*Program);
    RunStatements();
    if (LoopShouldStop()) break;
    if (test.Test() != InverseCondition) break;
  }
  EndLoop();
}

void TfsWhileStmt::Execute() {
  RunLine();
  TfsConditionTest test;
  test.Bind(Condition.get());
  TfsRunBudget& budget = Program->Budget();
  while (test.Test()) {
    budget.Step(*Program);
    RunStatements();
    if (LoopShouldStop()) break;
  }
  EndLoop();
}

void TfsForStmt::Execute() {
  const int64_t first = BeginValue->GetValue().AsInteger();
  const int64_t last = EndValue->GetValue().AsInteger();
  RunLine();
  const int64_t step = Down ? -1 : 1;
  if (Down ? first >= last : last >= first) {
    TfsRunBudget& budget = Program->Budget();
    for (int64_t i = first;; i += step) {
      budget.Step(*Program);
      Variable->Value = Variant(static_cast<int32_t>(i));
      RunStatements();
      if (LoopShouldStop() || i == last) break;
    }
  }
  EndLoop();
}

void TfsVbForStmt::Execute() {
  const Variant first = BeginValue->GetValue();
  const Variant last = EndValue->GetValue();
  const Variant step = Step != nullptr ? Step->GetValue() : Variant(int32_t{1});
  RunLine();
  const bool down = step < Variant(int32_t{0});
  Variant counter = first;
  TfsRunBudget& budget = Program->Budget();
  while (down ? counter >= last : counter <= last) {
    budget.Step(*Program);
    Variable->Value = counter;
    RunStatements();
    if (LoopShouldStop()) break;
    counter = counter + step;
  }
  EndLoop();
}

TfsCppForStmt::TfsCppForStmt(TfsScript* program, const TfsSourcePos& sourcePos, TfsUnitRef unit)
    : TfsStatement(program, sourcePos, unit),
      FirstStmt(std::make_unique<TfsStatement>(program, sourcePos, unit)),
      SecondStmt(std::make_unique<TfsStatement>(program, sourcePos, std::move(unit))) {}

template <int Code, bool Down>
void TfsCppForStmt::CountTo(TfsIncrementStmt& step, TfsCustomVariable& counter,
                            const Variant& bound) {
  constexpr auto code = static_cast<TfsOperatorCode>(Code);
  constexpr int32_t limit = Down ? INT32_MIN : INT32_MAX;  // the last Integer the step keeps
  Variant& value = counter.Value;
  TfsRunBudget& budget = Program->Budget();
  for (;;) {
    const bool more = value.VType() == varInteger && bound.VType() == varInteger
                          ? Compare(code, value.IntRef(), bound.IntRef())
                          : Compare(code, value, bound);
    if (!more) break;
    budget.Step(*Program);
    RunStatements();
    if (LoopShouldStop()) break;
    step.RunLine();
    if (value.VType() == varInteger && value.IntRef() != limit) {
      value.ReplaceInteger(Down ? value.IntRef() - 1 : value.IntRef() + 1);
      continue;
    }
    try {
      step.StepOther(counter);
    } catch (Exception& error) {
      step.NoteRaisedHere(error);
      throw;
    }
  }
}

bool TfsCppForStmt::RunCounted(const TfsConditionTest& test) {
  const TfsOperatorNode* comparison = test.PlainComparison();
  if (comparison == nullptr || SecondStmt->Count() != 1) return false;
  auto* step = dynamic_cast<TfsIncrementStmt*>(SecondStmt->Statement(0));
  TfsCustomVariable* counter = step != nullptr ? step->PlainTarget() : nullptr;
  if (counter == nullptr || counter->ReadOnly || comparison->LeftSlot != &counter->Value)
    return false;
  const Variant& bound = *comparison->RightSlot;
  switch (comparison->OpCode) {
    case opLessEq:
      CountTo<opLessEq>(*step, *counter, bound);
      break;
    case opLess:
      CountTo<opLess>(*step, *counter, bound);
      break;
    case opGreatEq:
      CountTo<opGreatEq>(*step, *counter, bound);
      break;
    case opGreat:
      CountTo<opGreat>(*step, *counter, bound);
      break;
    default:
      return false;
  }
  EndLoop();
  return true;
}

void TfsCppForStmt::Execute() {
  RunLine();
  FirstStmt->RunStatements();
  TfsConditionTest test;
  if (Expression != nullptr) {
    test.Bind(Expression.get());
    if (RunCounted(test)) return;
  }
  TfsRunBudget& budget = Program->Budget();
  while (Expression == nullptr || test.Test()) {
    budget.Step(*Program);
    RunStatements();
    if (LoopShouldStop()) break;
    SecondStmt->RunStatements();
  }
  EndLoop();
}

// --- Try -----------------------------------------------------------------------------------

TfsTryStmt::TfsTryStmt(TfsScript* program, const TfsSourcePos& sourcePos, TfsUnitRef unit)
    : TfsStatement(program, sourcePos, unit),
      ExceptStmt(std::make_unique<TfsStatement>(program, sourcePos, std::move(unit))) {}

namespace {

// Run flags of a session, saved around a finally part.
struct SavedFlags {
  explicit SavedFlags(const TfsScript& s)
      : Break(s.BreakFlag), Continue(s.ContinueFlag), Exit(s.ExitFlag) {}
  void RestoreTo(TfsScript& s) const noexcept {
    s.BreakFlag = Break;
    s.ContinueFlag = Continue;
    s.ExitFlag = Exit;
  }
  bool Break, Continue, Exit;
};

}  // namespace

void TfsTryStmt::Execute() {
  RunLine();
  if (IsExcept) {
    bool caught = false;
    std::string className;
    std::string message;
    try {
      ExecuteList();
    } catch (const EScriptStopped&) {
      throw;  // a stop ends the run, whatever the script handles
    } catch (const Exception& error) {
      caught = true;
      className = error.ClassName();
      message = error.Message();
    } catch (const std::bad_alloc&) {
      caught = true;
      className = "EOutOfMemory";
      message = kMsgOutOfMemory;
    } catch (const std::exception& error) {
      caught = true;
      className = "Exception";
      message = error.what();
    }
    if (!caught) return;
    Program->SetVariable("ExceptionClassName", Variant(className));
    Program->SetVariable("ExceptionMessage", Variant(message));
    ExceptStmt->Execute();
    return;
  }
  std::exception_ptr error;
  try {
    ExecuteList();
  } catch (...) {
    error = std::current_exception();
  }
  const SavedFlags flags(*Program);
  Program->BreakFlag = false;
  Program->ContinueFlag = false;
  Program->ExitFlag = false;
  ExceptStmt->Execute();
  flags.RestoreTo(*Program);
  if (error) std::rethrow_exception(error);
}

// --- Jumps ---------------------------------------------------------------------------------

void TfsBreakStmt::Execute() { Program->BreakFlag = true; }

void TfsContinueStmt::Execute() { Program->ContinueFlag = true; }

void TfsExitStmt::Execute() {
  RunLine();
  Program->ExitFlag = true;
}

// --- With ----------------------------------------------------------------------------------

void TfsWithStmt::Execute() {
  ExecuteList();
  Variable->SetValue(Designator->GetValue());
}

}  // namespace qor
