#pragma once
// Shared tools of the run time: host declaration parser, literal conversion, type
// compatibility, format arguments and error positions. The compile messages are in
// engine/frontend/compile_messages.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/compile_messages.h"
#include "engine/runtime/variables.h"
#include "platform/format.h"
#include "platform/variant.h"

namespace qor {

class TfsScript;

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
bool TypesCompatible(const TfsTypeRec& target, const TfsTypeRec& source, const TfsScript* session);
// TypesCompatible of the two types, refusing a tcFloat source for a tcInteger target.
bool AssignmentCompatible(const TfsTypeRec& target, const TfsTypeRec& source,
                          const TfsScript* session);
// The same for the two items' types.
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

}  // namespace qor
