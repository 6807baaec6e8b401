#pragma once
// A position in a source text: 1-based line and column. Every IL element, run-time item,
// statement and compile error carries one; the unit it lies in is kept beside it where it
// matters (a statement's and a declaration's Unit, source_unit.h; a compile error's
// Position().Unit), not on every element.

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

struct TfsSourcePos {
  int32_t Line = 0;
  int32_t Column = 0;

  // No position: what an item or statement made from an element without one keeps.
  bool Empty() const noexcept { return Line == 0 && Column == 0; }

  friend bool operator==(const TfsSourcePos&, const TfsSourcePos&) = default;
};

// Appends "line:column" (a negative column with its sign).
void AppendSourcePos(const TfsSourcePos& pos, std::string& out);
std::string SourcePosText(const TfsSourcePos& pos);
// SourcePosText, or an empty text for no position (Empty).
std::string SourcePosTextOrEmpty(const TfsSourcePos& pos);
// Reads "line:column" as AppendSourcePos writes it: digits, a colon, digits with an optional
// minus sign. False for anything else (pos is then unchanged).
bool ParseSourcePos(std::string_view text, TfsSourcePos& pos) noexcept;

}  // namespace qor
