#include "xtra/lingo_result.h"

#include "platform/date_time.h"

namespace qor {

void StoreLingoResult(const Variant& value, IVQValue& result) {
  switch (value.VType()) {
    case varEmpty:
    case varNull:
      result.SetString(std::string());
      break;
    case varString:
    case varOleStr:
    case varStrArg:
      result.SetString(value.StrRef());
      break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      result.SetInteger(value.AsInteger());
      break;
    case varSingle:
    case varDouble:
    case varCurrency:
      result.SetFloat(value.AsDouble());
      break;
    case varDate:
      result.SetString(DateTimeToStr(value.DateRef()));
      break;
    case varBoolean:
      result.SetBoolean(value.BoolRef());
      break;
    default:
      break;
  }
}

}  // namespace qor
