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
    put(0u - static_cast<uint32_t>(pos.Column));
    *--p = '-';
  } else {
    put(static_cast<uint32_t>(pos.Column));
  }
  *--p = ':';
  put(static_cast<uint32_t>(pos.Line));
  out.append(p, end);
}

std::string SourcePosText(const TfsSourcePos& pos) {
  std::string text;
  AppendSourcePos(pos, text);
  return text;
}

}  // namespace qor
