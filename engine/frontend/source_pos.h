#pragma once
// A position in a source text: 1-based line and column. Every IL element, statement and
// compile error carries one; the unit it lies in is kept once beside it (a statement's
// UnitName, a compile error's Position().Unit), not on every element.

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

struct TfsSourcePos {
  int32_t Line = 0;
  int32_t Column = 0;

  friend bool operator==(const TfsSourcePos&, const TfsSourcePos&) = default;
};

// Appends "line:column" (a negative column with its sign).
void AppendSourcePos(const TfsSourcePos& pos, std::string& out);
std::string SourcePosText(const TfsSourcePos& pos);
// Reads "line:column" as AppendSourcePos writes it: digits, a colon, digits with an optional
// minus sign. False for anything else (pos is then unchanged).
bool ParseSourcePos(std::string_view text, TfsSourcePos& pos) noexcept;

}  // namespace qor
