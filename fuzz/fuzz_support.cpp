/*
 * Sets up the script engine once and turns raw fuzzer bytes into a language choice, numbers and
 * texts; short input reads as zeros instead of failing.
 */
#include "fuzz/fuzz_support.h"

#include <cstring>

#include "engine/backend/session_compiler.h"
#include "engine/frontend/builtin_languages.h"
#include "platform/message_box.h"

namespace qor::fuzz {

void InitEngine() {
  static const bool done = [] {
    InstallBackend();
    RegisterBuiltinLanguages();
    SetMessageBoxSink([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)done;
}

LanguageInput SplitLanguageInput(const uint8_t* data, size_t size) {
  if (size == 0) return {kLanguages[0], {}};
  // Byte 6 selects index 2, JScript, and is not part of the source.
  return {kLanguages[data[0] % 4],
          std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

uint8_t ByteReader::Byte() {
  if (size_ == 0) return 0;
  --size_;
  return *data_++;
}

uint32_t ByteReader::U32() {
  uint32_t value = 0;
  // The first byte is the most significant: a lone 01 gives 0x01000000.
  for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
  return value;
}

double ByteReader::Double() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// With maxLength 64, a length byte of 200 and 10 bytes left, the text has 10 bytes.
std::string ByteReader::Text(size_t maxLength) {
  size_t length = Byte();
  if (length > maxLength) length = maxLength;
  if (length > size_) length = size_;
  std::string text(reinterpret_cast<const char*>(data_), length);
  data_ += length;
  size_ -= length;
  return text;
}

}  // namespace qor::fuzz
