#pragma once
// The system library module: the basic type names, the constants True, False, nil and Null,
// the two indexing helpers, the variables describing a caught exception, the library's
// functions and the Variant kind constants.

#include <string>

#include "engine/runtime/script.h"

namespace qor {

class TfsSysFunctions : public TfsRTTIModule {
 public:
  // Registers everything into the session, in the library's order.
  explicit TfsSysFunctions(TfsScript* script);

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
};

}  // namespace qor
