// The builder's declarations: routines, parameters, used units, variables and constants.

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/backend/il_builder.h"
#include "engine/backend/il_builder_support.h"
#include "engine/backend/ole_helper.h"
#include "engine/frontend/compile_messages.h"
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

// Every routine of the block, wherever it stands among the block's statements; the contents
// of routines and units belong to their own blocks.
void TfsILBuilder::DeclareRoutines(TfsXMLItem* element, TfsScript* scope) {
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Is(child, IlKind::Procedure))
      DeclareProcedure(child, scope);
    else if (Is(child, IlKind::Function))
      DeclareFunction(child, scope);
    else if (!Is(child, IlKind::Uses))
      DeclareRoutines(child, scope);
  }
}

TfsProcVariable* TfsILBuilder::CreateRoutine(TfsXMLItem* element, TfsScript* scope,
                                             const std::string& name, bool isFunction,
                                             const std::string& typeName, TfsTypeCode typeCode) {
  auto routine = std::make_unique<TfsProcVariable>(name, isFunction, scope, typeName, typeCode);
  element->GetPos(routine->SourcePos);
  routine->Unit = unit_;
  TfsProcVariable* raw = scope->AddItem(name, std::move(routine));
  for (int i = 0; i < element->ChildCount(); ++i)
    if (Is(element->Child(i), IlKind::Parameters)) BuildParameterList(element->Child(i), raw);
  return raw;
}

void TfsILBuilder::DeclareProcedure(TfsXMLItem* element, TfsScript* scope) {
  if (element->ChildCount() == 0) return;
  TfsXMLItem* first = element->Child(0);
  const std::string name = TextOf(first);
  NoteErrorPosition(first);
  CheckNotRedeclared(scope, name);
  CreateRoutine(element, scope, name, false, "", tcInteger);
}

void TfsILBuilder::DeclareFunction(TfsXMLItem* element, TfsScript* scope) {
  std::string typeName;
  TfsTypeCode typeCode = tcVariant;
  std::string name;
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (Is(child, IlKind::Type)) {
      typeName = TextOf(child);
      typeCode = ResolveTypeName(typeName);
    } else if (Is(child, IlKind::Name)) {
      name = TextOf(child);
      CheckNotRedeclared(scope, name);
    }
  }
  const bool isFunction = !SameText(typeName, "void");
  CreateRoutine(element, scope, name, isFunction, typeName, typeCode);
}

void TfsILBuilder::BuildParameterList(TfsXMLItem* element, TfsProcVariable* routine) {
  if (!Is(element, IlKind::Parameters)) return;
  bool byReference = false;
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Is(child, IlKind::VarParams)) {
      byReference = true;
    } else if (Is(child, IlKind::Var)) {
      BuildParameterGroup(child, routine, byReference);
      byReference = false;
    }
  }
}

void TfsILBuilder::BuildParameterGroup(TfsXMLItem* group, TfsProcVariable* routine,
                                       bool groupByReference) {
  TfsScript* local = routine->LocalSession.get();
  bool mark = false;
  DeclarationScan scan;
  ScanDeclaration(group, scan);
  const ScopedValue<const DeclarationScan*> scanned(declarationScan_, &scan);
  for (int i = 0; i < group->ChildCount(); ++i) {
    TfsXMLItem* child = group->Child(i);
    NoteErrorPosition(child);
    if (Is(child, IlKind::VarParam)) {
      mark = true;
    } else if (Is(child, IlKind::Ident)) {
      const std::string name = TextOf(child);
      CheckNotRedeclared(local, name);
      std::unique_ptr<TfsCustomVariable> item =
          MakeDeclaredItem(group, local, groupByReference || mark, true, nullptr, name);
      auto* param = static_cast<TfsParamItem*>(item.get());
      param->DefaultValue = param->Value;
      item.release();
      routine->AddParam(std::unique_ptr<TfsParamItem>(param));
      local->AddItemReference(name, param);
      mark = false;
    }
  }
}

