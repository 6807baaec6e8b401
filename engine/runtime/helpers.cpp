/*
 * Evaluates the steps of an access path that reach into host data: array elements, string
 * characters, properties, host calls, components and classes. A helper takes its inputs from state
 * filled in before the use, namely ParentRef, ParentValue and its own parameters' values. Objects
 * travel between steps as integer references in Variants and become pointers again here. Reads and
 * calls go through GetValue and assignments through SetValue, which for an indexed property runs
 * the same host call. A class variable builds the property helpers from the class information and
 * finds members along the ancestry.
 */
#include "engine/runtime/helpers.h"

#include <array>
#include <utility>

#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"
#include "platform/object_scope.h"
#include "platform/text_compare.h"

namespace qor {

namespace {

// The parent value as an object: none for Null, Empty or 0.
TObject* ParentObject(const Variant& parentValue) {
  if (parentValue.IsEmptyOrNull()) return nullptr;
  return RefToObject(parentValue.AsInt64());
}

[[noreturn]] void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

// The members that free their instance: a script may free only what it may (object_scope.h).
bool FreesInstance(const std::string& upperName) noexcept {
  // An exact comparison, so the name must already be in upper case, as upperName_ is.
  return upperName == "FREE" || upperName == "DESTROY";
}

// Without a current scope nothing is restricted; within one, the scope decides for each instance.
void CheckMayFree(const TObject& instance) {
  const TObjectScope* scope = CurrentObjectScope();
  if (scope != nullptr && !scope->MayFree(instance))
    throw EInvalidPointer("Cannot free an object that belongs to the host");
}

// Empties a host function's by-value parameters, and the parameter array's elements, when
// its call ends, however it ends: the function keeps no argument (an automation object
// among them) alive until its next call. By-reference parameters keep their values, which
// the caller reads back.
class ArgumentRelease {
 public:
  explicit ArgumentRelease(TfsMethodHelper& helper) noexcept : helper_(helper) {}
  ArgumentRelease(const ArgumentRelease&) = delete;
  ArgumentRelease& operator=(const ArgumentRelease&) = delete;
  ~ArgumentRelease() {
    const int count = helper_.ParamCount();
    for (int i = 0; i < count; ++i) {
      TfsParamItem* param = helper_.Param(i);
      if (!param->IsVarParam) param->Value.Clear();
    }
    // The constructor creates ParamArray only when there are parameters, so there is nothing to
    // reset.
    if (count == 0) return;
    // An array call event may have replaced the array: the next call finds its own again.
    Variant& array = helper_.ParamArray;
    // An array that still has one dimension with bounds 0 to count - 1 (0 to 2 for three
    // parameters) is emptied in place. Any other is replaced, because GetValue puts to those
    // indexes without checking the shape.
    if (array.ArrayDimCount() == 1 && array.ArrayLowBound(1) == 0 && array.ArrayHighBound(1) == count - 1)
      for (int i = 0; i < count; ++i) array.ArrayPut({i}, Variant());
    else
      array = Variant::ArrayCreate({0, count - 1});
  }

