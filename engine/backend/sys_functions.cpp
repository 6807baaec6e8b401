#include "engine/backend/sys_functions.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/runtime/helpers.h"
#include "engine/runtime/script_tools.h"
#include "platform/app_title.h"
#include "platform/automation.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/text_routines.h"

namespace qor {

// --- Registration --------------------------------------------------------------------------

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

void TfsSysFunctions::AddFunction(const char* declaration, const std::string& category,
                                  Callback callback) {
  Script->RegisterFunction(
      declaration, category, "",
      [this, callback](TObject* instance, const TClassInfo* classRef, Variant& result,
                       TfsMethodHelper* caller, const std::string& methodName) {
        (this->*callback)(instance, classRef, result, caller, methodName);
      });
}

void TfsSysFunctions::RegisterLibraryFunctions() {
  using T = TfsSysFunctions;
  AddFunction("function IntToStr(i: Integer): String", catConv, &T::CallConvert);
  AddFunction("function FloatToStr(e: Extended): String", catConv, &T::CallConvert);
  AddFunction("function DateToStr(e: Extended): String", catConv, &T::CallConvert);
  AddFunction("function TimeToStr(e: Extended): String", catConv, &T::CallConvert);
  AddFunction("function DateTimeToStr(e: Extended): String", catConv, &T::CallConvert);
  AddFunction("function VarToStr(v: Variant): String", catConv, &T::CallOther);
  AddFunction("function StrToInt(s: String): Integer", catConv, &T::CallParse);
  AddFunction("function StrToInt64(s: String): Integer", catConv, &T::CallParse);
  AddFunction("function StrToFloat(s: String): Extended", catConv, &T::CallParse);
  AddFunction("function StrToDate(s: String): Extended", catConv, &T::CallParse);
  AddFunction("function StrToTime(s: String): Extended", catConv, &T::CallParse);
  AddFunction("function StrToDateTime(s: String): Extended", catConv, &T::CallParse);

  AddFunction("function Format(Fmt: String; Args: array): String", catFormat, &T::CallFormat);
  AddFunction("function FormatFloat(Fmt: String; Value: Extended): String", catFormat,
              &T::CallFormat);
  AddFunction("function FormatDateTime(Fmt: String; DateTime: TDateTime): String", catFormat,
              &T::CallFormat);
  AddFunction("function FormatMaskText(EditMask: string; Value: string): string", catFormat,
              &T::CallFormat);

  AddFunction("function EncodeDate(Year, Month, Day: Word): TDateTime", catDate, &T::CallDate);
  AddFunction("procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", catDate,
              &T::CallDate);
  AddFunction("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", catDate,
              &T::CallDate);
  AddFunction("procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", catDate,
              &T::CallDate);
  AddFunction("function Date: TDateTime", catDate, &T::CallDate);
  AddFunction("function Time: TDateTime", catDate, &T::CallDate);
  AddFunction("function Now: TDateTime", catDate, &T::CallDate);
  AddFunction("function DayOfWeek(aDate: TDateTime): Integer", catDate, &T::CallDate);
  AddFunction("function IsLeapYear(Year: Word): Boolean", catDate, &T::CallDate);
  AddFunction("function DaysInMonth(nYear, nMonth: Integer): Integer", catDate, &T::CallDate);

  AddFunction("function Length(s: Variant): Integer", catString, &T::CallString);
  AddFunction("function Copy(s: String; from, count: Integer): String", catString,
              &T::CallString);
  AddFunction("function Pos(substr, s: String): Integer", catString, &T::CallString);
  AddFunction("procedure Delete(var s: String; from, count: Integer)", catString,
              &T::CallString);
  AddFunction("procedure DeleteStr(var s: String; from, count: Integer)", catString,
              &T::CallString);
  AddFunction("procedure Insert(s: String; var s2: String; pos: Integer)", catString,
              &T::CallString);
  AddFunction("function Uppercase(s: String): String", catString, &T::CallString);
  AddFunction("function Lowercase(s: String): String", catString, &T::CallString);
  AddFunction("function Trim(s: String): String", catString, &T::CallString);
  AddFunction("function NameCase(s: String): String", catString, &T::CallString);
  AddFunction("function CompareText(s, s1: String): Integer", catString, &T::CallString);
  AddFunction("function Chr(i: Integer): Char", catString, &T::CallString);
  AddFunction("function Ord(ch: Char): Integer", catString, &T::CallString);
  AddFunction("procedure SetLength(var S: Variant; L: Integer)", catString, &T::CallString);

  AddFunction("function Round(e: Extended): Integer", catMath, &T::CallMath);
  AddFunction("function Trunc(e: Extended): Integer", catMath, &T::CallMath);
  AddFunction("function Int(e: Extended): Integer", catMath, &T::CallMath);
  AddFunction("function Frac(X: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Sqrt(e: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Abs(e: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Sin(e: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Cos(e: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function ArcTan(X: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Tan(X: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Exp(X: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Ln(X: Extended): Extended", catMath, &T::CallMath);
  AddFunction("function Pi: Extended", catMath, &T::CallMath);

  AddFunction("procedure Inc(var i: Integer; incr: Integer = 1)", catOther, &T::CallOther);
  AddFunction("procedure Dec(var i: Integer; decr: Integer = 1)", catOther, &T::CallOther);
  AddFunction("procedure RaiseException(Param: String)", catOther, &T::CallOther);
  AddFunction("procedure ShowMessage(Msg: Variant)", catOther, &T::CallOther);
  AddFunction("procedure Randomize", catOther, &T::CallOther);
  AddFunction("function Random: Extended", catOther, &T::CallOther);
  AddFunction("function ValidInt(cInt: String): Boolean", catOther, &T::CallOther);
  AddFunction("function ValidFloat(cFlt: String): Boolean", catOther, &T::CallOther);
  AddFunction("function ValidDate(cDate: String): Boolean", catOther, &T::CallOther);
  AddFunction("function CreateOleObject(ClassName: String): Variant", catOther, &T::CallOther);
  AddFunction("function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", catOther,
              &T::CallOther);
  AddFunction("function VarType(V: Variant): Integer", catOther, &T::CallOther);
}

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

// --- Routines ------------------------------------------------------------------------------

namespace {

// The parameters of one call, by position.
class Args {
 public:
  explicit Args(TfsMethodHelper* caller) : caller_(caller) {}

