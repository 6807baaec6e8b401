#pragma once
// The compile error: a message (from the table in compile_messages.h) and where it lies,
// line, column and unit. The builder raises it; the compile keeps the first one in the
// session's ErrorMsg, ErrorPos and ErrorUnit.

#include <string>
#include <string_view>

#include "engine/frontend/source_pos.h"
#include "platform/exceptions.h"

namespace qor {

QOR_DECLARE_EXCEPTION(ECompileError, Exception);

// Raises ECompileError with the message at a position in a unit.
[[noreturn]] void RaiseCompileError(std::string message, const TfsSourcePos& pos, std::string unit);
// The same at a "line:column" text (line 0 when the text is not a position).
[[noreturn]] void RaiseCompileError(std::string message, std::string_view pos, std::string unit);

}  // namespace qor
