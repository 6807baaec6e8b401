#include "engine/runtime/script_tools.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/frontend/tokenizer.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "platform/exceptions.h"
#include "platform/float_text.h"
#include "platform/locale.h"
#include "platform/text_compare.h"
#include "platform/text_routines.h"

namespace qor {

// --- Types ---------------------------------------------------------------------------------

TfsTypeRec::TfsTypeRec(TfsTypeCode typeCode, std::string_view typeName)
    : TypeCode(typeCode), TypeName(typeName.substr(0, 32)) {}

TfsTypeCode TypeCodeOf(const TfsScript* session, std::string_view typeName) {
  const TfsCustomVariable* item = session != nullptr ? session->Find(typeName) : nullptr;
  return item != nullptr ? item->TypeCode : tcClass;
}

bool ClassAccepts(const TfsScript* session, std::string_view targetClass,
                  std::string_view sourceClass) {
  if (session == nullptr) return false;
  const TfsClassVariable* target = session->FindClass(targetClass);
  const TfsClassVariable* source = session->FindClass(sourceClass);
  if (target == nullptr || source == nullptr) return false;
  if (target == source) return true;
  return source->ClassRef != nullptr && target->ClassRef != nullptr &&
         source->ClassRef->InheritsFrom(target->ClassRef);
}

bool TypesCompatible(const TfsTypeRec& target, const TfsTypeRec& source, const TfsScript* session) {
  const TfsTypeCode s = source.TypeCode;
  switch (target.TypeCode) {
    case tcInteger:
      return s == tcInteger || s == tcFloat || s == tcVariant || s == tcEnum;
    case tcBoolean:
      return s == tcBoolean || s == tcVariant;
    case tcFloat:
      return s == tcInteger || s == tcFloat || s == tcVariant;
    case tcChar:
    case tcString:
      return s == tcChar || s == tcString || s == tcVariant;
    case tcClass:
      return s == tcVariant ||
             (s == tcClass && ClassAccepts(session, target.TypeName, source.TypeName));
    case tcArray:
      return s == tcArray || s == tcVariant;
    case tcVariant:
      return true;
    case tcEnum:
      return s == tcInteger || s == tcVariant ||
             (s == tcEnum && AnsiSameText(target.TypeName, source.TypeName));
    default:
      return false;
  }
}

bool AssignmentCompatible(const TfsTypeRec& target, const TfsTypeRec& source,
                          const TfsScript* session) {
  if (target.TypeCode == tcInteger && source.TypeCode == tcFloat) return false;
  return TypesCompatible(target, source, session);
}

bool AssignmentCompatible(const TfsCustomVariable* target, const TfsCustomVariable* source,
                          const TfsScript* session) {
  return AssignmentCompatible(TfsTypeRec(target->TypeCode, target->TypeName),
                              TfsTypeRec(source->TypeCode, source->TypeName), session);
}

// --- Literals ------------------------------------------------------------------------------

namespace {

// Optional sign, then decimal digits or "$" and hex digits, nothing else; fits 64 bits.
bool ReadInt64Literal(std::string_view text, int64_t& result) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return false;
  uint64_t value = 0;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
    const uint64_t base = hex ? 16 : 10;
    if (hex) {
      // Hexadecimal gives the bit pattern: up to 16 digits.
      if (value >> 60 != 0) return false;
    } else if (value > (limit - digit) / base) {
      return false;
    }
    value = value * base + digit;
  }
  result = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
  return true;
}

}  // namespace

Variant LiteralToVariant(std::string_view text) {
  if (text.empty()) return Variant::Null();
  if (text.front() == '\'') {
    if (text.size() < 2) return Variant(std::string());
    return Variant(text.substr(1, text.size() - 2));
  }
  int64_t integer = 0;
  if (ReadInt64Literal(text, integer)) return Variant::FromInt64Fit(integer);
  std::string number(text);
  const char separator = CurrentFormatSettings().DecimalSeparator;
  if (separator != '.') {
    const size_t dot = number.find('.');
    if (dot != std::string::npos) number[dot] = separator;
  }
  return Variant(StrToFloat(number));
}

// --- Declarations --------------------------------------------------------------------------

