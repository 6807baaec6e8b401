#include "engine/backend/il_builder.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "engine/backend/expression.h"
#include "engine/backend/ole_helper.h"
#include "engine/frontend/tokenizer.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {

namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// name: an IL element name in lower case. The element's kind was found from its name
// without case when the element was made.
bool Named(const TfsXMLItem* element, std::string_view name) {
  return IlKindName(element->Kind()) == name;
}

std::string TextOf(const TfsXMLItem* element) { return element->Text(); }

[[noreturn]] void Fail(std::string message) { throw Exception(std::move(message)); }

// Sets a variable for a scope and gives it back its value when the scope ends.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), saved_(variable) { variable = value; }
  ~ScopedValue() { variable_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

// The element nesting of a tree (the root counts 1), walked without recursion; limit + 1
// once it is deeper than limit.
int ElementDepth(const TfsXMLItem* root, int limit) {
  std::vector<std::pair<const TfsXMLItem*, int>> pending{{root, 1}};
  int deepest = 0;
  while (!pending.empty()) {
    const auto [item, depth] = pending.back();
    pending.pop_back();
    if (depth > limit) return limit + 1;
    deepest = std::max(deepest, depth);
    for (int i = 0; i < item->ChildCount(); ++i) pending.emplace_back(item->Child(i), depth + 1);
  }
  return deepest;
}

// Default initial value of a declared type code.
Variant DefaultValueOf(TfsTypeCode code) {
  switch (code) {
    case tcBoolean:
      return Variant(false);
    case tcChar:
    case tcString:
      return Variant(std::string());
    case tcInteger:
    case tcFloat:
    case tcClass:
      return Variant(int32_t{0});
    default:
      return Variant::Null();
  }
}

// A variable or a parameter: the items whose value may be read while building.
bool IsPlainValueItem(const TfsCustomVariable* item) {
  return (dynamic_cast<const TfsVariable*>(item) || dynamic_cast<const TfsParamItem*>(item)) &&
         !dynamic_cast<const TfsCustomHelper*>(item);
}

std::unique_ptr<TfsXMLItem> NewElement(std::string name, std::string attrText) {
  auto item = std::make_unique<TfsXMLItem>();
  item->SetName(name);
  item->SetAttrText(attrText);
  return item;
}

std::unique_ptr<TfsXMLItem> CopyOf(const TfsXMLItem* element) {
  auto copy = std::make_unique<TfsXMLItem>();
  copy->CopyFrom(element);
  return copy;
}

// "a.b[...]": the names of a path element, for messages. The hidden variable of a with
// statement (a name starting with a digit) is not shown.
std::string PathText(const TfsXMLItem& element) {
  std::string text;
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TfsXMLItem* child = element.Child(i);
    if (!Named(child, "node")) continue;
    std::string name = TextOf(child);
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    if (name == "[") {
      text += "[]";
      continue;
    }
    if (!text.empty()) text += '.';
    text += name;
  }
  return text;
}

}  // namespace

TfsILBuilder::TfsILBuilder(TfsScript* script) : script_(script) {}

TfsILBuilder::~TfsILBuilder() = default;

void TfsILBuilder::SetSourceText(const TfsParser* text) { mainText_ = text; }

void TfsILBuilder::AddUnitText(const std::string& unitName, const TfsParser* text) {
  unitTexts_[Upper(unitName)] = text;
}

// --- Programs and blocks -------------------------------------------------------------------

void TfsILBuilder::BuildProgram(TfsXMLItem* root) {
  withList_.clear();
  script_->ErrorUnit.clear();
  unitName_.clear();
  std::string message;
  bool failed = false;
  try {
    BuildBlock(root, script_);
  } catch (const Exception& e) {
    failed = true;
    message = e.Message().empty() ? e.ClassName() : e.Message();
  } catch (const std::bad_alloc&) {
    failed = true;
    message = "Out of memory";
  } catch (const std::exception& e) {
    failed = true;
    message = e.what();
    if (message.empty()) message = "Exception";
  }
  if (!failed) {
    script_->ErrorPos.clear();
    return;
  }
  script_->ErrorMsg = message;
  script_->ErrorPos = currentPos_;
  script_->ErrorUnit = unitName_;
}

void TfsILBuilder::BuildBlock(TfsXMLItem* element, TfsScript* scope) {
  TfsXMLItem* savedRoot = blockRoot_;
  blockRoot_ = element;
  DeclareRoutines(element, scope);
  for (int i = 0; i < element->ChildCount(); ++i)
    BuildStatement(element->Child(i), scope, scope->ProgramStatement.get());
  blockRoot_ = savedRoot;
}