  // The value of parameter i; Null for a parameter the routine's declaration does not have.
  const Variant& operator[](int i) const {
    static const Variant kMissing = Variant::Null();
    return caller_ && i < caller_->ParamCount() ? caller_->ParamValue(i) : kMissing;
  }
  std::string Text(int i) const { return (*this)[i].AsString(); }
  // The text of parameter i without a copy when it already is a string.
  std::string_view TextView(int i, std::string& storage) const {
    const Variant& value = (*this)[i];
    if (value.IsString()) return value.StrRef();
    storage = value.AsString();
    return storage;
  }
  int32_t Int(int i) const { return (*this)[i].AsInteger(); }
  int64_t Int64(int i) const { return (*this)[i].AsInt64(); }
  double Float(int i) const { return (*this)[i].AsDouble(); }
  double DateTime(int i) const { return (*this)[i].AsDate(); }
  // Stores into a by-reference parameter.
  void Set(int i, const Variant& value) const {
    if (caller_ && i < caller_->ParamCount()) caller_->SetParam(i, value);
  }

 private:
  TfsMethodHelper* caller_;
};

using Routine = void (*)(Variant& result, const Args& args);

struct NamedRoutine {
  std::string_view name;
  Routine run;
};

// Runs the first routine of that name; nothing when none matches.
template <size_t N>
void Dispatch(const NamedRoutine (&routines)[N], std::string_view name, Variant& result,
              TfsMethodHelper* caller) {
  for (const NamedRoutine& routine : routines) {
    if (routine.name == name) {
      routine.run(result, Args(caller));
      return;
    }
  }
}

// A floating result: an infinite one from finite input overflowed, a NaN one from a
// number is an invalid operation.
double CheckedFloat(double value, double input) {
  if (std::isinf(value) && std::isfinite(input)) throw EOverflow(kMsgOverflow);
  if (std::isnan(value) && !std::isnan(input)) throw EInvalidOp(kMsgInvalidOp);
  return value;
}

// --- Conversion

void IntToStrRoutine(Variant& r, const Args& a) { r = IntToStr(a.Int64(0)); }
void FloatToStrRoutine(Variant& r, const Args& a) { r = FloatToStr(a.Float(0)); }
void DateToStrRoutine(Variant& r, const Args& a) { r = DateToStr(a.DateTime(0)); }
void TimeToStrRoutine(Variant& r, const Args& a) { r = TimeToStr(a.DateTime(0)); }
void DateTimeToStrRoutine(Variant& r, const Args& a) { r = DateTimeToStr(a.DateTime(0)); }

void StrToIntRoutine(Variant& r, const Args& a) { r = Variant(StrToInt(a.Text(0))); }
void StrToInt64Routine(Variant& r, const Args& a) { r = Variant(StrToInt64(a.Text(0))); }
void StrToFloatRoutine(Variant& r, const Args& a) { r = Variant(StrToFloat(a.Text(0))); }
void StrToDateRoutine(Variant& r, const Args& a) { r = Variant::FromDate(StrToDate(a.Text(0))); }
void StrToTimeRoutine(Variant& r, const Args& a) { r = Variant::FromDate(StrToTime(a.Text(0))); }
void StrToDateTimeRoutine(Variant& r, const Args& a) {
  r = Variant::FromDate(StrToDateTime(a.Text(0)));
}

// --- Formatting

void FormatRoutine(Variant& r, const Args& a) {
  const std::string format = a.Text(0);
  TfsFormatArgs args = MakeFormatArgs(a[1]);
  r = Format(format, args);
  FreeFormatArgs(args);
}
void FormatFloatRoutine(Variant& r, const Args& a) { r = FormatFloat(a.Text(0), a.Float(1)); }
void FormatDateTimeRoutine(Variant& r, const Args& a) {
  r = FormatDateTime(a.Text(0), a.DateTime(1));
}
void FormatMaskTextRoutine(Variant& r, const Args& a) {
  r = FormatMaskText(a.Text(0), a.Text(1));
}

// --- Dates

void EncodeDateRoutine(Variant& r, const Args& a) {
  r = Variant::FromDate(EncodeDate(a.Int(0), a.Int(1), a.Int(2)));
}
void EncodeTimeRoutine(Variant& r, const Args& a) {
  r = Variant::FromDate(EncodeTime(a.Int(0), a.Int(1), a.Int(2), a.Int(3)));
}
void DecodeDateRoutine(Variant&, const Args& a) {
  uint16_t year = 0, month = 0, day = 0;
  DecodeDate(a.DateTime(0), year, month, day);
  a.Set(1, Variant::FromWord(year));
  a.Set(2, Variant::FromWord(month));
  a.Set(3, Variant::FromWord(day));
}
void DecodeTimeRoutine(Variant&, const Args& a) {
  uint16_t hour = 0, min = 0, sec = 0, msec = 0;
  DecodeTime(a.DateTime(0), hour, min, sec, msec);
  a.Set(1, Variant::FromWord(hour));
  a.Set(2, Variant::FromWord(min));
  a.Set(3, Variant::FromWord(sec));
  a.Set(4, Variant::FromWord(msec));
}
void DateRoutine(Variant& r, const Args&) { r = Variant::FromDate(Date()); }
void TimeRoutine(Variant& r, const Args&) { r = Variant::FromDate(Time()); }
void NowRoutine(Variant& r, const Args&) { r = Variant::FromDate(Now()); }
void DayOfWeekRoutine(Variant& r, const Args& a) {
  r = Variant::FromWord(static_cast<uint16_t>(DayOfWeek(a.DateTime(0))));
}
void IsLeapYearRoutine(Variant& r, const Args& a) { r = Variant(IsLeapYear(a.Int(0))); }
void DaysInMonthRoutine(Variant& r, const Args& a) {
  const int days = DaysInMonth(a.Int(0), a.Int(1));
  if (days == 0) throw ERangeError(kMsgRangeError);  // month outside 1..12
  r = Variant(int32_t{days});
}

// --- Strings

void LengthRoutine(Variant& r, const Args& a) {
  const Variant& value = a[0];
  if (value.IsArray()) {
    r = Variant(static_cast<int32_t>(int64_t{value.ArrayHighBound(1)} - value.ArrayLowBound(1) + 1));
    return;
  }
  std::string storage;
  r = Variant(static_cast<int32_t>(a.TextView(0, storage).size()));
}
void CopyRoutine(Variant& r, const Args& a) {
  std::string storage;
  r = Copy(a.TextView(0, storage), a.Int64(1), a.Int64(2));
}
void PosRoutine(Variant& r, const Args& a) {
  std::string sub, text;
  r = Variant(static_cast<int32_t>(Pos(a.TextView(0, sub), a.TextView(1, text))));
}
void DeleteRoutine(Variant&, const Args& a) {
  std::string text = a.Text(0);
  Delete(text, a.Int64(1), a.Int64(2));
  a.Set(0, Variant(std::move(text)));
}
void InsertRoutine(Variant&, const Args& a) {
  std::string source;
  std::string text = a.Text(1);
  Insert(a.TextView(0, source), text, a.Int64(2));
  a.Set(1, Variant(std::move(text)));
}
void UppercaseRoutine(Variant& r, const Args& a) {
  std::string storage;
  r = AnsiUpperCase(a.TextView(0, storage));
}
void LowercaseRoutine(Variant& r, const Args& a) {
  std::string storage;
  r = AnsiLowerCase(a.TextView(0, storage));
}
void TrimRoutine(Variant& r, const Args& a) {
  std::string storage;
  r = Trim(a.TextView(0, storage));
}

// Lower case, with the first character and every character after a blank (from the second
// position on, up to the one before last) in upper case.
std::string NameCase(std::string_view s) {
  std::string result = AnsiLowerCase(s);
  if (s.empty()) return result;
  result[0] = AnsiUpperChar(s[0]);
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == ' ') result[i + 1] = AnsiUpperChar(s[i + 1]);
  }
  return result;
}