 private:
  TfsMethodHelper& helper_;
};

}  // namespace

// --- TfsArrayHelper ------------------------------------------------------------------------

Variant TfsArrayHelper::GetValue() {
  if (ParentRef == nullptr) return Variant::Null();
  const Variant& array = ParentRef->Value;
  const int dims = array.ArrayDimCount();
  // The shape is known only at run time. Every dimension needs an index parameter: a
  // two-dimensional array with one parameter gives Null, while surplus parameters are ignored.
  if (dims < 1 || dims > 3 || dims > ParamCount()) return Variant::Null();
  std::array<int32_t, 3> index{};
  for (int k = 0; k < dims; ++k) index[static_cast<size_t>(k)] = Param(k)->Value.AsInteger();
  return array.ArrayGet(std::span<const int32_t>(index.data(), static_cast<size_t>(dims)));
}

void TfsArrayHelper::SetValue(const Variant& value) {
  if (ParentRef == nullptr) return;
  // A reference to the parent item's own Value, so the put below changes that array itself and
  // nothing has to be written back.
  Variant& array = ParentRef->Value;
  const int dims = array.ArrayDimCount();
  // The shapes that GetValue answers with Null make a write do nothing.
  if (dims < 1 || dims > 3 || dims > ParamCount()) return;
  std::array<int32_t, 3> index{};
  for (int k = 0; k < dims; ++k) index[static_cast<size_t>(k)] = Param(k)->Value.AsInteger();
  array.ArrayPut(std::span<const int32_t>(index.data(), static_cast<size_t>(dims)), value);
}

// --- TfsStringHelper -----------------------------------------------------------------------

TfsStringHelper::TfsStringHelper() : TfsCustomHelper("__StringHelper", "Char", tcChar) {
  AddParam(std::make_unique<TfsParamItem>("Index", false, false, "Integer", tcInteger));
}

Variant TfsStringHelper::GetValue() {
  // A text is read where it is; other values are converted first.
  std::string converted;
  if (!ParentValue.IsString()) converted = ParentValue.AsString();
  // Refers to the string inside ParentValue or to the local conversion; both outlive the read
  // below.
  const std::string& text = ParentValue.IsString() ? ParentValue.StrRef() : converted;
  const int32_t index = Param(0)->Value.AsInteger();
  // Indexes count from 1: in "abc" 1 to 3 are valid, 0 and 4 are errors, and index 3 reads
  // text[2].
  if (index < 1 || index > static_cast<int32_t>(text.size()))
    RaiseCharIndexError(index, static_cast<int>(text.size()));
  return Variant(std::string_view(&text[static_cast<size_t>(index - 1)], 1));
}

// Changes one character in a copy of the text and hands the whole text to the parent item's
// SetValue, so the parent's own way of storing a value applies. With no parent item the checks
// still run, but the changed copy is dropped.
void TfsStringHelper::SetValue(const Variant& value) {
  std::string text = ParentValue.AsString();
  const int32_t index = Param(0)->Value.AsInteger();
  if (index < 1 || index > static_cast<int32_t>(text.size()))
    RaiseCharIndexError(index, static_cast<int>(text.size()));
  const std::string replacement = value.AsString();
  if (replacement.empty()) RaiseEmptyCharError();
  // Only the first character of the replacement counts: "xyz" put at index 2 of "abc" gives "axc".
  text[static_cast<size_t>(index - 1)] = replacement[0];
  if (ParentRef != nullptr) ParentRef->SetValue(Variant(std::move(text)));
}

// --- TfsPropertyHelper ---------------------------------------------------------------------

TfsPropertyHelper::TfsPropertyHelper(std::string name, std::string typeName,
                                     TfsTypeCode typeCode, const TClassInfo* classRef)
    : TfsCustomHelper(std::move(name), std::move(typeName), typeCode), ClassRef(classRef) {}

Variant TfsPropertyHelper::GetValue() {
  TObject* object = ParentObject(ParentValue);
  if (object == nullptr) return Variant::Null();
  // Looked up by name on the actual object at each use, not through ClassRef; an object without
  // such a property reads as Null.
  const TPropInfo* prop = GetPropInfo(*object, Name);
  if (prop == nullptr) return Variant::Null();
  Variant result = Variant::Null();
  // A kind that no branch takes leaves the result Null. The 64-bit kind has a branch ahead of the
  // ordinal one, which narrows to 32 bits.
  const TTypeKind kind = prop->Kind();
  if (IsCharKind(kind) || IsStringKind(kind))
    result = Variant(GetStrProp(*object, *prop));
  else if (kind == tkFloat)
    result = Variant(GetFloatProp(*object, *prop));
  else if (kind == tkVariant)
    result = GetVariantProp(*object, *prop);
  else if (kind == tkInt64)
    result = Variant::FromInt64Fit(GetOrdProp(*object, *prop));
  else if (IsOrdinalKind(kind))
    result = Variant(static_cast<int32_t>(GetOrdProp(*object, *prop)));
  // The branches above deliver a Boolean property as a number; any value other than 0 becomes
  // true.
  if (TypeCode == tcBoolean) result = Variant(result.AsInt64() != 0);
  return result;
}

void TfsPropertyHelper::SetValue(const Variant& value) {
  // Assigning to a read-only property is silently ignored, even when the object is nil.
  if (ReadOnly) return;
  TObject* object = ParentObject(ParentValue);
  // Unlike a read, which gives Null for a nil object, a write raises.
  if (object == nullptr)
    throw EAccessViolation("Cannot write property " + Name.str() + " of a nil object");
  const TPropInfo* prop = GetPropInfo(*object, Name);
  if (prop == nullptr) return;
  // The Boolean case is tested before the integer ones, so exactly 1 or 0 is stored, decided by
  // comparison with true.
  const TTypeKind kind = prop->Kind();
  if (IsCharKind(kind) || IsStringKind(kind))
    SetStrProp(*object, *prop, value.AsString());
  else if (kind == tkFloat)
    SetFloatProp(*object, *prop, value.AsDouble());
  else if (kind == tkVariant)
    SetVariantProp(*object, *prop, value);
  else if (TypeCode == tcBoolean && IsOrdinalKind(kind))
    SetOrdProp(*object, *prop, value == Variant(true) ? 1 : 0);
  else if (kind == tkInt64)
    SetOrdProp(*object, *prop, value.AsInt64());
  else if (IsOrdinalKind(kind))
    SetOrdProp(*object, *prop, value.AsInteger());
}

// --- TfsMethodHelper -----------------------------------------------------------------------

TfsMethodHelper::TfsMethodHelper(std::string_view declaration, TfsScript* session)
    : TfsCustomHelper("", "", tcVariant) {
  // The declaration is parsed into a temporary item whose name, type and parameters are taken
  // over. The parameters move front first, which keeps their declared order.
  std::unique_ptr<TfsCustomVariable> parsed = ParseDeclaration(declaration, session);
  Name = parsed->Name;
  upperName_ = parsed->UpperName();
  TypeName = parsed->TypeName;
  TypeCode = parsed->TypeCode;
  ReadOnly = true;
  Syntax = std::string(declaration);
  IsMacro = parsed->IsMacro;
  Session = session;
  while (parsed->Count() > 0) Add(parsed->Remove(parsed->Item(0)));
  // Must follow the loop above, since ParamCount() is 0 until the parameters have moved over.
  if (ParamCount() > 0) ParamArray = Variant::ArrayCreate({0, ParamCount() - 1});
}

// Runs the host function. OnCallArray takes precedence over OnCall; with neither set the result is
// 0.
Variant TfsMethodHelper::GetValue() {
  // Declared first so that it also covers an exception from the checks or the event. On a normal
  // return it clears the arguments only after the result and the by-reference values are in place.
  ArgumentRelease release(*this);
  // A function of no class may follow any value, so a parent value that is not an integer simply
  // means no instance.
  TObject* instance = ClassRef != nullptr ? ParentObject(ParentValue)
                      : ParentValue.IsEmptyOrNull() || !ParentValue.IsInteger()
                          ? nullptr
                          : TryRefToObject(ParentValue.AsInt64());
  // A null instance skips both checks and still reaches the event, so a handler must be ready for
  // it, even for a method of a class.
  if (instance != nullptr) {
    // A method of a class runs only on an object of that class.
    if (ClassRef != nullptr && !instance->InheritsFrom(ClassRef)) RaiseInvalidCast();
    // Checked before the event, after which the instance may no longer exist.
    if (FreesInstance(upperName_)) CheckMayFree(*instance);
  }
  Variant result;
  if (OnCallArray) {
    for (int i = 0; i < ParamCount(); ++i) ParamArray.ArrayPut({i}, Param(i)->Value);
    OnCallArray(instance, ClassRef, result, ParamArray, upperName_);
    // The handler changes only the array. Its changes to by-value elements are lost, and
    // by-reference ones must be copied out before the release empties the array.
    for (int i = 0; i < ParamCount(); ++i) {
      if (Param(i)->IsVarParam) Param(i)->SetValue(ParamArray.ArrayGet({i}));
    }
  } else if (OnCall) {
    OnCall(instance, ClassRef, result, this, upperName_);
  } else {
    result = Variant(int32_t{0});
  }
  return result;
}

void TfsMethodHelper::SetValue(const Variant& value) {
  // Only an indexed property takes a value: the call sees it as the extra parameter.
  if (!IndexMethod) return;
  // The handler finds the value at index ParamCount(): with two index parameters, GetParam(2)
  // returns it.
  SetValueBuffer = value;
  GetValue();
  // Emptied so that a later call does not see this assignment's value.
  SetValueBuffer = Variant();
}

Variant TfsMethodHelper::GetParam(int index) const {
  if (index == ParamCount()) return SetValueBuffer;
  return Param(index)->Value;
}

// The reference is to the parameter's own Value, which is cleared at the end of the call when
// passed by value; a handler that needs it longer must copy it.
const Variant& TfsMethodHelper::ParamValue(int index) const noexcept {
  return Param(index)->Value;
}

void TfsMethodHelper::SetParam(int index, const Variant& value) {
  if (index == ParamCount())
    SetValueBuffer = value;
  else
    Param(index)->SetValue(value);
}

// --- TfsComponentHelper --------------------------------------------------------------------

TfsComponentHelper::TfsComponentHelper(TComponent* component)
    : TfsCustomHelper(component->Name(), component->ClassName(), tcClass), Component(component) {}

// The reference is the form that ParentObject turns back into a pointer for the next step.
Variant TfsComponentHelper::GetValue() { return Variant::FromInt64Fit(ObjectToRef(Component)); }

// --- TfsClassVariable ----------------------------------------------------------------------

namespace {

// Type code and type name of a property helper.
std::pair<TfsTypeCode, std::string> PropertyType(const TPropInfo& prop) {
  const TTypeKind kind = prop.Kind();
  if (IsCharKind(kind)) return {tcChar, prop.TypeName()};
  if (IsStringKind(kind)) return {tcString, prop.TypeName()};
  switch (kind) {
    case tkEnumeration:
      // A Boolean appears in the class information as an enumeration and is recognised by its type
      // name, in any case. The tcBoolean code makes TfsPropertyHelper convert to and from true and
      // false.
      if (AnsiSameText(prop.TypeName(), "Boolean") || AnsiSameText(prop.TypeName(), "bool"))
        return {tcBoolean, prop.TypeName()};
      return {tcEnum, prop.TypeName()};
    case tkFloat:
      return {tcFloat, prop.TypeName()};
    case tkSet:
      return {tcEnum, prop.TypeName()};
    case tkClass:
      return {tcClass, prop.TypeName()};
    case tkVariant:
      return {tcVariant, prop.TypeName()};
    default:
      // Includes 64-bit integers. They keep their full width, because the property helper reads by
      // the property's kind, not by this code.
      return {tcInteger, prop.TypeName()};
  }
}

}  // namespace

TfsClassVariable::TfsClassVariable(const TClassInfo* classRef, std::string ancestor)
    : TfsCustomVariable(classRef->Name(), classRef->Name(), tcClass),
      AncestorName(std::move(ancestor)),
      ClassRef(classRef) {
  for (const TPropInfo* prop : classRef->PropList()) {
    if (prop->Kind() == tkMethod) continue;
    auto [typeCode, typeName] = PropertyType(*prop);
    auto helper = std::make_unique<TfsPropertyHelper>(prop->Name(), std::move(typeName),
                                                      typeCode, classRef);
    // TfsPropertyHelper::SetValue relies on this flag to ignore assignments.
    helper->ReadOnly = !prop->IsWritable();
    AddMember(std::move(helper));
  }
  AddParam(std::make_unique<TfsParamItem>("", false, true, "Variant", tcVariant));
}

Variant TfsClassVariable::GetValue() {
  TfsParamItem* param = Param(0);
  Variant argument = param->Value;
  // Reset so that the next use without an argument creates an instance instead of casting the
  // previous object again.
  param->Value = Variant::Null();
  if (!argument.IsNull()) {
    CheckCast(argument);
    return argument;
  }
  // A new instance for the constructor member that follows in the path; the script frees it.
  return Variant::FromInt64Fit(ObjectToRef(ClassRef->CreateInstance(nullptr)));
}

void TfsClassVariable::CheckCast(const Variant& value) const {
  if (value.IsEmpty()) return;
  // An object reference is always an integer, so other values fail the cast; reference 0 gives a
  // null object and passes as nil.
  if (!value.IsInteger()) RaiseInvalidCast();
  const TObject* object = RefToObject(value.AsInt64());
  if (object != nullptr && !object->InheritsFrom(ClassRef)) RaiseInvalidCast();
}

// A class's own members are searched before its ancestor's, so a member hides an inherited one of
// the same name.
TfsCustomVariable* TfsClassVariable::FindMember(std::string_view name) const {
  const TfsClassVariable* cls = this;
  // The ancestry is short; the bound only guards against a class named as its own ancestor.
  for (int depth = 0; cls != nullptr && depth < 256; ++depth) {
    for (int i = 0; i < cls->MemberCount(); ++i) {
      TfsCustomVariable* member = cls->Member(i);
      if (member != nullptr && AnsiSameText(member->Name, name)) return member;
    }
    // Ancestors are resolved by name through the session, so a class without one offers only its
    // own members.
    if (cls->Session == nullptr) return nullptr;
    const TfsClassVariable* ancestor = cls->Session->FindClass(cls->AncestorName);
    if (ancestor == cls) return nullptr;
    cls = ancestor;
  }
  return nullptr;
}

}  // namespace qor
