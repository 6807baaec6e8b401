/*
 * Turns a script's variant into at most one setter call on the Lingo value.
 */
#include "xtra/lingo_result.h"

#include "platform/date_time.h"

namespace qor {

void StoreLingoResult(const Variant& value, IVQValue& result) {
  switch (VarClassOf(value.VType())) {
    case VarClass::EmptyOrNull:
      result.SetString(std::string());
      break;
    case VarClass::String:
      result.SetString(value.StrRef());
      break;
    case VarClass::Integer:
      // The conversion runs before the setter, so a value too large, such as 3000000000, raises
      // with the result still untouched.
      result.SetInteger(value.AsInteger());
      break;
    case VarClass::Float:
      result.SetFloat(value.AsDouble());
      break;
    case VarClass::Date:
      result.SetString(DateTimeToStr(value.DateRef()));
      break;
    case VarClass::Boolean:
      result.SetBoolean(value.BoolRef());
      break;
    case VarClass::Other:
      break;
  }
}

}  // namespace qor