void NameCaseRoutine(Variant& r, const Args& a) {
  std::string storage;
  r = NameCase(a.TextView(0, storage));
}
void CompareTextRoutine(Variant& r, const Args& a) {
  std::string first, second;
  r = Variant(int32_t{CompareText(a.TextView(0, first), a.TextView(1, second))});
}
void ChrRoutine(Variant& r, const Args& a) { r = Chr(a.Int64(0)); }
void OrdRoutine(Variant& r, const Args& a) {
  std::string storage;
  r = Variant::FromByte(Ord(a.TextView(0, storage)));
}
void SetLengthRoutine(Variant&, const Args& a) {
  const Variant& value = a[0];
  const int64_t length = a.Int64(1);
  if (value.IsString()) {
    if (length > kMaxScriptStringLength) throw EOutOfMemory("Out of memory");
    std::string text = value.StrRef();
    text.resize(static_cast<size_t>(length < 0 ? 0 : length), '\0');
    a.Set(0, Variant(std::move(text)));
    return;
  }
  if (length - 1 < INT32_MIN || length - 1 > INT32_MAX)
    throw EVariantArrayCreateError(kMsgVarArrayCreate);
  Variant array = value;
  array.ArrayRedim(static_cast<int32_t>(length - 1));
  a.Set(0, array);
}

