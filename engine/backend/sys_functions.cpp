#include "engine/backend/sys_functions.h"

#include <memory>
#include <utility>

#include "engine/runtime/helpers.h"

namespace qor {

TfsSysFunctions::TfsSysFunctions(TfsScript* script) : TfsRTTIModule(script) {
  RegisterTypes();
  RegisterConstants();
  RegisterHelpers();
  RegisterExceptionVariables();
  RegisterLibraryFunctions();
  RegisterVariantKinds();
}

void TfsSysFunctions::RegisterTypes() {
  static const std::pair<const char*, TfsTypeCode> kTypes[] = {
      {"Byte", tcInteger},       {"Word", tcInteger},        {"Integer", tcInteger},
      {"Longint", tcInteger},    {"Cardinal", tcInteger},    {"TColor", tcInteger},
      {"Boolean", tcBoolean},    {"Real", tcFloat},          {"Single", tcFloat},
      {"Double", tcFloat},       {"Extended", tcFloat},      {"Currency", tcFloat},
      {"TDate", tcFloat},        {"TTime", tcFloat},         {"TDateTime", tcFloat},
      {"Char", tcChar},          {"String", tcString},       {"Variant", tcVariant},
      {"Pointer", tcVariant},    {"Array", tcArray},         {"Constructor", tcConstructor},
  };
  for (const auto& [name, code] : kTypes) Script->RegisterType(name, code);
}

void TfsSysFunctions::RegisterConstants() {
  Script->RegisterConstant("True", "Boolean", Variant(true));
  Script->RegisterConstant("False", "Boolean", Variant(false));
  Script->RegisterConstant("nil", "Variant", Variant(int32_t{0}));
  Script->RegisterConstant("Null", "Variant", Variant::Null());
}

void TfsSysFunctions::RegisterHelpers() {
  Script->AddItem("__StringHelper", std::make_unique<TfsStringHelper>());
  auto arrayHelper = std::make_unique<TfsArrayHelper>("__ArrayHelper", "", tcVariant);
  arrayHelper->AddParam(std::make_unique<TfsParamItem>("Index1", false, false, "Integer", tcInteger));
  for (const char* name : {"Index2", "Index3"}) {
    auto param = std::make_unique<TfsParamItem>(name, false, true, "Integer", tcInteger);
    param->DefaultValue = Variant(int32_t{0});
    arrayHelper->AddParam(std::move(param));
  }
  Script->AddItem("__ArrayHelper", std::move(arrayHelper));
}

void TfsSysFunctions::RegisterExceptionVariables() {
  Script->RegisterVariable("ExceptionClassName", "String", Variant(std::string()));
  Script->RegisterVariable("ExceptionMessage", "String", Variant(std::string()));
}

void TfsSysFunctions::RegisterLibraryFunctions() {}

void TfsSysFunctions::RegisterVariantKinds() {
  static const std::pair<const char*, int32_t> kKinds[] = {
      {"varEmpty", 0},     {"varNull", 1},       {"varSmallint", 2},  {"varInteger", 3},
      {"varSingle", 4},    {"varDouble", 5},     {"varCurrency", 6},  {"varDate", 7},
      {"varOleStr", 8},    {"varDispatch", 9},   {"varError", 10},    {"varBoolean", 11},
      {"varVariant", 12},  {"varUnknown", 13},   {"varShortInt", 16}, {"varByte", 17},
      {"varWord", 18},     {"varLongWord", 19},  {"varInt64", 20},    {"varStrArg", 72},
      {"varString", 256},  {"varAny", 257},      {"varTypeMask", 4095}, {"varArray", 8192},
      {"varByRef", 16384},
  };
  for (const auto& [name, value] : kKinds) Script->RegisterConstant(name, "Integer", Variant(value));
}

}  // namespace qor
