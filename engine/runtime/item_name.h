#pragma once
// The name an item keeps, in eight bytes: empty on most items (expression nodes, paths), a
// short name (up to seven characters) in place, a longer one in a block of its own.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qor {

class TfsItemName {
 public:
  TfsItemName() noexcept = default;
  TfsItemName(std::string_view text) { Set(text); }                              // NOLINT
  TfsItemName(const std::string& text) : TfsItemName(std::string_view(text)) {}  // NOLINT
  TfsItemName(const char* text) : TfsItemName(std::string_view(text)) {}         // NOLINT
  TfsItemName(const TfsItemName& other) : TfsItemName(other.view()) {}
  TfsItemName(TfsItemName&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
  TfsItemName& operator=(const TfsItemName& other) {
    if (this != &other) {
      TfsItemName copy(other);
      std::swap(bits_, copy.bits_);
    }
    return *this;
  }
  TfsItemName& operator=(TfsItemName&& other) noexcept {
    std::swap(bits_, other.bits_);
    return *this;
  }
  ~TfsItemName() { Free(); }

  std::string_view view() const noexcept;
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  bool empty() const noexcept { return bits_ == 0; }
  size_t size() const noexcept { return view().size(); }

  friend bool operator==(const TfsItemName& a, const TfsItemName& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const TfsItemName& a, std::string_view b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const TfsItemName& a, const char* b) noexcept { return a.view() == b; }
  friend bool operator==(const TfsItemName& a, const std::string& b) noexcept {
    return a.view() == b;
  }

 private:
  static_assert(std::endian::native == std::endian::little);
  static constexpr size_t kInPlace = 7;

  // A text of more than kInPlace characters: its length, then the characters.
  struct Block {
    uint32_t size;
    const char* Text() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  };

  void Set(std::string_view text);
  void Free() noexcept;
  bool InPlace() const noexcept { return (bits_ & 1) != 0; }
  const Block* HeapBlock() const noexcept {
    return reinterpret_cast<const Block*>(static_cast<uintptr_t>(bits_));
  }

  // 0: empty. Low bit set: the length times two plus one in the low byte, the characters in
  // the bytes above. Otherwise the address of the Block (owned).
  uint64_t bits_ = 0;
};

std::ostream& operator<<(std::ostream& out, const TfsItemName& name);

}  // namespace qor