namespace {

// The returns that nothing follows in a routine body, at the end of the list or of the
// branches of an if that ends it, become TfsReturnStmt: no exit flag to set and test.
void EndReturnsWithoutExit(TfsStatement& body) {
  // The lists to look at: on the stack while few.
  TfsStatement* few[8];
  size_t fewCount = 0;
  std::vector<TfsStatement*> more;
  auto push = [&](TfsStatement* list) {
    if (more.empty() && fewCount < std::size(few))
      few[fewCount++] = list;
    else
      more.push_back(list);
  };
  push(&body);
  while (fewCount > 0 || !more.empty()) {
    TfsStatement* next;
    if (!more.empty()) {
      next = more.back();
      more.pop_back();
    } else {
      next = few[--fewCount];
    }
    TfsStatement& list = *next;
    const int count = list.Count();
    if (count == 0) continue;
    TfsStatement* last = list.Statement(count - 1);
    if (auto* branch = dynamic_cast<TfsIfStmt*>(last)) {
      push(branch);
      push(branch->ElseStmt.get());
      continue;
    }
    auto* exitStmt = dynamic_cast<TfsExitStmt*>(last);
    if (exitStmt == nullptr || !exitStmt->AfterResult) continue;
    auto statement =
        std::make_unique<TfsReturnStmt>(exitStmt->Program, exitStmt->SourcePos, exitStmt->Unit);
    statement->Add(list.Remove(list.Statement(count - 2)));
    list.Remove(exitStmt);  // freed here
    list.AddStatement(std::move(statement));
  }
}

}  // namespace

void TfsILBuilder::BuildRoutineBody(TfsXMLItem* element, TfsScript* scope) {
  std::string name;
  if (Is(element, IlKind::Procedure)) {
    if (element->ChildCount() > 0) name = TextOf(element->Child(0));
  } else if (const TfsXMLItem* nameChild = element->FindChild("name")) {
    name = TextOf(nameChild);
  }
  TfsCustomVariable* item = LookupOrDeclare(scope, name);
  auto* routine = dynamic_cast<TfsProcVariable*>(item);
  if (!routine) Fail(NameMessage(SIdRedeclared, name));
  routine->Incomplete = true;
  BuildBlock(element, routine->LocalSession.get());
  EndReturnsWithoutExit(*routine->LocalSession->ProgramStatement);
  routine->Incomplete = false;
}

void TfsILBuilder::BuildUses(TfsXMLItem* element, TfsScript* scope) {
  TfsUnitRef savedUnit = unit_;
  unit_ = TfsUnitRef(element->Attribute("unit"));
  std::string text;
  if (script_->OnGetILUnit) script_->OnGetILUnit(script_, unit_.Name(), text);
  if (!text.empty()) {
    TfsXMLDocument document;
    document.LoadFromText(text);
    const int depth = ElementDepth(document.Root(), kMaxHostILDepth - hostILDepth_);
    if (hostILDepth_ + depth > kMaxHostILDepth) Fail(std::string(SExpressionTooComplex));
    hostILDepth_ += depth;
    ++ilUnitDepth_;
    const size_t knownTypes = typesOf_.size();
    const ScopedValue<const TfsXMLItem*> outside(blockProgram_, nullptr);
    BuildBlock(document.Root(), scope);
    typesOf_.resize(knownTypes);  // the document's elements go with it
    --ilUnitDepth_;
    hostILDepth_ -= depth;
  } else {
    // No IL from the host: the unit's IL as the parser placed it here.
    for (int i = 0; i < element->ChildCount(); ++i) BuildBlock(element->Child(i), scope);
  }
  unit_ = std::move(savedUnit);
}

void TfsILBuilder::BuildVarSection(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  DeclarationScan scan;
  ScanDeclaration(element, scan);
  const ScopedValue<const DeclarationScan*> scanned(declarationScan_, &scan);
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (!Is(child, IlKind::Ident)) continue;
    const std::string name = TextOf(child);
    CheckNotRedeclared(scope, name);
    std::unique_ptr<TfsCustomVariable> item =
        MakeDeclaredItem(element, scope, false, false, list, name);
    scope->AddItem(name, std::move(item));
  }
}

