#pragma once
// What the matcher needs from the session it parses for: the source of the units a text
// uses, and the fields the outcome of a compile is written to. The session implements it;
// the front end knows nothing else of it.

#include <optional>
#include <string>

#include "engine/frontend/source_pos.h"

namespace qor {

class TfsParseHost {
 public:
  // The source text of a used unit.
  virtual std::string UnitSource(const std::string& unitName) = 0;

  std::string ErrorMsg;   // last compile error; empty after a successful compile
  std::string ErrorPos;   // "line:column" of the last compile error: ErrorAt as a text
  std::string ErrorUnit;  // used unit of the last compile error; empty for the main text
  TfsSourcePos ErrorAt;   // where the last compile error lies; line 0 when nowhere

  // Sets ErrorAt and ErrorPos to a position, or to none (an empty ErrorPos).
  void SetErrorPos(const std::optional<TfsSourcePos>& pos) {
    ErrorAt = pos.value_or(TfsSourcePos{});
    ErrorPos = pos ? SourcePosText(*pos) : std::string();
  }

 protected:
  TfsParseHost() = default;
  TfsParseHost(const TfsParseHost&) = default;
  TfsParseHost& operator=(const TfsParseHost&) = default;
  ~TfsParseHost() = default;
};

}  // namespace qor