// --- Mathematics

void RoundRoutine(Variant& r, const Args& a) { r = Variant::FromInt64Fit(Round(a.Float(0))); }
void TruncRoutine(Variant& r, const Args& a) { r = Variant::FromInt64Fit(Trunc(a.Float(0))); }
void IntRoutine(Variant& r, const Args& a) { r = Variant(Int(a.Float(0))); }
void FracRoutine(Variant& r, const Args& a) { r = Variant(Frac(a.Float(0))); }
void SqrtRoutine(Variant& r, const Args& a) {
  const double x = a.Float(0);
  r = Variant(CheckedFloat(std::sqrt(x), x));
}
void AbsRoutine(Variant& r, const Args& a) { r = Variant(std::fabs(a.Float(0))); }
void SinRoutine(Variant& r, const Args& a) {
  const double x = a.Float(0);
  r = Variant(CheckedFloat(std::sin(x), x));
}
void CosRoutine(Variant& r, const Args& a) {
  const double x = a.Float(0);
  r = Variant(CheckedFloat(std::cos(x), x));
}
void ArcTanRoutine(Variant& r, const Args& a) { r = Variant(std::atan(a.Float(0))); }
void TanRoutine(Variant& r, const Args& a) {
  const double x = a.Float(0);
  r = Variant(CheckedFloat(std::sin(x) / std::cos(x), x));
}
void ExpRoutine(Variant& r, const Args& a) {
  const double x = a.Float(0);
  r = Variant(CheckedFloat(std::exp(x), x));
}
void LnRoutine(Variant& r, const Args& a) {
  const double x = a.Float(0);
  if (x == 0) throw EZeroDivide(kMsgZeroDivide);
  r = Variant(CheckedFloat(std::log(x), x));
}
void PiRoutine(Variant& r, const Args&) { r = Variant(3.1415926535897932385); }

