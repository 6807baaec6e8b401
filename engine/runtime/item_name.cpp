/*
 * Packs a name into one 64-bit word, in place or as the address of an owned block, and reads it
 * back.
 */
#include "engine/runtime/item_name.h"

#include <cstring>
#include <new>
#include <ostream>

namespace qor {

std::string_view TfsItemName::view() const noexcept {
  if (bits_ == 0) return {};
  if (InPlace()) {
    const size_t size = static_cast<size_t>((bits_ & 0xFF) >> 1);
    return {reinterpret_cast<const char*>(&bits_) + 1, size};
  }
  const Block* block = HeapBlock();
  return {block->Text(), block->size};
}

// Overwrites bits_ without freeing an earlier block, so it must be called only on an empty name.
void TfsItemName::Set(std::string_view text) {
  if (text.empty()) {
    bits_ = 0;
    return;
  }
  if (text.size() <= kInPlace) {
    unsigned char bytes[8] = {};
    // For "abc" this is 3 * 2 + 1 = 7, and view() recovers 7 >> 1 = 3.
    bytes[0] = static_cast<unsigned char>(text.size() * 2 + 1);
    std::memcpy(bytes + 1, text.data(), text.size());
    std::memcpy(&bits_, bytes, sizeof bits_);
    return;
  }
  // The memory is aligned, so the address has its low bit clear and cannot pass for an in-place
  // text.
  void* memory = ::operator new(sizeof(Block) + text.size());
  auto* block = static_cast<Block*>(memory);
  block->size = static_cast<uint32_t>(text.size());
  std::memcpy(block + 1, text.data(), text.size());
  bits_ = reinterpret_cast<uintptr_t>(block);
}

void TfsItemName::Free() noexcept {
  if (bits_ != 0 && !InPlace()) ::operator delete(const_cast<Block*>(HeapBlock()));
  bits_ = 0;
}

std::ostream& operator<<(std::ostream& out, const TfsItemName& name) {
  return out << name.view();
}

}  // namespace qor
