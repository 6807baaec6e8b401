#include <string>

#include "platform/automation.h"
#include "platform/automation_internal.h"
#include "platform/exceptions.h"

namespace qor {

// Without a system object model, only registered factories create objects.
Variant CreateSystemOleObject(const std::string& /*progId*/) {
  throw EOleSysError(OleErrorText(CO_E_CLASSSTRING_CODE), CO_E_CLASSSTRING_CODE);
}

std::string SystemOleErrorText(int32_t code) { return StandardOleErrorText(code); }

}  // namespace qor
