/*
 * Both overloads end in one throw of ECompileError: the text form parses its position first, then
 * passes it on with message and unit.
 */
#include "engine/frontend/compile_error.h"

#include <utility>

namespace qor {

void RaiseCompileError(std::string message, const TfsSourcePos& pos, std::string unit) {
  ECompileError error(std::move(message));
  error.SetPosition(TSourcePosition{pos.Line, pos.Column, std::move(unit)});
  throw error;
}

void RaiseCompileError(std::string message, std::string_view pos, std::string unit) {
  TfsSourcePos at;
  ParseSourcePos(pos, at);
  RaiseCompileError(std::move(message), at, std::move(unit));
}

}  // namespace qor
