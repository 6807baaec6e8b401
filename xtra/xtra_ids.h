#pragma once
// The class identifiers of the qorScript Xtra.

#include "framework/moa/moa_types.h"

namespace qor {

// TmyScript, the scripting class.
inline constexpr MoaID kMyScriptClassID = MoaIDFromText("3F0C6A2E-7B41-4D8A-9E35-51A0C4D2B801");
// TVQRegister, the registration class.
inline constexpr MoaID kMyRegisterClassID = MoaIDFromText("3F0C6A2E-7B41-4D8A-9E35-51A0C4D2B802");

}  // namespace qor