// --- Other

void IncRoutine(Variant&, const Args& a) { a.Set(0, a[0] + a[1]); }
void DecRoutine(Variant&, const Args& a) { a.Set(0, a[0] - a[1]); }
void RaiseExceptionRoutine(Variant&, const Args& a) { throw Exception(a.Text(0)); }
void ShowMessageRoutine(Variant&, const Args& a) {
  ShowMessageBox(a.Text(0), ApplicationTitle());
}
void RandomizeRoutine(Variant&, const Args&) { Randomize(); }
void RandomRoutine(Variant& r, const Args&) { r = Variant(Random()); }

// The parameter's text; false when it has none.
bool TryText(const Args& a, int i, std::string& text) {
  const Variant& value = a[i];
  if (value.IsString()) {
    text = value.StrRef();
    return true;
  }
  if (value.IsNull() || value.IsArray() || value.IsDispatch() || value.VType() == varUnknown ||
      value.VType() == varError)
    return false;
  text = value.AsString();
  return true;
}
void ValidIntRoutine(Variant& r, const Args& a) {
  std::string text;
  int32_t value = 0;
  r = Variant(TryText(a, 0, text) && TryStrToInt(text, value));
}
void ValidFloatRoutine(Variant& r, const Args& a) {
  std::string text;
  double value = 0;
  r = Variant(TryText(a, 0, text) && TryStrToFloat(text, value));
}
void ValidDateRoutine(Variant& r, const Args& a) {
  std::string text;
  double value = 0;
  r = Variant(TryText(a, 0, text) && TryStrToDate(text, value));
}
void CreateOleObjectRoutine(Variant& r, const Args& a) { r = CreateOleObject(a.Text(0)); }
void VarArrayCreateRoutine(Variant& r, const Args& a) {
  const Variant& boundsValue = a[0];
  if (!boundsValue.IsArray()) throw EVariantArrayCreateError(kMsgVarArrayCreate);
  const std::span<const Variant> elements = boundsValue.ArrayElements();
  if (elements.empty() || elements.size() > 6 || elements.size() % 2 != 0)
    throw EVariantArrayCreateError(kMsgVarArrayCreate);
  int32_t bounds[6] = {};
  for (size_t i = 0; i < elements.size(); ++i) bounds[i] = elements[i].AsInteger();
  const int32_t kind = a.Int(1);
  if (kind < 0 || kind > varTypeMask) throw EVariantArrayCreateError(kMsgVarArrayCreate);
  r = Variant::ArrayCreate(std::span<const int32_t>(bounds, elements.size()),
                           static_cast<uint16_t>(kind));
}
void VarToStrRoutine(Variant& r, const Args& a) { r = a[0].ToStr(); }
void VarTypeRoutine(Variant& r, const Args& a) { r = Variant::FromWord(a[0].VType()); }

const NamedRoutine kConvertRoutines[] = {
    {"INTTOSTR", IntToStrRoutine},   {"FLOATTOSTR", FloatToStrRoutine},
    {"DATETOSTR", DateToStrRoutine}, {"TIMETOSTR", TimeToStrRoutine},
    {"DATETIMETOSTR", DateTimeToStrRoutine},
};

const NamedRoutine kParseRoutines[] = {
    {"STRTOINT", StrToIntRoutine},     {"STRTOINT64", StrToInt64Routine},
    {"STRTOFLOAT", StrToFloatRoutine}, {"STRTODATE", StrToDateRoutine},
    {"STRTOTIME", StrToTimeRoutine},   {"STRTODATETIME", StrToDateTimeRoutine},
};

