// The library's start-up: the scripting class enters the class registry first, the
// registration class after it.
#include "framework/class_registry.h"
#include "xtra/my_script.h"
#include "xtra/xtra_ids.h"

namespace qor {

namespace {

[[maybe_unused]] const bool gClassesRegistered = [] {
  RegisterXtraClass<TmyScript>(kMyScriptClassID);
  RegisterXtraClass<TVQRegister>(kMyRegisterClassID);
  return true;
}();

}  // namespace

}  // namespace qor
