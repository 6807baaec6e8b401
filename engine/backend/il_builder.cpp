// The builder's entry point and the lookups of names and types its phases share.

#include "engine/backend/il_builder.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/backend/il_builder_support.h"
#include "engine/backend/ole_helper.h"
#include "engine/frontend/compile_error.h"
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

TfsILBuilder::TfsILBuilder(TfsScript* script) : script_(script) {
  if (script_ != nullptr && script_->LateBinder == nullptr)
    script_->LateBinder = &BuilderLateBinder();
}

TfsILBuilder::~TfsILBuilder() = default;

void TfsILBuilder::SetSourceText(const TfsParser* text) { mainText_ = text; }

void TfsILBuilder::AddUnitText(const std::string& unitName, const TfsParser* text) {
  unitTexts_[Upper(unitName)] = text;
}

// --- Programs and blocks -------------------------------------------------------------------

void TfsILBuilder::BuildProgram(TfsXMLItem* root) {
  withList_.clear();
  script_->ErrorUnit.clear();
  unit_ = TfsUnitRef();
  std::string message;
  bool failed = false;
  try {
    BuildBlock(root, script_);
  } catch (const ECompileError& e) {
    // Raised where the current position and unit were the ones it carries.
    failed = true;
    message = e.Message().empty() ? std::string("Exception") : e.Message();
  } catch (...) {
    failed = true;
    message = FailureMessage(std::current_exception());
  }
  if (!failed) {
    script_->SetErrorPos(std::nullopt);
    return;
  }
  script_->ErrorMsg = message;
  script_->SetErrorPos(currentPos_);
  script_->ErrorUnit = unit_.Name();
}

void TfsILBuilder::BuildBlock(TfsXMLItem* element, TfsScript* scope) {
  TfsXMLItem* savedRoot = blockRoot_;
  const ScopedValue<const TfsXMLItem*> program(
      blockProgram_, Is(element, IlKind::Program) ? element : blockProgram_);
  blockRoot_ = element;
  DeclareRoutines(element, scope);
  for (int i = 0; i < element->ChildCount(); ++i) {
    BuildStatement(element->Child(i), scope, scope->ProgramStatement.get());
    DoneWith(element->Child(i));
  }
  blockRoot_ = savedRoot;
}

// Nothing built keeps an element below a statement once it is built (a late path has its
// copy): a large tree frees them. A types section stays for the lookups of types.
void TfsILBuilder::DoneWith(TfsXMLItem* statement) noexcept {
  if (!Is(statement, IlKind::Types)) statement->DoneWithChildren();
}

// --- Names and types -----------------------------------------------------------------------

TfsTypeCode TfsILBuilder::ResolveTypeName(const std::string& typeName) {
  std::string lookup = typeName;
  bool replaced = false;
  // The aliases of the program or unit the block belongs to (the block itself outside any),
  // then the grammar's.
  const TfsXMLItem* program = blockProgram_ ? blockProgram_ : blockRoot_;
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
  if (typesOf_.empty()) typesOf_.reserve(4);  // the program, the grammar, a few units
  typesOf_.emplace_back(program, types);
  return types;
}

TfsClassVariable* TfsILBuilder::RequireClass(const std::string& name) {
  TfsClassVariable* cls = script_->FindClass(name);
  if (!cls) Fail(NameMessage(SUnknownType, name));
  return cls;
}

TfsCustomVariable* TfsILBuilder::LookupOrDeclare(TfsScript* scope, const std::string& name,
                                                 bool takesArguments) {
  if (TfsCustomVariable* item = scope->Find(name)) return item;
  if (VarsMustBeDeclared || name.empty() || takesArguments) Fail(NameMessage(SIdUndeclared, name));
  return script_->AddItem(name, std::make_unique<TfsVariable>(name, "", tcVariant));
}

void TfsILBuilder::CheckNotRedeclared(TfsScript* scope, const std::string& name) {
  if (scope->FindLocal(name)) Fail(NameMessage(SIdRedeclared, name));
}

void TfsILBuilder::CheckAssignable(const TfsCustomVariable* target,
                                   const TfsCustomVariable* expression) {
  CheckAssignable(target, TfsTypeDescriptor{expression->TypeCode, expression->TypeName});
}

void TfsILBuilder::CheckAssignable(const TfsCustomVariable* target,
                                   const TfsTypeDescriptor& source) {
  CheckAssignable(TfsTypeDescriptor{target->TypeCode, target->TypeName}, source);
}

void TfsILBuilder::CheckAssignable(const TfsTypeDescriptor& target,
                                   const TfsTypeDescriptor& source) {
  if (!AssignmentCompatible(TfsTypeRec(target.Code, target.Name),
                            TfsTypeRec(source.Code, source.Name), script_))
    Fail(IncompatibleTypesMessage(TypeText(target.Code, target.Name),
                                  TypeText(source.Code, source.Name)));
}

void TfsILBuilder::Fail(std::string message) const {
  RaiseCompileError(std::move(message), PosToKeep(), unit_.Name());
}

void TfsILBuilder::NoteErrorPosition(const TfsXMLItem* element) {
  TfsSourcePos pos;
  if (element->GetPos(pos)) currentPos_ = pos;
}

}  // namespace qor