namespace {

[[noreturn]] void RaiseBadDeclaration(std::string_view text) {
  throw EConvertError("Invalid declaration '" + std::string(text) + "'");
}

std::string Lower(std::string_view text) {
  return LowerCase(text);
}

// The word after the last colon of the declaration.
std::string ResultTypeName(std::string_view text) {
  const size_t colon = text.rfind(':');
  const size_t close = text.rfind(')');
  if (colon == std::string_view::npos || (close != std::string_view::npos && close > colon))
    RaiseBadDeclaration(text);
  TfsParser reader;
  reader.SetText(text.substr(colon + 1));
  std::string_view word = reader.ReadWord();
  if (word.empty()) RaiseBadDeclaration(text);
  return std::string(word);
}

// One symbol after the blanks; empty at the end of the text.
std::string_view NextSymbol(TfsParser& reader) {
  reader.SkipBlanks();
  return reader.ReadSymbol();
}

// "=" and a default value: a number, a string, "-" and a number, or a name whose item's
// value is taken. Null when there is no "=".
Variant ReadDefaultValue(TfsParser& reader, const TfsScript* session, std::string_view text) {
  const int start = reader.Position();
  if (NextSymbol(reader) != "=") {
    reader.SetPosition(start);
    return Variant::Null();
  }
  std::string literal = reader.ReadNumber();
  if (literal.empty()) literal = reader.ReadString();
  if (literal.empty()) {
    const int minusAt = reader.Position();
    if (NextSymbol(reader) == "-") {
      const std::string number = reader.ReadNumber();
      if (number.empty()) RaiseBadDeclaration(text);
      literal = "-" + number;
    } else {
      reader.SetPosition(minusAt);
    }
  }
  if (!literal.empty()) return LiteralToVariant(literal);
  const std::string_view name = reader.ReadWord();
  if (name.empty()) RaiseBadDeclaration(text);
  const TfsCustomVariable* item = session != nullptr ? session->Find(name) : nullptr;
  return item != nullptr ? item->Value : Variant::Null();
}

// Reads the parameter groups after "("; returns at the closing ")".
void ReadParameters(TfsParser& reader, TfsCustomVariable& item, const TfsScript* session,
                    std::string_view text) {
  for (;;) {
    std::vector<std::string> names;
    bool byReference = false;
    for (;;) {
      const std::string_view word = reader.ReadWord();
      if (!word.empty()) {
        const std::string lower = Lower(word);
        if (lower == "var")
          byReference = true;
        else if (lower != "const")
          names.emplace_back(word);
        continue;
      }
      const std::string_view symbol = NextSymbol(reader);
      if (symbol == ":") break;
      if (symbol == ")" && names.empty()) return;  // "()" or a list ending after ";"
      if (symbol != ",") RaiseBadDeclaration(text);
    }
    const std::string typeName(reader.ReadWord());
    if (typeName.empty() || names.empty()) RaiseBadDeclaration(text);
    const Variant defaultValue = ReadDefaultValue(reader, session, text);
    const TfsTypeCode typeCode = TypeCodeOf(session, typeName);
    for (size_t i = 0; i < names.size(); ++i) {
      const bool last = i + 1 == names.size();
      const bool optional = last && !defaultValue.IsNull();
      auto param =
          std::make_unique<TfsParamItem>(names[i], byReference, optional, typeName, typeCode);
      if (last) param->DefaultValue = defaultValue;
      item.AddParam(std::move(param));
    }
    const std::string_view separator = NextSymbol(reader);
    if (separator == ")") return;
    if (separator != ";") RaiseBadDeclaration(text);
  }
}

}  // namespace

std::unique_ptr<TfsCustomVariable> ParseDeclaration(std::string_view text,
                                                    const TfsScript* session) {
  TfsParser reader;
  reader.SetText(text);
  std::string kind = Lower(reader.ReadWord());
  bool isMacro = false;
  if (kind.starts_with("macro")) {
    isMacro = true;
    kind.erase(0, 5);
  }
  const bool isFunction = kind == "function";
  const std::string name(reader.ReadWord());
  if (name.empty()) RaiseBadDeclaration(text);
  const std::string typeName = isFunction ? ResultTypeName(text) : std::string();
  auto item = std::make_unique<TfsCustomVariable>(name, typeName, TypeCodeOf(session, typeName));
  item->IsMacro = isMacro;
  if (NextSymbol(reader) == "(") ReadParameters(reader, *item, session, text);
  return item;
}

// --- Format arguments ----------------------------------------------------------------------

namespace {

FormatArg ToFormatArg(const Variant& value) {
  switch (value.VType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      return FormatArg(value.AsInteger());
    case varLongWord:
      return FormatArg(value.AsInt64());
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
      return FormatArg(value.AsDouble());
    case varString:
    case varOleStr: {
      std::string text = value.AsString();
      if (text.size() > 255) text.resize(255);
      return FormatArg(std::move(text));
    }
    case varBoolean:
      return FormatArg(value.BoolRef());
    case varVariant:
      return FormatArg::FromVariant(value);
    case varInt64:
      return FormatArg(value.Int64Ref());
    default:
      return FormatArg(int32_t{0});
  }
}

}  // namespace

TfsFormatArgs MakeFormatArgs(const Variant& args) {
  TfsFormatArgs result;
  const int32_t low = args.ArrayLowBound(1);
  const int32_t high = args.ArrayHighBound(1);
  for (int32_t i = low; i <= high; ++i) result.push_back(ToFormatArg(args.ArrayGet({i})));
  return result;
}

void FreeFormatArgs(TfsFormatArgs& args) {
  args.clear();
  args.shrink_to_fit();
}

// --- Error positions -----------------------------------------------------------------------

TfsErrorPos ParseErrorPos(std::string_view text) {
  if (text.empty()) return {};
  const size_t colon = text.find(':');
  const std::string line(text.substr(0, colon));
  const std::string column(colon == std::string_view::npos ? std::string_view()
                                                           : text.substr(colon + 1));
  return {StrToInt(line), StrToInt(column)};
}

}  // namespace qor
