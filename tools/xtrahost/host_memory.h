// The simulated host's memory: the allocator handed to the Xtra in every
// host object record, and the handle service; both keep account of what is
// still held.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/xtrahost/host_com.h"

namespace qor {

class HostAllocator final : public HostCom<IMoaHostAllocator> {
public:
  explicit HostAllocator(HostServiceRouter& router) : HostCom(router, "allocator") {}
  ~HostAllocator() override;

  void* MOA_CALL Alloc(MoaUlong size) override;
  MoaError MOA_CALL Free(void* block) override;

  bool Owns(const void* block) const { return blocks_.count(block) != 0; }
  size_t LiveBlocks() const { return blocks_.size(); }
  size_t LiveBytes() const;
  size_t TotalAllocations() const noexcept { return allocations_; }
  // The next `count` allocations fail (answer nil); -1 fails every one.
  void FailNext(long count) noexcept { failing_ = count; }

private:
  std::map<const void*, size_t> blocks_;
  size_t allocations_ = 0;
  long failing_ = 0;
};

class HostHandles final : public HostCom<IMoaHandles> {
public:
  explicit HostHandles(HostServiceRouter& router) : HostCom(router, "IMoaHandles") {}

  MoaHandle MOA_CALL NewHandle(MoaLong size) override;
  MoaError MOA_CALL FreeHandle(MoaHandle h) override;
  MoaLong MOA_CALL GetSize(MoaHandle h) override;
  void* MOA_CALL Lock(MoaHandle h) override;
  MoaError MOA_CALL Unlock(MoaHandle h) override;

  // A new handle holding the bytes (for media the host hands out).
  MoaHandle NewHandleWith(const std::vector<uint8_t>& bytes);
  // The bytes of a live handle; empty for an unknown one.
  std::vector<uint8_t> Bytes(MoaHandle h) const;
  size_t LiveHandles() const { return handles_.size(); }

private:
  struct Block {
    std::vector<uint8_t> bytes;
    int locks = 0;
  };
  Block* Find(MoaHandle h, const char* operation);

  std::map<MoaHandle, std::unique_ptr<Block>> handles_;
};

} // namespace qor
