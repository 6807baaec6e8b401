// The builder's statements: one builder per statement kind.

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/backend/il_builder.h"
#include "engine/backend/il_builder_support.h"
#include "engine/backend/ole_helper.h"
#include "engine/frontend/compile_messages.h"
#include "engine/frontend/source_pos.h"
#include "engine/frontend/tokenizer.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {

using namespace il;

// --- Statements ----------------------------------------------------------------------------

template <class T>
T* TfsILBuilder::NewStatement(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  TfsSourcePos pos;
  element->GetPos(pos);
  return list->AddStatement(std::make_unique<T>(scope, pos, unit_));
}

void TfsILBuilder::BuildStatementList(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  for (int i = 0; i < element->ChildCount(); ++i) {
    BuildStatement(element->Child(i), scope, list);
    DoneWith(element->Child(i));
  }
}

void TfsILBuilder::BuildStatement(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  NoteErrorPosition(element);
  switch (element->Kind()) {
    case IlKind::AssignStmt:
      BuildAssignment(element, scope, list);
      break;
    case IlKind::CallStmt:
      BuildCall(element, scope, list);
      break;
    case IlKind::IfStmt:
      BuildIf(element, scope, list);
      break;
    case IlKind::CaseStmt:
      BuildCase(element, scope, list);
      break;
    case IlKind::ForStmt:
      BuildFor(element, scope, list);
      break;
    case IlKind::VbForStmt:
      BuildVbFor(element, scope, list);
      break;
    case IlKind::CppForStmt:
      BuildCppFor(element, scope, list);
      break;
    case IlKind::WhileStmt:
      BuildWhile(element, scope, list);
      break;
    case IlKind::RepeatStmt:
      BuildRepeat(element, scope, list);
      break;
    case IlKind::TryStmt:
      BuildTry(element, scope, list);
      break;
    case IlKind::Break:
      NewStatement<TfsBreakStmt>(element, scope, list);
      break;
    case IlKind::Continue:
      NewStatement<TfsContinueStmt>(element, scope, list);
      break;
    case IlKind::Exit:
      NewStatement<TfsExitStmt>(element, scope, list);
      break;
    case IlKind::Return:
      BuildReturn(element, scope, list);
      break;
    case IlKind::With:
      BuildWith(element, scope, list);
      break;
    case IlKind::Delete:
      BuildDelete(element, scope, list);
      break;
    case IlKind::CompoundStmt:
      BuildStatementList(element, scope, list);
      break;
    case IlKind::Uses:
      BuildUses(element, scope);
      break;
    case IlKind::Var:
      BuildVarSection(element, scope, list);
      break;
    case IlKind::Const:
      BuildConstant(element, scope);
      break;
    case IlKind::Procedure:
    case IlKind::Function:
      BuildRoutineBody(element, scope);
      break;
    default:
      break;  // not a statement: declarations handled before, or nothing to build
  }
}

void TfsILBuilder::BuildAssignment(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  // BasicScript's Set wraps the assignment in another one.
  if (Is(element->Child(0), IlKind::AssignStmt)) {
    BuildAssignment(element->Child(0), scope, list);
    return;
  }
  char modificator = ' ';
  // A lone variable is the target without a designator.
  TfsCustomVariable* variable = nullptr;
  std::unique_ptr<TfsDesignator> target = BuildPath(element->Child(0), scope, dpPlain, variable);
  int sourceIndex = 1;
  if (element->ChildCount() > 1 && Is(element->Child(1), IlKind::Modificator)) {
    const std::string text = TextOf(element->Child(1));
    if (!text.empty()) modificator = text[0];
    sourceIndex = 2;
  }
  if (sourceIndex >= element->ChildCount()) Fail(std::string(SIncompatibleTypes));
  TfsExpression source(script_);
  BuildExpressionInto(source, element->Child(sourceIndex), scope, false);
  if (target ? target->ReadOnly : variable->ReadOnly) Fail(std::string(SLeftCantAssigned));
  const TfsTypeDescriptor sourceType{source.TypeCode, source.TypeName};
  if (target)
    CheckAssignable(target.get(), sourceType);
  else
    CheckAssignable(TfsTypeDescriptor{PathTypeCode(*variable), variable->TypeName}, sourceType);
  if (modificator == ' ')
    modificator =
        target ? FoldCompoundAssignment(source, *target) : FoldCompoundAssignment(source, variable);

  TfsAssignmentStmt* statement;
  switch (modificator) {
    case '*':
      statement = NewStatement<TfsAssignMulStmt>(element, scope, list);
      break;
    case '+':
      statement = NewStatement<TfsAssignPlusStmt>(element, scope, list);
      break;
    case '-':
      statement = NewStatement<TfsAssignMinusStmt>(element, scope, list);
      break;
    case '/':
      statement = NewStatement<TfsAssignDivStmt>(element, scope, list);
      break;
    default:
      statement = NewStatement<TfsAssignmentStmt>(element, scope, list);
      break;
  }
  statement->Designator = std::move(target);
  if (!statement->Designator) statement->VarCache = variable;
  statement->Expression = source.TakeRoot();
  statement->Prepare();
}

