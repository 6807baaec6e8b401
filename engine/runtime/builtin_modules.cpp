#include "engine/backend/sys_functions.h"
#include "engine/runtime/script.h"

namespace qor {

// The engine's own RTTI modules, in creation order. The system library module enters
// itself here once it is part of the engine.
void RegisterBuiltinRTTIModules() { RegisterRTTIModule(CreateRTTIModule<TfsSysFunctions>); }

}  // namespace qor
