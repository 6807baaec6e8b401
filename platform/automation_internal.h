#pragma once
// The system half of automation object creation (automation_win32.cpp, automation_posix.cpp).

#include <cstdint>
#include <string>

#include "platform/variant.h"

namespace qor {

// A new object of the system's class registered under the identifier; raises EOleSysError
// when there is none or it cannot be created.
Variant CreateSystemOleObject(const std::string& progId);

// The system's text for a result code; empty when it has none.
std::string SystemOleErrorText(int32_t code);

// The texts of the common automation result codes (the system's wording); empty for others.
std::string StandardOleErrorText(int32_t code);

}  // namespace qor
