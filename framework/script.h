// TVQScript, the base of a scripting Xtra: the method list a class declares,
// the method-table text built from it, the dispatch of a Lingo call to the
// published method of the method's name, and calls of Lingo movie handlers.
//
// A descendant supplies the class operation GetScriptInfo (and may supply
// InitializeClass), and publishes each declared method through its class
// information:
//
//   class TMyXtra : public TVQScript {
//     QOR_CLASS(TMyXtra, TVQScript)
//   public:
//     static void GetScriptInfo(TVQScriptInfo& info);
//     void greet(IVQArgList* args, IVQValue* result, bool& handled);
//   };
//   QOR_IMPLEMENT_CLASS(TMyXtra, .Method("greet", VQPublishedMethod<&TMyXtra::greet>()));
#pragma once

#include <string>
#include <vector>

#include "framework/moa/moa_xtra.h"
#include "framework/xtra_class.h"

namespace qor {

// Argument type codes of AddArg.
enum ArgTypeCode : int32_t {
  atNone = 0,
  atObject = 1,
  atInteger = 2,
  atString = 3,
  atFloat = 4,
  atRect = 5,
  atPoint = 6,
  atColor = 7,
  atSymbol = 8,
  atUnused = 9,
  atList = 10,
  atPropList = 11,
};

// Method kinds.
inline constexpr int32_t kMethodStar = 0;
inline constexpr int32_t kMethodPlus = 1;
inline constexpr int32_t kMethodPlain = 2;
inline constexpr int32_t kMethodNew = -1;
inline constexpr int32_t kMethodForget = -2;

class IVQScriptFunction : public virtual IVQUnknown {
public:
  // Appends an argument; returns this function, so that declarations chain.
  virtual IVQScriptFunction* AddArg(const std::string& name, int32_t typeCode) = 0;
};

class IVQScriptFunctions : public virtual IVQUnknown {
public:
  virtual IVQScriptFunction* AddStarMethod(const std::string& name, const std::string& comment) = 0;
  virtual IVQScriptFunction* AddPlusMethod(const std::string& name, const std::string& comment) = 0;
  virtual IVQScriptFunction* AddMethod(const std::string& name, const std::string& comment) = 0;
  // The host's method-table text; empty for an empty list.
  virtual std::string GetMsgTable(const std::string& xtraName) const = 0;
};

class TVQScriptFunction final : public TVQInterfacedObject, public IVQScriptFunction {
public:
  TVQScriptFunction(std::string name, std::string comment, int32_t kind)
      : Name(std::move(name)), Comment(std::move(comment)), Kind(kind) {}

  IVQScriptFunction* AddArg(const std::string& name, int32_t typeCode) override;

  std::string Name;
  std::string Comment;
  std::string ArgText;
  int32_t Kind;

private:
  ~TVQScriptFunction() override = default;
};

// The word an argument type code prints; "proplist" prints as "any" under
// Authorware.
std::string ArgTypeWord(int32_t typeCode, bool authorware);

class TVQScriptFunctions final : public TVQInterfacedObject, public IVQScriptFunctions {
public:
  TVQScriptFunctions() = default;

  IVQScriptFunction* AddStarMethod(const std::string& name, const std::string& comment) override {
    return Declare(name, comment, kMethodStar);
  }
  IVQScriptFunction* AddPlusMethod(const std::string& name, const std::string& comment) override {
    return Declare(name, comment, kMethodPlus);
  }
  IVQScriptFunction* AddMethod(const std::string& name, const std::string& comment) override {
    return Declare(name, comment, kMethodPlain);
  }
  std::string GetMsgTable(const std::string& xtraName) const override;
  // As GetMsgTable, for a given product.
  std::string MsgTable(const std::string& xtraName, bool authorware) const;

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  const TVQScriptFunction& Item(int32_t index) const { return *items_[static_cast<size_t>(index)]; }

private:
  ~TVQScriptFunctions() override = default;
  IVQScriptFunction* Declare(const std::string& name, const std::string& comment, int32_t kind);
  void Append(const std::string& name, const std::string& comment, int32_t kind);

  std::vector<VQPtr<TVQScriptFunction>> items_;
};

// Filled by a script class's GetScriptInfo; every field is zeroed (or nil)
// before the call except the method list, which the framework creates.
struct TVQScriptInfo {
  uint8_t Flags = 0;       // bit 0: safe for Shockwave
  std::string MsgTable;    // used only when the method list yields no text
  std::string XtraName;
  VQPtr<IVQScriptFunctions> Methods;
};

// The call state a published method receives beside the argument list.
struct TVQCallState {
  IVQValue* Result;
  bool Handled;
};

class TVQScript : public TVQClass, public IMoaMmXScript, public IMoaMmXScriptAux {
  QOR_CLASS(TVQScript, TVQClass)
public:
  TVQScript() = default;
  ~TVQScript() override = default;

  // Class operations.
  static void GetScriptInfo(TVQScriptInfo&) {}
  static void InitializeClass(TVQInitializeClassInfo&) {}

  // Runs when no published method handled a call; does nothing by default.
  virtual void DefaultCall(MoaLong methodIndex, IVQArgList* args, IVQValue* result);

  // Calls a Lingo movie handler with the list's elements; result is nil when
  // there is no player or the call failed.
  void CallHandler(IVQArgList* args, MoaMmSymbol handler, VQPtr<IVQValue>& result);

  // The method list used for dispatch; nil until the first call found it.
  TVQScriptFunctions* Methods() const noexcept { return methods_.get(); }

  QOR_VQ_FORWARD_UNKNOWN(TVQClass)
  MoaError MOA_CALL Call(MoaCallRecord* call) override;
  MoaError MOA_CALL Op3(MoaLong* out) override {
    if (out) *out = 0;
    return kMoaErrNone;
  }
  MoaError MOA_CALL Op4(MoaWord) override { return kMoaErrNone; }
  MoaError MOA_CALL Op5(MoaWord) override { return kMoaErrNone; }

protected:
  void* FindInterface(const MoaID& iid) override;

private:
  void Dispatch(MoaCallRecord& call, IMoaMmValue* services);
  std::string MethodName(MoaLong methodIndex);

  VQPtr<TVQScriptFunctions> methods_;
};

namespace script_detail {
template <class>
struct PublishedClass;
template <class C>
struct PublishedClass<void (C::*)(IVQArgList*, IVQValue*, bool&)> {
  using type = C;
};
} // namespace script_detail

// Adapts a member function void (T::*)(IVQArgList* args, IVQValue* result,
// bool& handled) to a published method of the class information.
template <auto Member>
PublishedMethod VQPublishedMethod() {
  using C = typename script_detail::PublishedClass<decltype(Member)>::type;
  return [](TObject* self, void* args, void* state) {
    auto* call = static_cast<TVQCallState*>(state);
    (static_cast<C*>(self)->*Member)(static_cast<IVQArgList*>(args), call->Result, call->Handled);
  };
}

} // namespace qor
