#pragma once
// What the matcher needs from the session it parses for: the source of the units a text
// uses, and the fields the outcome of a compile is written to. The session implements it;
// the front end knows nothing else of it.

#include <string>

namespace qor {

class TfsParseHost {
 public:
  // The source text of a used unit.
  virtual std::string UnitSource(const std::string& unitName) = 0;

  std::string ErrorMsg;   // last compile error; empty after a successful compile
  std::string ErrorPos;   // "line:column" of the last compile error
  std::string ErrorUnit;  // used unit of the last compile error; empty for the main text

 protected:
  TfsParseHost() = default;
  TfsParseHost(const TfsParseHost&) = default;
  TfsParseHost& operator=(const TfsParseHost&) = default;
  ~TfsParseHost() = default;
};

}  // namespace qor
