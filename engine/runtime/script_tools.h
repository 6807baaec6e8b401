#pragma once
// Shared tools of the engine: language registry, host declaration parser, literal
// conversion, type compatibility, format arguments, error positions and the compile
// error messages.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/variables.h"
#include "platform/format.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;

// --- Language registry --------------------------------------------------------------------

// Adds a language, or replaces the grammar text of one registered under that name (no case).
void RegisterLanguage(const std::string& name, const std::string& grammarText);
// The grammar text of a registered language (no case); raises "Language '%s' not found".
std::string LanguageGrammar(std::string_view name);
// The same text, shared rather than copied.
std::shared_ptr<const std::string> SharedLanguageGrammar(std::string_view name);
// Registered language names, in registration order.
std::vector<std::string> RegisteredLanguages();

// --- Types --------------------------------------------------------------------------------

// Type descriptor of the compatibility test. The name is cut to its first 32 characters.
struct TfsTypeRec {
  TfsTypeRec(TfsTypeCode typeCode, std::string_view typeName);

  TfsTypeCode TypeCode;
  std::string TypeName;
};

// The type code of the item Find gives for the type name; tcClass when none.
TfsTypeCode TypeCodeOf(const TfsScript* session, std::string_view typeName);
// Both are registered host classes and the source is the target or descends from it.
bool ClassAccepts(const TfsScript* session, std::string_view targetClass,
                  std::string_view sourceClass);
bool TypesCompatible(const TfsTypeRec& target, const TfsTypeRec& source,
                     const TfsScript* session);
// TypesCompatible of the two items' types, refusing a tcFloat source for a tcInteger target.
bool AssignmentCompatible(const TfsCustomVariable* target, const TfsCustomVariable* source,
                          const TfsScript* session);

// --- Literals and declarations ------------------------------------------------------------

// '' quoted text -> String; integer (decimal or $hex) -> Integer or Int64; else a Double
// ("." decimal point). Empty -> Null. Raises EConvertError for anything else.
Variant LiteralToVariant(std::string_view text);

// An item from a host declaration such as "function IntToStr(i: Integer): String", with
// Params, TypeName, TypeCode and IsMacro set. Raises EConvertError for a malformed text.
std::unique_ptr<TfsCustomVariable> ParseDeclaration(std::string_view text,
                                                    const TfsScript* session);

// --- Format arguments ---------------------------------------------------------------------

using TfsFormatArgs = std::vector<FormatArg>;

// One argument per element of a one-dimensional Variant array, from its low bound to its high
// bound.
TfsFormatArgs MakeFormatArgs(const Variant& args);
void FreeFormatArgs(TfsFormatArgs& args);

// --- Error positions ----------------------------------------------------------------------

struct TfsErrorPos {
  int Line = 0;
  int Column = 0;
};
// "line:column" -> (line, column); (0, 0) for an empty text. EConvertError otherwise.
TfsErrorPos ParseErrorPos(std::string_view text);

// --- Compile error messages ---------------------------------------------------------------
// Texts ending in ": " are completed with the offending name in single quotes (NameMessage).

inline constexpr std::string_view SLangNotFound = "Language '%s' not found";
inline constexpr std::string_view SInvalidLanguage = "Invalid language definition";
inline constexpr std::string_view SIdRedeclared = "Identifier redeclared: ";
inline constexpr std::string_view SUnknownType = "Unknown type: ";
inline constexpr std::string_view SIncompatibleTypes = "Incompatible types";
inline constexpr std::string_view SIdUndeclared = "Undeclared identifier: ";
inline constexpr std::string_view SClassRequired = "Class type required";
inline constexpr std::string_view SIndexRequired = "Index required";
inline constexpr std::string_view SStringError = "Strings doesn't have properties or methods";
inline constexpr std::string_view SClassError = "Class %s does not have a default property";
inline constexpr std::string_view SArrayRequired = "Array type required";
inline constexpr std::string_view SVarRequired = "Variable required";
inline constexpr std::string_view SNotEnoughParams = "Not enough actual parameters";
inline constexpr std::string_view STooManyParams = "Too many actual parameters";
inline constexpr std::string_view SLeftCantAssigned = "Left side cannot be assigned to";
inline constexpr std::string_view SForError = "For loop variable must be numeric variable";

// message + "'" + name + "'".
std::string NameMessage(std::string_view message, std::string_view name);
// The message with its %s replaced by the argument.
std::string FormatMessage(std::string_view message, std::string_view argument);
// "Incompatible types: 'target', 'source'" of two type texts.
std::string IncompatibleTypesMessage(std::string_view targetText, std::string_view sourceText);

}  // namespace qor
