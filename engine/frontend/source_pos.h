#pragma once
// A position in a source text: 1-based line and column.

#include <cstdint>
#include <string>

namespace qor {

struct TfsSourcePos {
  int32_t Line = 0;
  int32_t Column = 0;

  friend bool operator==(const TfsSourcePos&, const TfsSourcePos&) = default;
};

// Appends "line:column" (a negative column with its sign).
void AppendSourcePos(const TfsSourcePos& pos, std::string& out);
std::string SourcePosText(const TfsSourcePos& pos);

}  // namespace qor
