/*
 * Writes positions as "line:column" text and reads that form back; an accepted text sets both
 * numbers together.
 */
#include "engine/frontend/source_pos.h"

namespace qor {

void AppendSourcePos(const TfsSourcePos& pos, std::string& out) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* p = end;
  auto put = [&p](uint32_t v) {
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
  };
  if (pos.Column < 0) {
    // Negated as unsigned, since the lowest int32_t has no positive counterpart.
    put(0u - static_cast<uint32_t>(pos.Column));
    *--p = '-';
  } else {
    put(static_cast<uint32_t>(pos.Column));
  }
  *--p = ':';
  put(static_cast<uint32_t>(pos.Line));
  out.append(p, end);
}

bool ParseSourcePos(std::string_view text, TfsSourcePos& pos) noexcept {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  auto number = [](std::string_view digits, int32_t& value) {
    // Nine digits reach 999999999 at most, so value cannot overflow.
    if (digits.empty() || digits.size() > 9) return false;
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  std::string_view columnText = text.substr(colon + 1);
  const bool negative = !columnText.empty() && columnText[0] == '-';
  if (negative) columnText.remove_prefix(1);
  TfsSourcePos read;
  if (!number(text.substr(0, colon), read.Line) || !number(columnText, read.Column)) return false;
  if (negative) read.Column = -read.Column;
  pos = read;
  return true;
}

std::string SourcePosText(const TfsSourcePos& pos) {
  std::string text;
  AppendSourcePos(pos, text);
  return text;
}

std::string SourcePosTextOrEmpty(const TfsSourcePos& pos) {
  return pos.Empty() ? std::string() : SourcePosText(pos);
}

}  // namespace qor