namespace {
// Declarations of more children than this are indexed by text.
constexpr int kIndexedDeclaration = 16;
}  // namespace

void TfsILBuilder::ScanDeclaration(const TfsXMLItem* element, DeclarationScan& scan) {
  scan.Element = element;
  const int count = element->ChildCount();
  scan.Indexed = count > kIndexedDeclaration;
  if (scan.Indexed) {
    scan.Idents.reserve(static_cast<size_t>(count));
    scan.FirstByText.reserve(static_cast<size_t>(count));
  }
  for (int i = 0; i < count; ++i) {
    const TfsXMLItem* child = element->Child(i);
    if (scan.TypeIndex < 0 && Is(child, IlKind::Type)) scan.TypeIndex = i;
    if (Is(child, IlKind::Array) || Is(child, IlKind::Init)) scan.Shapes.push_back(i);
    if (!scan.Indexed) continue;
    if (Is(child, IlKind::Ident)) scan.Idents.push_back(i);
    scan.FirstByText.emplace_back(Lower(TextOf(child)), i);
  }
  // By text, and in document order among equal texts: the first of a text is found first.
  if (scan.Indexed)
    std::stable_sort(scan.FirstByText.begin(), scan.FirstByText.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The first child whose text is the name (no case), and the next ident child after it (or the
// child count); false when no child has that text.
bool TfsILBuilder::FindDeclaredName(const DeclarationScan& scan, const std::string& name,
                                    int& start, int& nextIdent) {
  const TfsXMLItem* element = scan.Element;
  const int count = element->ChildCount();
  nextIdent = count;
  if (!scan.Indexed) {
    start = -1;
    for (int i = 0; i < count; ++i) {
      const TfsXMLItem* child = element->Child(i);
      if (start < 0) {
        if (SameText(TextOf(child), name)) start = i;
      } else if (Is(child, IlKind::Ident)) {
        nextIdent = i;
        break;
      }
    }
    return start >= 0;
  }
  const std::string lowerName = Lower(name);
  const auto found = std::lower_bound(
      scan.FirstByText.begin(), scan.FirstByText.end(), lowerName,
      [](const std::pair<std::string, int>& entry, const std::string& text) { return entry.first < text; });
  if (found == scan.FirstByText.end() || found->first != lowerName) return false;
  start = found->second;
  const auto next = std::upper_bound(scan.Idents.begin(), scan.Idents.end(), start);
  if (next != scan.Idents.end()) nextIdent = *next;
  return true;
}

std::unique_ptr<TfsCustomVariable> TfsILBuilder::MakeDeclaredItem(
    TfsXMLItem* element, TfsScript* scope, bool byReference, bool asParameter, TfsStatement* list,
    const std::string& name) {
  DeclarationScan ownScan;
  const DeclarationScan* scan = declarationScan_;
  if (scan == nullptr || scan->Element != element) {
    ScanDeclaration(element, ownScan);
    scan = &ownScan;
  }
  const TfsSourcePos sourcePos = PosToKeep();
  std::string typeName = "Variant";
  bool typeAfterNames = false;
  if (scan->TypeIndex >= 0) {
    TfsXMLItem* child = element->Child(scan->TypeIndex);
    typeName = TextOf(child);
    typeAfterNames = scan->TypeIndex > 0;
    NoteErrorPosition(child);
  }
  TfsTypeCode typeCode = ResolveTypeName(typeName);
  Variant initialValue = DefaultValueOf(typeCode);

  // The array and init children that belong to this identifier: those after its first
  // mention, up to the next identifier unless the type follows the names.
  TfsCustomVariable* arrayHelper = nullptr;
  TfsXMLItem* initElement = nullptr;
  int start = 0;
  int nextIdent = 0;
  if (FindDeclaredName(*scan, name, start, nextIdent)) {
    const int stop = typeAfterNames ? element->ChildCount() : nextIdent;
    for (int i : scan->Shapes) {
      if (i <= start) continue;
      if (i >= stop) break;
      TfsXMLItem* child = element->Child(i);
      if (Is(child, IlKind::Array)) {
        arrayHelper = BuildArrayShape(child, scope, typeName, typeCode, initialValue);
      } else if (Is(child, IlKind::Init)) {
        if (!list) initialValue = EvaluateInitialValue(child, scope, typeName, typeCode);
        initElement = child;
      }
    }
  }
  const TfsTypeCode itemCode = arrayHelper ? tcArray : typeCode;

  std::unique_ptr<TfsCustomVariable> item;
  if (asParameter)
    item = std::make_unique<TfsParamItem>(name, byReference, initElement != nullptr, typeName,
                                          itemCode);
  else if (itemCode == tcChar || itemCode == tcString)
    item = std::make_unique<TfsStringVariable>(name, typeName, itemCode);
  else
    item = std::make_unique<TfsVariable>(name, typeName, itemCode);
  item->SetValue(initialValue);
  item->RefItem = arrayHelper;
  item->SourcePos = sourcePos;
  item->Unit = unit_;

  if (initElement && list && initElement->ChildCount() > 0) {
    std::unique_ptr<TfsExpression> source = BuildExpression(initElement->Child(0), scope);
    CheckAssignable(item.get(), source.get());
    auto target = std::make_unique<TfsVariableDesignator>(scope);
    target->RefItem = item.get();
    target->TypeCode = item->TypeCode;
    target->TypeName = item->TypeName;
    auto* statement = NewStatement<TfsAssignmentStmt>(element, scope, list);
    statement->Designator = std::move(target);
    statement->Expression = std::move(source);
    statement->Prepare();
  }
  return item;
}

TfsCustomVariable* TfsILBuilder::BuildArrayShape(TfsXMLItem* arrayElement, TfsScript* scope,
                                                 const std::string& typeName, TfsTypeCode typeCode,
                                                 Variant& initialValue) {
  std::vector<int32_t> bounds;
  auto bound = [&](TfsXMLItem* child) {
    std::unique_ptr<TfsExpression> expression = BuildExpression(child, scope);
    return expression->GetValue().AsInteger();
  };
  for (int i = 0; i < arrayElement->ChildCount(); ++i) {
    TfsXMLItem* dim = arrayElement->Child(i);
    if (!Is(dim, IlKind::Dim) || dim->ChildCount() == 0) continue;
    if (dim->ChildCount() >= 2) {
      bounds.push_back(bound(dim->Child(0)));
      bounds.push_back(bound(dim->Child(1)));
    } else {
      bounds.push_back(0);
      bounds.push_back(bound(dim->Child(0)) - 1);
    }
  }
  if (bounds.empty()) bounds = {0, 0};
  initialValue = Variant::ArrayCreate(bounds);

  auto helper = std::make_unique<TfsArrayHelper>("", typeName, typeCode);
  for (size_t k = 0; k < bounds.size() / 2; ++k)
    helper->AddParam(std::make_unique<TfsParamItem>("", false, false, "Integer", tcInteger));
  return scope->AddItem("", std::move(helper));
}

Variant TfsILBuilder::EvaluateInitialValue(TfsXMLItem* initElement, TfsScript* scope,
                                           const std::string& typeName, TfsTypeCode typeCode) {
  if (initElement->ChildCount() == 0) return DefaultValueOf(typeCode);
  TfsVariable temporary("", typeName, typeCode);
  std::unique_ptr<TfsExpression> expression = BuildExpression(initElement->Child(0), scope);
  Variant value = expression->GetValue();
  CheckAssignable(&temporary, expression.get());
  return value;
}

void TfsILBuilder::BuildConstant(TfsXMLItem* element, TfsScript* scope) {
  if (element->ChildCount() < 2) return;
  TfsXMLItem* first = element->Child(0);
  const std::string name = TextOf(first);
  NoteErrorPosition(first);
  CheckNotRedeclared(scope, name);
  std::unique_ptr<TfsExpression> expression = BuildExpression(element->Child(1), scope);
  auto item = std::make_unique<TfsVariable>(name, expression->TypeName, expression->TypeCode);
  item->SetValue(expression->GetValue());
  item->ReadOnly = true;
  scope->AddItem(name, std::move(item));
}

}  // namespace qor
