#pragma once
// Helpers (items acting on the value before them in an access path) and host classes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/variables.h"
#include "platform/class_info.h"
#include "platform/object.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;
class TfsMethodHelper;

// Call event of a host function: instance (null when the parent value is Null), class
// reference, result to fill, the helper (parameters are read and written through it), the
// function's name in upper case.
using TfsCallMethodEvent =
    std::function<void(TObject* Instance, const TClassInfo* ClassRef, Variant& Result,
                       TfsMethodHelper* Caller, const std::string& MethodName)>;
// Array call event: as above, with the parameter array (filled with the parameters' values
// before the call, by-reference parameters copied back from it after).
using TfsCallArrayMethodEvent =
    std::function<void(TObject* Instance, const TClassInfo* ClassRef, Variant& Result,
                       Variant& Params, const std::string& MethodName)>;

// Common base of helpers. The access path sets the context before each use.
class TfsCustomHelper : public TfsCustomVariable {
 public:
  using TfsCustomVariable::TfsCustomVariable;

  TfsCustomVariable* ParentRef = nullptr;  // item of the previous step; not owned
  Variant ParentValue;                     // running value of the path before this step
  TfsScript* Session = nullptr;            // session the access path was built in
};

// Element of the Variant array held in the parent item's Value, indexed by the parameters
// (one to three dimensions).
class TfsArrayHelper : public TfsCustomHelper {
 public:
  using TfsCustomHelper::TfsCustomHelper;

  Variant GetValue() override;
  void SetValue(const Variant& value) override;
};

// A character of a string that no string variable holds ("__StringHelper").
class TfsStringHelper : public TfsCustomHelper {
 public:
  // Named "__StringHelper", tcChar, one required integer parameter.
  TfsStringHelper();

  Variant GetValue() override;
  void SetValue(const Variant& value) override;
};

// A published property of a host object.
class TfsPropertyHelper : public TfsCustomHelper {
 public:
  TfsPropertyHelper(std::string name, std::string typeName, TfsTypeCode typeCode,
                    const TClassInfo* classRef);

  Variant GetValue() override;
  void SetValue(const Variant& value) override;

  const TClassInfo* ClassRef;
  bool IsPublished = true;
};

// A host function or method, made from a declaration text.
class TfsMethodHelper : public TfsCustomHelper {
 public:
  TfsMethodHelper(std::string_view declaration, TfsScript* session);

  // The call.
  Variant GetValue() override;
  void SetValue(const Variant& value) override;

  // Parameter access for call events. Index ParamCount() reads the set-value buffer.
  Variant GetParam(int index) const;
  const Variant& ParamValue(int index) const noexcept;  // no copy; index < ParamCount()
  void SetParam(int index, const Variant& value);

  std::string Category;
  const TClassInfo* ClassRef = nullptr;  // null for functions of no class
  std::string Description;
  bool IndexMethod = false;  // indexed property
  TfsCallArrayMethodEvent OnCallArray;
  TfsCallMethodEvent OnCall;
  Variant SetValueBuffer;
  std::string Syntax;  // the declaration text
  Variant ParamArray;  // one element per parameter (when there are parameters)

 private:
  std::string upperName_;  // Name in upper case, as the call events receive it
};

// A component owned by a registered component.
class TfsComponentHelper : public TfsCustomHelper {
 public:
  explicit TfsComponentHelper(TComponent* component);

  Variant GetValue() override;

  TComponent* Component;  // not owned
};

// A host class: its published properties, owned components and other members. Used like a
// function, it is a type cast (with an object argument) or allocates an instance.
class TfsClassVariable : public TfsCustomVariable {
 public:
  TfsClassVariable(const TClassInfo* classRef, std::string ancestor);

  // With an argument, a type cast: the object passes unchanged when it is nil or of this
  // class (or a descendant); else EInvalidCast "Invalid class typecast". Without one, a new
  // instance for the constructor member that follows.
  Variant GetValue() override;

  // A member by name (no case), first match, through the ancestors; null when none.
  TfsCustomVariable* FindMember(std::string_view name) const;
  // Appends a member and returns it.
  template <class T>
  T* AddMember(std::unique_ptr<T> member) {
    T* result = member.get();
    Members.Add(std::move(member));
    return result;
  }
  int MemberCount() const noexcept { return Members.Count(); }
  TfsCustomVariable* Member(int index) const noexcept {
    return Members.ItemAs<TfsCustomVariable>(index);
  }

  std::string AncestorName;
  const TClassInfo* ClassRef;
  TfsCustomVariable* DefProperty = nullptr;  // not owned
  TfsItemList Members;                       // owned
  TfsScript* Session = nullptr;

 private:
  void CheckCast(const Variant& value) const;
};

}  // namespace qor