void TfsILBuilder::BuildCall(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  std::string modificator;
  if (element->ChildCount() > 1) modificator = TextOf(element->Child(1));
  if (modificator == "+" || modificator == "-") {
    auto* statement = NewStatement<TfsIncrementStmt>(element, scope, list);
    statement->Down = modificator == "-";
    statement->Designator = BuildDesignator(element->Child(0), scope, dpPlain);
    if (statement->Designator->ReadOnly) Fail(std::string(SLeftCantAssigned));
    return;
  }
  auto* statement = NewStatement<TfsCallStmt>(element, scope, list);
  std::unique_ptr<TfsDesignator> designator = BuildDesignator(element->Child(0), scope, dpPlain);
  if (element->ChildCount() > 1) {
    statement->Modificator = std::move(modificator);
    if (designator->ReadOnly) Fail(std::string(SLeftCantAssigned));
  }
  statement->Designator = std::move(designator);
}

void TfsILBuilder::BuildIf(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  auto* statement = NewStatement<TfsIfStmt>(element, scope, list);
  statement->Condition = BuildTree(element->Child(0), scope);
  for (int i = 1; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Is(child, IlKind::ThenStmt))
      BuildStatementList(child, scope, statement);
    else if (Is(child, IlKind::ElseStmt))
      BuildStatementList(child, scope, statement->ElseStmt.get());
  }
}

void TfsILBuilder::BuildCase(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  auto* statement = NewStatement<TfsCaseStmt>(element, scope, list);
  statement->Condition = BuildTree(element->Child(0), scope);
  for (int i = 1; i < element->ChildCount(); ++i)
    BuildCaseSelector(element->Child(i), scope, statement);
  TfsXMLItem* last = element->Child(element->ChildCount() - 1);
  if (element->ChildCount() > 1 && !Is(last, IlKind::CaseSelector))
    BuildStatement(last, scope, statement->ElseStmt.get());
}

// A selector with an empty branch has only its labels and takes no part in the selection.
void TfsILBuilder::BuildCaseSelector(TfsXMLItem* element, TfsScript* scope,
                                     TfsStatement* caseStmt) {
  if (!Is(element, IlKind::CaseSelector) || element->ChildCount() != 2) return;
  NoteErrorPosition(element);
  auto* selector = NewStatement<TfsCaseSelector>(element, scope, caseStmt);
  selector->SetExpression = BuildSetExpression(element->Child(0), scope);
  BuildStatement(element->Child(1), scope, selector);
}

TfsCustomVariable* TfsILBuilder::LoopVariable(TfsXMLItem* identElement, TfsScript* scope) {
  NoteErrorPosition(identElement);
  TfsCustomVariable* variable = LookupOrDeclare(scope, TextOf(identElement));
  const bool numeric = variable->TypeCode == tcInteger || variable->TypeCode == tcFloat ||
                       variable->TypeCode == tcVariant;
  if (!dynamic_cast<TfsVariable*>(variable) || !numeric || variable->ReadOnly)
    Fail(std::string(SForError));
  return variable;
}

void TfsILBuilder::BuildFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() < 3) return;
  const bool down = Is(element->Child(2), IlKind::Downto);
  if (down && element->ChildCount() < 4) return;
  auto* statement = NewStatement<TfsForStmt>(element, scope, list);
  statement->Variable = LoopVariable(element->Child(0), scope);
  TfsTypeDescriptor type;
  statement->BeginValue = BuildTree(element->Child(1), scope, &type);
  CheckAssignable(statement->Variable, type);
  int endIndex = 2;
  if (down) {
    statement->Down = true;
    endIndex = 3;
  }
  statement->EndValue = BuildTree(element->Child(endIndex), scope, &type);
  CheckAssignable(statement->Variable, type);
  if (endIndex + 1 < element->ChildCount())
    BuildStatement(element->Child(endIndex + 1), scope, statement);
}

void TfsILBuilder::BuildVbFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() < 3) return;
  auto* statement = NewStatement<TfsVbForStmt>(element, scope, list);
  statement->Variable = LoopVariable(element->Child(0), scope);
  TfsTypeDescriptor type;
  statement->BeginValue = BuildTree(element->Child(1), scope, &type);
  CheckAssignable(statement->Variable, type);
  statement->EndValue = BuildTree(element->Child(2), scope, &type);
  CheckAssignable(statement->Variable, type);
  int bodyIndex = 3;
  if (element->ChildCount() >= 4 && Is(element->Child(3), IlKind::Expr)) {
    statement->Step = BuildTree(element->Child(3), scope, &type);
    CheckAssignable(statement->Variable, type);
    bodyIndex = 4;
  }
  if (bodyIndex < element->ChildCount())
    BuildStatement(element->Child(bodyIndex), scope, statement);
}