// Every routine of the block, wherever it stands among the block's statements; the contents
// of routines and units belong to their own blocks.
void TfsILBuilder::DeclareRoutines(TfsXMLItem* element, TfsScript* scope) {
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Named(child, "procedure"))
      DeclareProcedure(child, scope);
    else if (Named(child, "function"))
      DeclareFunction(child, scope);
    else if (!Named(child, "uses"))
      DeclareRoutines(child, scope);
  }
}

TfsProcVariable* TfsILBuilder::CreateRoutine(TfsXMLItem* element, TfsScript* scope,
                                             const std::string& name, bool isFunction,
                                             const std::string& typeName,
                                             TfsTypeCode typeCode) {
  auto routine = std::make_unique<TfsProcVariable>(name, isFunction, scope, typeName, typeCode);
  routine->SourcePos = element->PosText();
  routine->UnitName = unitName_;
  TfsProcVariable* raw = scope->AddItem(name, std::move(routine));
  for (int i = 0; i < element->ChildCount(); ++i)
    if (Named(element->Child(i), "parameters")) BuildParameterList(element->Child(i), raw);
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
    if (Named(child, "type")) {
      typeName = TextOf(child);
      typeCode = ResolveTypeName(typeName);
    } else if (Named(child, "name")) {
      name = TextOf(child);
      CheckNotRedeclared(scope, name);
    }
  }
  const bool isFunction = !SameText(typeName, "void");
  CreateRoutine(element, scope, name, isFunction, typeName, typeCode);
}

void TfsILBuilder::BuildParameterList(TfsXMLItem* element, TfsProcVariable* routine) {
  if (!Named(element, "parameters")) return;
  bool byReference = false;
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Named(child, "varparams")) {
      byReference = true;
    } else if (Named(child, "var")) {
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
    if (Named(child, "varparam")) {
      mark = true;
    } else if (Named(child, "ident")) {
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
  std::vector<TfsStatement*> tails{&body};
  while (!tails.empty()) {
    TfsStatement& list = *tails.back();
    tails.pop_back();
    const int count = list.Count();
    if (count == 0) continue;
    TfsStatement* last = list.Statement(count - 1);
    if (auto* branch = dynamic_cast<TfsIfStmt*>(last)) {
      tails.push_back(branch);
      tails.push_back(branch->ElseStmt.get());
      continue;
    }
    auto* exitStmt = dynamic_cast<TfsExitStmt*>(last);
    if (exitStmt == nullptr || !exitStmt->AfterResult) continue;
    auto statement = std::make_unique<TfsReturnStmt>(exitStmt->Program, exitStmt->SourcePos,
                                                     exitStmt->UnitName);
    statement->Add(list.Remove(list.Statement(count - 2)));
    list.Remove(exitStmt);  // freed here
    list.AddStatement(std::move(statement));
  }
}

}  // namespace

void TfsILBuilder::BuildRoutineBody(TfsXMLItem* element, TfsScript* scope) {
  std::string name;
  if (Named(element, "procedure")) {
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
  const std::string savedUnit = unitName_;
  unitName_ = element->Attribute("unit");
  std::string text;
  if (script_->OnGetILUnit) script_->OnGetILUnit(script_, unitName_, text);
  if (!text.empty()) {
    TfsXMLDocument document;
    document.LoadFromText(text);
    const int depth = ElementDepth(document.Root(), kMaxHostILDepth - hostILDepth_);
    if (hostILDepth_ + depth > kMaxHostILDepth) Fail(kMsgExpressionTooComplex);
    hostILDepth_ += depth;
    ++ilUnitDepth_;
    const size_t knownTypes = typesOf_.size();
    BuildBlock(document.Root(), scope);
    typesOf_.resize(knownTypes);  // the document's elements go with it
    --ilUnitDepth_;
    hostILDepth_ -= depth;
  } else {
    // No IL from the host: the unit's IL as the parser placed it here.
    for (int i = 0; i < element->ChildCount(); ++i) BuildBlock(element->Child(i), scope);
  }
  unitName_ = savedUnit;
}

void TfsILBuilder::BuildVarSection(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  DeclarationScan scan;
  ScanDeclaration(element, scan);
  const ScopedValue<const DeclarationScan*> scanned(declarationScan_, &scan);
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (!Named(child, "ident")) continue;
    const std::string name = TextOf(child);
    CheckNotRedeclared(scope, name);
    std::unique_ptr<TfsCustomVariable> item =
        MakeDeclaredItem(element, scope, false, false, list, name);
    scope->AddItem(name, std::move(item));
  }
}