const NamedRoutine kFormatRoutines[] = {
    {"FORMAT", FormatRoutine},
    {"FORMATFLOAT", FormatFloatRoutine},
    {"FORMATDATETIME", FormatDateTimeRoutine},
    {"FORMATMASKTEXT", FormatMaskTextRoutine},
};

const NamedRoutine kDateRoutines[] = {
    {"ENCODEDATE", EncodeDateRoutine}, {"ENCODETIME", EncodeTimeRoutine},
    {"DECODEDATE", DecodeDateRoutine}, {"DECODETIME", DecodeTimeRoutine},
    {"DATE", DateRoutine},             {"TIME", TimeRoutine},
    {"NOW", NowRoutine},               {"DAYOFWEEK", DayOfWeekRoutine},
    {"ISLEAPYEAR", IsLeapYearRoutine}, {"DAYSINMONTH", DaysInMonthRoutine},
};

const NamedRoutine kStringRoutines[] = {
    {"LENGTH", LengthRoutine},       {"COPY", CopyRoutine},
    {"POS", PosRoutine},             {"DELETE", DeleteRoutine},
    {"DELETESTR", DeleteRoutine},    {"INSERT", InsertRoutine},
    {"UPPERCASE", UppercaseRoutine}, {"LOWERCASE", LowercaseRoutine},
    {"TRIM", TrimRoutine},           {"NAMECASE", NameCaseRoutine},
    {"COMPARETEXT", CompareTextRoutine}, {"CHR", ChrRoutine},
    {"ORD", OrdRoutine},             {"SETLENGTH", SetLengthRoutine},
};

const NamedRoutine kMathRoutines[] = {
    {"ROUND", RoundRoutine}, {"TRUNC", TruncRoutine},   {"INT", IntRoutine},
    {"FRAC", FracRoutine},   {"SQRT", SqrtRoutine},     {"ABS", AbsRoutine},
    {"SIN", SinRoutine},     {"COS", CosRoutine},       {"ARCTAN", ArcTanRoutine},
    {"TAN", TanRoutine},     {"EXP", ExpRoutine},       {"LN", LnRoutine},
    {"PI", PiRoutine},
};

const NamedRoutine kOtherRoutines[] = {
    {"INC", IncRoutine},
    {"DEC", DecRoutine},
    {"RAISEEXCEPTION", RaiseExceptionRoutine},
    {"SHOWMESSAGE", ShowMessageRoutine},
    {"RANDOMIZE", RandomizeRoutine},
    {"RANDOM", RandomRoutine},
    {"VALIDINT", ValidIntRoutine},
    {"VALIDFLOAT", ValidFloatRoutine},
    {"VALIDDATE", ValidDateRoutine},
    {"CREATEOLEOBJECT", CreateOleObjectRoutine},
    {"VARARRAYCREATE", VarArrayCreateRoutine},
    {"VARTOSTR", VarToStrRoutine},
    {"VARTYPE", VarTypeRoutine},
};

}  // namespace

// --- Callbacks -----------------------------------------------------------------------------

void TfsSysFunctions::CallConvert(TObject*, const TClassInfo*, Variant& result,
                                  TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kConvertRoutines, methodName, result, caller);
}

void TfsSysFunctions::CallParse(TObject*, const TClassInfo*, Variant& result,
                                TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kParseRoutines, methodName, result, caller);
}

void TfsSysFunctions::CallFormat(TObject*, const TClassInfo*, Variant& result,
                                 TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kFormatRoutines, methodName, result, caller);
}

void TfsSysFunctions::CallDate(TObject*, const TClassInfo*, Variant& result,
                               TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kDateRoutines, methodName, result, caller);
}

void TfsSysFunctions::CallString(TObject*, const TClassInfo*, Variant& result,
                                 TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kStringRoutines, methodName, result, caller);
}

void TfsSysFunctions::CallMath(TObject*, const TClassInfo*, Variant& result,
                               TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kMathRoutines, methodName, result, caller);
}

void TfsSysFunctions::CallOther(TObject*, const TClassInfo*, Variant& result,
                                TfsMethodHelper* caller, const std::string& methodName) {
  Dispatch(kOtherRoutines, methodName, result, caller);
}

}  // namespace qor
