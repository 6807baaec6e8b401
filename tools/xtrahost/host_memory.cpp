/*
 * Keeps live blocks and live handles in maps keyed by address, so a pointer from the Xtra is
 * looked up before its memory is touched. Freeing takes the entry out of its map, and what remains
 * there is what LiveBlocks, LiveBytes and LiveHandles count. The allocator's Free and the handle
 * calls that go through Find report an unknown address to the router and return an error value.
 */
#include "tools/xtrahost/host_memory.h"

#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace qor {

namespace {
std::string Address(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}
} // namespace

HostAllocator::~HostAllocator() {
  for (const auto& [block, size] : blocks_) std::free(const_cast<void*>(block));
}

void* MOA_CALL HostAllocator::Alloc(MoaUlong size) {
  // FailNext(2) fails two calls and lets the third through; a negative count is not decremented,
  // so it lasts until FailNext is called again.
  if (failing_ != 0) {
    if (failing_ > 0) --failing_;
    return nullptr;
  }
  // malloc(0) may return null, which would read as a failure, so one byte is requested while the
  // map records 0.
  void* block = std::malloc(size > 0 ? size : 1);
  if (block == nullptr) return nullptr;
  blocks_.emplace(block, size);
  ++allocations_;
  return block;
}

MoaError MOA_CALL HostAllocator::Free(void* block) {
  if (block == nullptr) return kMoaErrNone;
  auto it = blocks_.find(block);
  if (it == blocks_.end()) {
    router_.Problem("allocator: free of a block it did not hand out (" + Address(block) + ")");
    return kHostErrBadValue;
  }
  blocks_.erase(it);
  std::free(block);
  return kMoaErrNone;
}

size_t HostAllocator::LiveBytes() const {
  return std::accumulate(blocks_.begin(), blocks_.end(), size_t{0},
                         [](size_t sum, const auto& block) { return sum + block.second; });
}

HostHandles::Block* HostHandles::Find(MoaHandle h, const char* operation) {
  auto it = handles_.find(h);
  if (it != handles_.end()) return it->second.get();
  router_.Problem(std::string(operation) + ": unknown handle " + Address(h));
  return nullptr;
}

MoaHandle MOA_CALL HostHandles::NewHandle(MoaLong size) {
  if (size < 0) return nullptr;
  auto block = std::make_unique<Block>();
  block->bytes.assign(static_cast<size_t>(size), 0);
  // The handle is the block's own address, read before the move empties the pointer.
  MoaHandle h = block.get();
  handles_.emplace(h, std::move(block));
  return h;
}

MoaHandle HostHandles::NewHandleWith(const std::vector<uint8_t>& bytes) {
  MoaHandle h = NewHandle(static_cast<MoaLong>(bytes.size()));
  handles_[h]->bytes = bytes;
  return h;
}

MoaError MOA_CALL HostHandles::FreeHandle(MoaHandle h) {
  if (Find(h, "FreeHandle") == nullptr) return kHostErrBadValue;
  handles_.erase(h);
  return kMoaErrNone;
}

MoaLong MOA_CALL HostHandles::GetSize(MoaHandle h) {
  Block* b = Find(h, "GetSize");
  return b ? static_cast<MoaLong>(b->bytes.size()) : 0;
}

void* MOA_CALL HostHandles::Lock(MoaHandle h) {
  Block* b = Find(h, "Lock");
  if (b == nullptr) return nullptr;
  ++b->locks;
  // An empty vector's data() may be null, which would look like a failed lock, so the block's
  // address stands in.
  return b->bytes.empty() ? static_cast<void*>(b) : b->bytes.data();
}

MoaError MOA_CALL HostHandles::Unlock(MoaHandle h) {
  Block* b = Find(h, "Unlock");
  if (b == nullptr) return kHostErrBadValue;
  if (b->locks > 0) --b->locks;
  return kMoaErrNone;
}

std::vector<uint8_t> HostHandles::Bytes(MoaHandle h) const {
  auto it = handles_.find(h);
  return it != handles_.end() ? it->second->bytes : std::vector<uint8_t>();
}

} // namespace qor