void TfsILBuilder::ScanDeclaration(const TfsXMLItem* element, DeclarationScan& scan) {
  scan.Element = element;
  const int count = element->ChildCount();
  scan.Idents.reserve(static_cast<size_t>(count));
  scan.FirstByText.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TfsXMLItem* child = element->Child(i);
    if (scan.TypeIndex < 0 && Named(child, "type")) scan.TypeIndex = i;
    if (Named(child, "ident")) scan.Idents.push_back(i);
    if (Named(child, "array") || Named(child, "init")) scan.Shapes.push_back(i);
    scan.FirstByText.emplace_back(Lower(TextOf(child)), i);
  }
  // By text, and in document order among equal texts: the first of a text is found first.
  std::stable_sort(scan.FirstByText.begin(), scan.FirstByText.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::unique_ptr<TfsCustomVariable> TfsILBuilder::MakeDeclaredItem(
    TfsXMLItem* element, TfsScript* scope, bool byReference, bool asParameter,
    TfsStatement* list, const std::string& name) {
  DeclarationScan ownScan;
  const DeclarationScan* scan = declarationScan_;
  if (scan == nullptr || scan->Element != element) {
    ScanDeclaration(element, ownScan);
    scan = &ownScan;
  }
  const std::string sourcePos = currentPos_;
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
  const std::string lowerName = Lower(name);
  const auto found = std::lower_bound(
      scan->FirstByText.begin(), scan->FirstByText.end(), lowerName,
      [](const std::pair<std::string, int>& entry, const std::string& text) { return entry.first < text; });
  if (found != scan->FirstByText.end() && found->first == lowerName) {
    const int start = found->second;
    int stop = element->ChildCount();
    if (!typeAfterNames) {
      const auto next = std::upper_bound(scan->Idents.begin(), scan->Idents.end(), start);
      if (next != scan->Idents.end()) stop = *next;
    }
    for (int i : scan->Shapes) {
      if (i <= start) continue;
      if (i >= stop) break;
      TfsXMLItem* child = element->Child(i);
      if (Named(child, "array")) {
        arrayHelper = BuildArrayShape(child, scope, typeName, typeCode, initialValue);
      } else if (Named(child, "init")) {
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
  item->UnitName = unitName_;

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
                                                 const std::string& typeName,
                                                 TfsTypeCode typeCode, Variant& initialValue) {
  std::vector<int32_t> bounds;
  auto bound = [&](TfsXMLItem* child) {
    std::unique_ptr<TfsExpression> expression = BuildExpression(child, scope);
    return expression->GetValue().AsInteger();
  };
  for (int i = 0; i < arrayElement->ChildCount(); ++i) {
    TfsXMLItem* dim = arrayElement->Child(i);
    if (!Named(dim, "dim") || dim->ChildCount() == 0) continue;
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
                                           const std::string& typeName,
                                           TfsTypeCode typeCode) {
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

// --- Names and types -----------------------------------------------------------------------

TfsTypeCode TfsILBuilder::ResolveTypeName(const std::string& typeName) {
  std::string lookup = typeName;
  bool replaced = false;
  // The aliases of the program or unit the block belongs to, then the grammar's.
  const TfsXMLItem* program = blockRoot_;
  while (program && !Named(program, "program")) program = program->Parent();
  if (!program) program = blockRoot_;
  if (program) {
    if (const TfsXMLItem* types = TypesOf(program)) {
      if (const TfsXMLItem* alias = types->FindChild(typeName)) {
        lookup = alias->Attribute("type");
        replaced = true;
      }
    }
  }
  if (!replaced && GrammarRoot) {
    if (const TfsXMLItem* types = TypesOf(GrammarRoot)) {
      if (const TfsXMLItem* alias = types->FindChild(typeName)) lookup = alias->Attribute("type");
    }
  }
  const TfsCustomVariable* item = script_->Find(lookup);
  const TfsTypeCode code = item ? item->TypeCode : tcClass;
  if (code == tcClass) RequireClass(lookup);
  return code;
}

// The types section of a program, unit or grammar, found once for each.
const TfsXMLItem* TfsILBuilder::TypesOf(const TfsXMLItem* program) {
  for (const auto& [known, types] : typesOf_) {
    if (known == program) return types;
  }
  const TfsXMLItem* types = program->FindChild("types");
  typesOf_.emplace_back(program, types);
  return types;
}

TfsClassVariable* TfsILBuilder::RequireClass(const std::string& name) {
  TfsClassVariable* cls = script_->FindClass(name);
  if (!cls) Fail(NameMessage(SUnknownType, name));
  return cls;
}

TfsCustomVariable* TfsILBuilder::LookupOrDeclare(TfsScript* scope, const std::string& name) {
  if (TfsCustomVariable* item = scope->Find(name)) return item;
  if (VarsMustBeDeclared || name.empty()) Fail(NameMessage(SIdUndeclared, name));
  return script_->AddItem(name, std::make_unique<TfsVariable>(name, "", tcVariant));
}

void TfsILBuilder::CheckNotRedeclared(TfsScript* scope, const std::string& name) {
  if (scope->FindLocal(name)) Fail(NameMessage(SIdRedeclared, name));
}

void TfsILBuilder::CheckAssignable(const TfsCustomVariable* target,
                                   const TfsCustomVariable* expression) {
  if (!AssignmentCompatible(target, expression, script_))
    Fail(IncompatibleTypesMessage(target->TypeText(), expression->TypeText()));
}

void TfsILBuilder::NoteErrorPosition(const TfsXMLItem* element) {
  std::string pos = element->PosText();
  if (!pos.empty()) currentPos_ = std::move(pos);
}

// --- Statements ----------------------------------------------------------------------------

template <class T>
T* TfsILBuilder::NewStatement(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  return list->AddStatement(std::make_unique<T>(scope, element->PosText(), unitName_));
}

void TfsILBuilder::BuildStatementList(TfsXMLItem* element, TfsScript* scope,
                                      TfsStatement* list) {
  for (int i = 0; i < element->ChildCount(); ++i) BuildStatement(element->Child(i), scope, list);
}

void TfsILBuilder::BuildStatement(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  const std::string_view name = IlKindName(element->Kind());
  NoteErrorPosition(element);
  if (name == "assignstmt")
    BuildAssignment(element, scope, list);
  else if (name == "callstmt")
    BuildCall(element, scope, list);
  else if (name == "ifstmt")
    BuildIf(element, scope, list);
  else if (name == "casestmt")
    BuildCase(element, scope, list);
  else if (name == "forstmt")
    BuildFor(element, scope, list);
  else if (name == "vbforstmt")
    BuildVbFor(element, scope, list);
  else if (name == "cppforstmt")
    BuildCppFor(element, scope, list);
  else if (name == "whilestmt")
    BuildWhile(element, scope, list);
  else if (name == "repeatstmt")
    BuildRepeat(element, scope, list);
  else if (name == "trystmt")
    BuildTry(element, scope, list);
  else if (name == "break")
    NewStatement<TfsBreakStmt>(element, scope, list);
  else if (name == "continue")
    NewStatement<TfsContinueStmt>(element, scope, list);
  else if (name == "exit")
    NewStatement<TfsExitStmt>(element, scope, list);
  else if (name == "return")
    BuildReturn(element, scope, list);
  else if (name == "with")
    BuildWith(element, scope, list);
  else if (name == "delete")
    BuildDelete(element, scope, list);
  else if (name == "compoundstmt")
    BuildStatementList(element, scope, list);
  else if (name == "uses")
    BuildUses(element, scope);
  else if (name == "var")
    BuildVarSection(element, scope, list);
  else if (name == "const")
    BuildConstant(element, scope);
  else if (name == "procedure" || name == "function")
    BuildRoutineBody(element, scope);
}

void TfsILBuilder::BuildAssignment(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  // BasicScript's Set wraps the assignment in another one.
  if (Named(element->Child(0), "assignstmt")) {
    BuildAssignment(element->Child(0), scope, list);
    return;
  }
  char modificator = ' ';
  std::unique_ptr<TfsDesignator> target = BuildDesignator(element->Child(0), scope, dpPlain);
  int sourceIndex = 1;
  if (element->ChildCount() > 1 && Named(element->Child(1), "modificator")) {
    const std::string text = TextOf(element->Child(1));
    if (!text.empty()) modificator = text[0];
    sourceIndex = 2;
  }
  if (sourceIndex >= element->ChildCount()) Fail(std::string(SIncompatibleTypes));
  std::unique_ptr<TfsExpression> source = BuildExpression(element->Child(sourceIndex), scope);
  if (target->ReadOnly) Fail(std::string(SLeftCantAssigned));
  CheckAssignable(target.get(), source.get());
  if (modificator == ' ') modificator = source->FoldCompoundAssignment(*target);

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
  statement->Expression = std::move(source);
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
  statement->Condition = BuildExpression(element->Child(0), scope);
  for (int i = 1; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Named(child, "thenstmt"))
      BuildStatementList(child, scope, statement);
    else if (Named(child, "elsestmt"))
      BuildStatementList(child, scope, statement->ElseStmt.get());
  }
}

void TfsILBuilder::BuildCase(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 0) return;
  auto* statement = NewStatement<TfsCaseStmt>(element, scope, list);
  statement->Condition = BuildExpression(element->Child(0), scope);
  for (int i = 1; i < element->ChildCount(); ++i)
    BuildCaseSelector(element->Child(i), scope, statement);
  TfsXMLItem* last = element->Child(element->ChildCount() - 1);
  if (element->ChildCount() > 1 && !Named(last, "caseselector"))
    BuildStatement(last, scope, statement->ElseStmt.get());
}

// A selector with an empty branch has only its labels and takes no part in the selection.
void TfsILBuilder::BuildCaseSelector(TfsXMLItem* element, TfsScript* scope,
                                     TfsStatement* caseStmt) {
  if (!Named(element, "caseselector") || element->ChildCount() != 2) return;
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
  const bool down = Named(element->Child(2), "downto");
  if (down && element->ChildCount() < 4) return;
  auto* statement = NewStatement<TfsForStmt>(element, scope, list);
  statement->Variable = LoopVariable(element->Child(0), scope);
  statement->BeginValue = BuildExpression(element->Child(1), scope);
  CheckAssignable(statement->Variable, statement->BeginValue.get());
  int endIndex = 2;
  if (down) {
    statement->Down = true;
    endIndex = 3;
  }
  statement->EndValue = BuildExpression(element->Child(endIndex), scope);
  CheckAssignable(statement->Variable, statement->EndValue.get());
  if (endIndex + 1 < element->ChildCount())
    BuildStatement(element->Child(endIndex + 1), scope, statement);
}

void TfsILBuilder::BuildVbFor(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() < 3) return;
  auto* statement = NewStatement<TfsVbForStmt>(element, scope, list);
  statement->Variable = LoopVariable(element->Child(0), scope);
  statement->BeginValue = BuildExpression(element->Child(1), scope);
  CheckAssignable(statement->Variable, statement->BeginValue.get());
  statement->EndValue = BuildExpression(element->Child(2), scope);
  CheckAssignable(statement->Variable, statement->EndValue.get());
  int bodyIndex = 3;
  if (element->ChildCount() >= 4 && Named(element->Child(3), "expr")) {
    statement->Step = BuildExpression(element->Child(3), scope);
    CheckAssignable(statement->Variable, statement->Step.get());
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
  statement->Expression = BuildExpression(element->Child(conditionIndex), scope);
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
  statement->Condition = BuildExpression(element->Child(0), scope);
  if (element->ChildCount() > 1) BuildStatement(element->Child(1), scope, statement);
}

void TfsILBuilder::BuildRepeat(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  int conditionIndex = element->ChildCount() - 1;
  const bool inverse = conditionIndex >= 0 && Named(element->Child(conditionIndex), "inverse");
  if (inverse) --conditionIndex;
  if (conditionIndex < 0) return;
  auto* statement = NewStatement<TfsRepeatStmt>(element, scope, list);
  statement->InverseCondition = inverse;
  for (int i = 0; i < conditionIndex; ++i) BuildStatement(element->Child(i), scope, statement);
  statement->Condition = BuildExpression(element->Child(conditionIndex), scope);
}

void TfsILBuilder::BuildTry(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  auto* statement = NewStatement<TfsTryStmt>(element, scope, list);
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Named(child, "exceptstmt")) {
      statement->IsExcept = true;
      BuildStatementList(child, scope, statement->ExceptStmt.get());
    } else if (Named(child, "finallystmt")) {
      BuildStatementList(child, scope, statement->ExceptStmt.get());
    } else {
      BuildStatement(child, scope, statement);
    }
  }
}

void TfsILBuilder::BuildReturn(TfsXMLItem* element, TfsScript* scope, TfsStatement* list) {
  if (element->ChildCount() == 1) {
    const std::string pos = element->Child(0)->PosText();
    auto designator = NewElement("dsgn", "pos=\"" + pos + "\"");
    designator->AttachChild(NewElement("node", "text=\"Result\" pos=\"" + pos + "\""));
    element->InsertChild(0, std::move(designator));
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
    if (!Named(child, "dsgn")) {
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

// --- Designators ---------------------------------------------------------------------------

std::unique_ptr<TfsDesignator> TfsILBuilder::BuildDesignator(TfsXMLItem* element,
                                                             TfsScript* scope,
                                                             TfsDesignatorPurpose purpose) {
  auto designator = std::make_unique<TfsDesignator>(scope);
  designator->Purpose = purpose;
  TfsClassVariable* objectClass = purpose == dpRelease ? RequireClass("TObject") : nullptr;

  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (Named(child, "node")) {
      if (designator->StepCount() > 0) {
        if (!BuildLaterNode(*designator, element, i, scope)) return designator;
        continue;
      }
      const std::string text = TextOf(child);
      TfsDesignatorItem* step = designator->AddStep();
      step->SourcePos = currentPos_;
      if (!ResolveThroughWith(*designator, step, text, element, scope))
        step->Ref = LookupOrDeclare(scope, text);
      if (designator->HasLateCopy()) return designator;
      if (purpose == dpConstruct) {
        auto* cls = dynamic_cast<TfsClassVariable*>(step->Ref);
        if (!cls) Fail(std::string(SClassRequired));
        TfsCustomVariable* create = cls->FindMember("Create");
        if (!create) Fail(NameMessage(SIdUndeclared, "Create"));
        TfsDesignatorItem* createStep = designator->AddStep();
        createStep->SourcePos = currentPos_;
        createStep->Ref = create;
      }
    } else if (Named(child, "expr")) {
      if (designator->StepCount() == 0) continue;
      designator->LastStep()->AddExpr(BuildExpression(child, scope));
    } else if (Named(child, "addr")) {
      if (element->ChildCount() != 2 || !Named(element->Child(1), "node"))
        Fail(std::string(SVarRequired));
      auto* address = scope->AddItem("", std::make_unique<TfsStringVariable>("", "String", tcString));
      address->SetValue(Variant(TextOf(element->Child(1))));
      TfsDesignatorItem* step = designator->AddStep();
      step->SourcePos = currentPos_;
      step->Ref = address;
      break;
    }
  }
  if (designator->StepCount() == 0) Fail(NameMessage(SIdUndeclared, ""));

  if (purpose == dpRelease) {
    TfsCustomVariable* last = designator->LastStep()->Ref;
    if (!last || (last->TypeCode != tcClass && last->TypeCode != tcVariant))
      Fail(std::string(SClassRequired));
    TfsCustomVariable* release = objectClass->FindMember("Free");
    if (!release) Fail(NameMessage(SIdUndeclared, "Free"));
    TfsDesignatorItem* step = designator->AddStep();
    step->SourcePos = currentPos_;
    step->Ref = release;
  }
  designator->Finish();
  designator = Specialise(std::move(designator));
  CheckArguments(*designator);
  return designator;
}

std::unique_ptr<TfsDesignator> TfsILBuilder::Specialise(std::unique_ptr<TfsDesignator> designator) {
  std::unique_ptr<TfsDesignator> special;
  switch (designator->Kind()) {
    case TfsDesignatorKind::Variable:
      special = std::make_unique<TfsVariableDesignator>(designator->Session);
      break;
    case TfsDesignatorKind::StringChar:
      special = std::make_unique<TfsStringDesignator>(designator->Session);
      break;
    case TfsDesignatorKind::ArrayElement:
      special = std::make_unique<TfsArrayDesignator>(designator->Session);
      break;
    case TfsDesignatorKind::General:
      return designator;
  }
  special->Purpose = designator->Purpose;
  special->TakeOver(*designator);
  return special;
}

bool TfsILBuilder::ResolveThroughWith(TfsDesignator& designator, TfsDesignatorItem* step,
                                      const std::string& name, TfsXMLItem* element,
                                      TfsScript* scope) {
  for (auto entry = withList_.rbegin(); entry != withList_.rend(); ++entry) {
    TfsCustomVariable* hidden = scope->FindLocal(entry->Name);
    if (!hidden) continue;
    if (hidden->TypeCode == tcVariant) {
      // The object is known only at run time: the whole path is looked up then.
      if (scope->Find(name)) return false;
      step->Ref = hidden;
      designator.Finish();
      std::unique_ptr<TfsXMLItem> copy = CopyOf(element);
      copy->InsertChild(0, NewElement("node", "text=\"" + entry->Name + "\" pos=\"" +
                                                  step->SourcePos + "\""));
      designator.MarkLate(std::move(copy));
      return true;
    }
    TfsClassVariable* cls = RequireClass(hidden->TypeName);
    if (TfsCustomVariable* member = cls->FindMember(name)) {
      TfsDesignatorItem* objectStep = designator.InsertStep(designator.StepCount() - 1);
      objectStep->SourcePos = step->SourcePos;
      objectStep->Ref = hidden;
      step->Ref = member;
      return true;
    }
  }
  return false;
}

void TfsILBuilder::MakeLate(TfsDesignator& designator, TfsXMLItem* element) {
  designator.Finish();
  designator.MarkLate(CopyOf(element));
}

bool TfsILBuilder::BuildLaterNode(TfsDesignator& designator, TfsXMLItem* element,
                                  int childIndex, TfsScript* scope) {
  TfsXMLItem* child = element->Child(childIndex);
  const std::string text = TextOf(child);
  const bool isIndex = text == "[";
  TfsDesignatorItem* prev = designator.LastStep();
  TfsCustomVariable* prevItem = prev->Ref;

  // An indexed property takes the indexes that follow as its own arguments.
  if (auto* method = dynamic_cast<TfsMethodHelper*>(prevItem);
      method && method->IndexMethod && !prev->IndexMark) {
    prev->IndexMark = true;
    currentPos_ = prev->SourcePos;
    if (!isIndex) Fail(std::string(SIndexRequired));
    return true;
  }

  TfsTypeCode t = prevItem->TypeCode;
  const bool readable = IsPlainValueItem(prevItem);
  if (t == tcVariant) {
    if (!readable) {
      // The value of a call or helper is known only at run time: members are dispatched.
      if (isIndex) Fail(std::string(SArrayRequired));
      BuildAutomationTail(designator, element, childIndex, scope);
      designator.Finish();
      return false;
    }
    const Variant value = prevItem->GetValue();
    if (value.IsEmptyOrNull()) {
      MakeLate(designator, element);
      return false;
    }
    if (value.VType() == varString) {
      t = tcString;
    } else if (value.IsDispatch()) {
      BuildAutomationTail(designator, element, childIndex, scope);
      designator.Finish();
      return false;
    } else if (value.IsArray()) {
      if (!isIndex) Fail(std::string(SIndexRequired));
      TfsDesignatorItem* step = designator.AddStep();
      step->SourcePos = currentPos_;
      step->Ref = script_->Find("__ArrayHelper");
      if (!step->Ref) Fail(NameMessage(SIdUndeclared, "__ArrayHelper"));
      return true;
    } else {
      TObject* object = nullptr;
      if (value.IsInteger()) {
        const int64_t ref = value.AsInt64();
        if (ref == 0) {
          MakeLate(designator, element);
          return false;
        }
        object = TryRefToObject(ref);
      }
      if (!object) Fail(std::string(SArrayRequired));
      prevItem->TypeName = object->ClassName();
      t = tcClass;
    }
  }

  TfsDesignatorItem* step = nullptr;
  auto newStep = [&]() {
    step = designator.AddStep();
    step->SourcePos = currentPos_;
    return step;
  };

  switch (t) {
    case tcString: {
      if (!isIndex) Fail(std::string(SStringError));
      newStep()->Ref = script_->Find("__StringHelper");
      if (!step->Ref) Fail(NameMessage(SIdUndeclared, "__StringHelper"));
      return true;
    }
    case tcClass: {
      TfsClassVariable* cls = RequireClass(prevItem->TypeName);
      if (isIndex) {
        if (!cls->DefProperty) Fail(FormatMessage(SClassError, prevItem->TypeName));
        newStep()->Ref = cls->DefProperty;
        step->IndexMark = true;
        return true;
      }
      if (TfsCustomVariable* member = cls->FindMember(text)) {
        newStep()->Ref = member;
        return true;
      }
      if (!readable) Fail(NameMessage(SIdUndeclared, text));
      const Variant value = prevItem->GetValue();
      if (value.IsEmptyOrNull() || (value.IsInteger() && value.AsInt64() == 0)) {
        designator.TruncateSteps(1);
        designator.Finish();
        designator.TypeCode = tcVariant;
        designator.MarkLate(CopyOf(element));
        return false;
      }
      TObject* object = value.IsInteger() ? TryRefToObject(value.AsInt64()) : nullptr;
      if (auto* component = dynamic_cast<TComponent*>(object)) {
        if (TComponent* owned = component->FindComponent(text)) {
          auto* item = scope->AddItem(
              "", std::make_unique<TfsVariable>("", owned->ClassName(), tcClass));
          item->Value = Variant(owned->Ref());
          newStep()->Ref = item;
          return true;
        }
      }
      Fail(NameMessage(SIdUndeclared, text));
    }
    case tcArray: {
      if (!prevItem->RefItem) Fail(std::string(SArrayRequired));
      newStep()->Ref = prevItem->RefItem;
      return true;
    }
    default:
      Fail(std::string(SArrayRequired));
  }
}

void TfsILBuilder::BuildAutomationTail(TfsDesignator& designator, TfsXMLItem* element,
                                       int fromChild, TfsScript* scope) {
  for (int i = fromChild; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (Named(child, "node")) {
      const std::string text = TextOf(child);
      if (text == "[") continue;
      TfsDesignatorItem* step = designator.AddStep();
      step->SourcePos = currentPos_;
      step->Ref = scope->AddItem("", std::make_unique<TfsOLEHelper>(text));
    } else if (Named(child, "expr")) {
      TfsDesignatorItem* step = designator.LastStep();
      // Arguments belong to a member; an index on the object itself names none.
      if (!dynamic_cast<TfsOLEHelper*>(step->Ref)) Fail(std::string(SArrayRequired));
      step->AddExpr(BuildExpression(child, scope));
      step->Ref->AddParam(std::make_unique<TfsParamItem>("", false, false, "", tcVariant));
    }
  }
}

void TfsILBuilder::CheckArguments(TfsDesignator& designator) {
  for (int i = 0; i < designator.StepCount(); ++i) {
    TfsDesignatorItem* step = designator.Step(i);
    TfsCustomVariable* item = step->Ref;
    if (!item || dynamic_cast<TfsDesignator*>(item)) continue;
    currentPos_ = step->SourcePos;
    if (step->ExprCount() < item->RequiredParamCount()) Fail(std::string(SNotEnoughParams));
    if (step->ExprCount() > item->ParamCount()) Fail(std::string(STooManyParams));
    for (int j = step->ExprCount(); j < item->ParamCount(); ++j) {
      auto constant = std::make_unique<TfsExpression>(script_);
      constant->SourcePos = step->SourcePos;
      constant->AppendConstant(item->Param(j)->DefaultValue);
      constant->Complete();
      step->AddExpr(std::move(constant));
    }
    for (int j = 0; j < item->ParamCount(); ++j) {
      TfsCustomExpression* argument = step->Expr(j);
      currentPos_ = argument->SourcePos;
      CheckAssignable(item->Param(j), argument);
    }
  }
}

// --- Expressions ---------------------------------------------------------------------------

std::unique_ptr<TfsSetExpression> TfsILBuilder::BuildSetExpression(TfsXMLItem* element,
                                                                   TfsScript* scope) {
  auto set = std::make_unique<TfsSetExpression>();
  for (int i = 0; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    if (Named(child, "expr"))
      set->AddExpr(BuildExpression(child, scope));
    else if (Named(child, "range"))
      set->AddRangeMarker();
  }
  return set;
}

std::unique_ptr<TfsExpression> TfsILBuilder::BuildExpression(TfsXMLItem* element,
                                                             TfsScript* scope) {
  // Expressions nest through call arguments and indexes; evaluation follows the nesting.
  struct NestingGuard {
    explicit NestingGuard(int& depth) : depth_(depth) { ++depth_; }
    ~NestingGuard() { --depth_; }
    int& depth_;
  } guard(expressionNesting_);
  if (expressionNesting_ > kMaxExpressionNesting) Fail(std::string(kMsgExpressionTooComplex));
  auto expression = std::make_unique<TfsExpression>(script_);
  FillExpression(element, *expression, scope);
  expression->Close();
  if (expression->Depth() > kMaxExpressionDepth) Fail(std::string(kMsgExpressionTooComplex));
  expression->SourceText = SourceTextOf(element);
  const std::string errorPos = expression->Complete();
  if (!errorPos.empty()) {
    currentPos_ = errorPos;
    Fail(std::string(SIncompatibleTypes));
  }
  return expression;
}

namespace {

bool IsBinaryOperator(const TfsXMLItem* element) {
  if (!Named(element, "op")) return false;
  const std::string text = Lower(TextOf(element));
  return text != "(" && text != ")" && text != "not" && text != "unminus";
}

}  // namespace

void TfsILBuilder::FillExpression(TfsXMLItem* element, TfsExpression& expression,
                                  TfsScript* scope) {
  const int count = element->ChildCount();
  for (int i = 0; i < count; ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    expression.SourcePos = currentPos_;
    const std::string_view name = IlKindName(child->Kind());
    if (name == "op") {
      const std::string text = Lower(TextOf(child));
      // A dangling operator (last, or followed by another binary operator) has no operand.
      if (text != ")" && i == count - 1) continue;
      if (IsBinaryOperator(child) && i + 1 < count && IsBinaryOperator(element->Child(i + 1)))
        continue;
      expression.InsertOperator(text);
    } else if (name == "number" || name == "string") {
      expression.AppendConstant(LiteralToVariant(TextOf(child)));
    } else if (name == "dsgn") {
      expression.AppendDesignator(BuildDesignator(child, scope, dpPlain));
    } else if (name == "set") {
      expression.AppendSet(BuildSetExpression(child, scope));
    } else if (name == "new") {
      if (child->ChildCount() > 0)
        expression.AppendDesignator(BuildDesignator(child->Child(0), scope, dpConstruct));
    } else if (name == "expr") {
      FillExpression(child, expression, scope);
    }
  }
}

std::string TfsILBuilder::SourceTextOf(const TfsXMLItem* element) const {
  if (ilUnitDepth_ > 0) return {};
  const TfsParser* text = mainText_;
  if (!unitName_.empty()) {
    auto found = unitTexts_.find(Upper(unitName_));
    text = found != unitTexts_.end() ? found->second : nullptr;
  }
  if (!text) return {};
  auto offset = [text](const std::string& pos) {
    const size_t colon = pos.find(':');
    if (colon == std::string::npos) return -1;
    const int row = std::atoi(pos.c_str());
    const int column = std::atoi(pos.c_str() + colon + 1);
    return text->OffsetOfRowCol(column, row);
  };
  const int from = offset(element->PosText());
  const int to = offset(element->Pos1Text());
  if (from < 1 || to < from) return {};
  const std::string_view source = text->Text();
  const size_t start = static_cast<size_t>(from - 1);
  if (start >= source.size()) return {};
  return std::string(source.substr(start, static_cast<size_t>(to - from)));
}

// --- Late rebuild --------------------------------------------------------------------------

std::unique_ptr<TfsDesignator> RebuildLateDesignator(const TfsXMLItem& copy, TfsScript* session,
                                                     TfsDesignatorPurpose purpose) {
  TfsILBuilder builder(session);
  auto element = CopyOf(&copy);
  std::unique_ptr<TfsDesignator> designator = builder.BuildDesignator(element.get(), session, purpose);
  if (designator->HasLateCopy())
    throw Exception(NameMessage("Object not assigned: ", PathText(copy)));
  return designator;
}

}  // namespace qor
