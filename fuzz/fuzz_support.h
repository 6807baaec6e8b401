#pragma once
// Shared parts of the fuzz targets: the language an input selects and the reading of
// fuzzer bytes as values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor::fuzz {

// The four built-in languages, in the order an input's first byte selects them.
inline constexpr const char* kLanguages[] = {"PascalScript", "C++Script", "JScript",
                                             "BasicScript"};

// Registers the built-in languages and keeps message boxes quiet; once per process.
void InitEngine();

// Splits an input into the language its first byte selects and the rest as the source.
struct LanguageInput {
  const char* Language;
  std::string_view Text;
};
LanguageInput SplitLanguageInput(const uint8_t* data, size_t size);

// Reads typed values from the front of a byte string; past its end everything is zero.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte();
  uint32_t U32();
  double Double();
  // A string of up to maxLength bytes, its length taken from the first byte.
  std::string Text(size_t maxLength);
  bool AtEnd() const noexcept { return size_ == 0; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace qor::fuzz
