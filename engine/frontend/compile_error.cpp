#include "engine/frontend/compile_error.h"

#include <utility>

namespace qor {

void RaiseCompileError(std::string message, std::string_view pos, std::string unit) {
  ECompileError error(std::move(message));
  TfsSourcePos at;
  ParseSourcePos(pos, at);
  error.SetPosition(TSourcePosition{at.Line, at.Column, std::move(unit)});
  throw error;
}

}  // namespace qor