// The condition is the first expr child; what stands before it initialises, and of what
// follows it the last is the body when there are two or more, the rest the step.
void TfsILBuilder::BuildCppFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  const int conditionIndex = element->IndexOfChild("expr");
  if (conditionIndex < 0) return;
  auto* statement = NewStatement<TfsCppForStmt>(element, scope, list);
  for (int i = 0; i < conditionIndex; ++i)
    BuildStatement(element->Child(i), scope, statement->FirstStmt.get());
  statement->Expression = BuildTree(element->Child(conditionIndex), scope);
  const int after = element->ChildCount() - conditionIndex - 1;
  const int bodyIndex = after >= 2 ? element->ChildCount() - 1 : -1;
  const int stepEnd = bodyIndex >= 0 ? bodyIndex : element->ChildCount();
  for (int i = conditionIndex + 1; i < stepEnd; ++i)
    BuildStatement(element->Child(i), scope, statement->SecondStmt.get());
  if (bodyIndex >= 0) BuildStatement(element->Child(bodyIndex), scope, statement);
}

void TfsILBuilder::BuildWhile(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  auto* statement = NewStatement<TfsWhileStmt>(element, scope, list);
  statement->Condition = BuildTree(element->Child(0), scope);
  if (element->ChildCount() > 1) BuildStatement(element->Child(1), scope, statement);
}

void TfsILBuilder::BuildRepeat(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  int conditionIndex = element->ChildCount() - 1;
  const bool inverse = conditionIndex >= 0 && Is(element->Child(conditionIndex), IlKind::Inverse);
  if (inverse) --conditionIndex;
  if (conditionIndex < 0) return;
  auto* statement = NewStatement<TfsRepeatStmt>(element, scope, list);
  statement->InverseCondition = inverse;
  for (int i = 0; i < conditionIndex; ++i) BuildStatement(element->Child(i), scope, statement);
  statement->Condition = BuildTree(element->Child(conditionIndex), scope);
}

void TfsILBuilder::BuildTry(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  auto* statement = NewStatement<TfsTryStmt>(element, scope, list);
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Is(child, IlKind::ExceptStmt)) {
      statement->IsExcept = true;
      BuildStatementList(child, scope, statement->ExceptStmt.get());
    } else if (Is(child, IlKind::FinallyStmt)) {
      BuildStatementList(child, scope, statement->ExceptStmt.get());
    } else {
      BuildStatement(child, scope, statement);
    }
  }
}

void TfsILBuilder::BuildReturn(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 1) {
    // The value goes to Result: the path to it is made in front, at the value's position.
    TfsSourcePos pos;
    element->Child(0)->GetPos(pos);
    TfsXMLItem* designator = element->InsertNewChild(0);
    designator->SetName("dsgn");
    if (!pos.Empty()) designator->SetPos(pos);
    TfsXMLItem* node = designator->NewChild();
    node->SetName("node");
    node->SetText("Result");
    if (!pos.Empty()) node->SetPos(pos);
    const int before = list->Count();
    BuildAssignment(element, scope, list);
    NewStatement<TfsExitStmt>(element, scope, list)->AfterResult = list->Count() == before + 2;
    return;
  }
  NewStatement<TfsExitStmt>(element, scope, list);
}

void TfsILBuilder::BuildWith(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  size_t added = 0;
  TfsXMLItem* body = nullptr;
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (!Is(child, IlKind::Dsgn)) {
      body = child;
      continue;
    }
    std::unique_ptr<TfsDesignator> designator = BuildDesignator(child, scope, dpPlain);
    if (designator->TypeCode != tcClass && designator->TypeCode != tcVariant)
      Fail(std::string(SClassRequired));
    // The smallest number that names nothing here: identifiers never start with a digit.
    std::string hidden;
    for (int n = 0;; ++n) {
      hidden = std::to_string(n);
      bool taken = scope->FindLocal(hidden) != nullptr;
      for (const WithEntry& entry : withList_) taken = taken || entry.Name == hidden;
      if (!taken) break;
    }
    auto* variable = scope->AddItem(
        hidden, std::make_unique<TfsVariable>(hidden, designator->TypeName, designator->TypeCode));
    auto* statement = NewStatement<TfsWithStmt>(element, scope, list);
    statement->Variable = variable;
    statement->Designator = std::move(designator);
    withList_.push_back({hidden, statement});
    ++added;
  }
  if (body) BuildStatement(body, scope, list);
  withList_.resize(withList_.size() - added);
}

void TfsILBuilder::BuildDelete(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  auto* statement = NewStatement<TfsCallStmt>(element, scope, list);
  statement->Designator = BuildDesignator(element->Child(0), scope, dpRelease);
}

}  // namespace qor
