#pragma once
// The system library module: the basic type names, the constants True, False, nil and Null,
// the two indexing helpers, the variables describing a caught exception, the library's
// functions and the Variant kind constants.

#include <string>

#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"

namespace qor {

class TfsSysFunctions : public TfsRTTIModule {
 public:
  // Registers everything into the session, in the library's order.
  explicit TfsSysFunctions(TfsScript* script);

  using Callback = void (TfsSysFunctions::*)(TObject*, const TClassInfo*, Variant&,
                                             TfsMethodHelper*, const std::string&);

  // Callbacks of the function groups. Each runs the routine whose upper-case name it is
  // given, reading and writing the parameters through the caller; an unknown name leaves
  // the result untouched.
  void CallConvert(TObject* instance, const TClassInfo* classRef, Variant& result,
                   TfsMethodHelper* caller, const std::string& methodName);
  void CallParse(TObject* instance, const TClassInfo* classRef, Variant& result,
                 TfsMethodHelper* caller, const std::string& methodName);
  void CallFormat(TObject* instance, const TClassInfo* classRef, Variant& result,
                  TfsMethodHelper* caller, const std::string& methodName);
  void CallDate(TObject* instance, const TClassInfo* classRef, Variant& result,
                TfsMethodHelper* caller, const std::string& methodName);
  void CallString(TObject* instance, const TClassInfo* classRef, Variant& result,
                  TfsMethodHelper* caller, const std::string& methodName);
  void CallMath(TObject* instance, const TClassInfo* classRef, Variant& result,
                TfsMethodHelper* caller, const std::string& methodName);
  void CallOther(TObject* instance, const TClassInfo* classRef, Variant& result,
                 TfsMethodHelper* caller, const std::string& methodName);

  // Category texts passed with each function.
  std::string catString = "ctString";
  std::string catDate = "ctDate";
  std::string catConv = "ctConv";
  std::string catFormat = "ctFormat";
  std::string catMath = "ctMath";
  std::string catOther = "ctOther";

 private:
  void RegisterTypes();
  void RegisterConstants();
  void RegisterHelpers();
  void RegisterExceptionVariables();
  // The library's functions, in the order of their groups.
  void RegisterLibraryFunctions();
  void RegisterVariantKinds();
  // RegisterFunction with the callback bound to this module.
  void AddFunction(const char* declaration, const std::string& category, Callback callback);
};

// The longest string SetLength makes; longer requests raise EOutOfMemory.
inline constexpr int64_t kMaxScriptStringLength = int64_t{1} << 28;

}  // namespace qor
