#include "engine/backend/sys_functions.h"
#include "engine/runtime/script.h"

namespace qor {

// The engine's own RTTI modules, in creation order: the system library.
void RegisterBuiltinRTTIModules() { RegisterRTTIModule(CreateRTTIModule<TfsSysFunctions>); }

}  // namespace qor
