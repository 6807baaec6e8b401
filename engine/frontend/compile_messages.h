#pragma once
// Every compile message of the engine, in one table: the failures of loading a language,
// of matching a text and of building its IL. The syntax error texts of each language come
// from its grammar, not from here.

#include <string>
#include <string_view>

namespace qor {

// Texts ending in ": " are completed with the offending name in single quotes (NameMessage);
// a "%s" is replaced by its argument (FormatMessage).

// Loading a language.
inline constexpr std::string_view SLangNotFound = "Language '%s' not found";
inline constexpr std::string_view SInvalidLanguage = "Invalid language definition";
inline constexpr std::string_view SInvalidFileFormat = "Invalid file format";
// A session compiled in a program that was linked without the back end.
inline constexpr std::string_view SNoCompiler = "No compiler is installed";

// Matching. A text or an IL document nested deeper than the matcher or the builder follows;
// a string or block comment that is not closed, at its opening.
inline constexpr std::string_view SExpressionTooComplex = "Expression too complex";
inline constexpr std::string_view SUnterminatedString = "Unterminated string";
inline constexpr std::string_view SUnterminatedComment = "Unterminated comment";

// Building.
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
