#include "tools/qorscript_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sanitizers.h"

#if defined(__GLIBC__) && !defined(QOR_ASAN) && !defined(QOR_TSAN)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if __GLIBC_PREREQ(2, 33) && defined(MADV_HUGEPAGE)
#define QOR_TUNED_HEAP 1
#endif
#endif

namespace qor::tools {

#ifdef QOR_TUNED_HEAP

namespace {

// Address space the heap grows by at a time; memory is committed only as it is touched. Only
// the first step is in huge pages: a run that needs more has the rest in small pages, so that
// a huge page it uses only in part does not add to its peak.
constexpr size_t kHeapStep = size_t{32} << 20;
// Blocks up to this size come from the heap, so that their memory is reused when freed.
constexpr int kMappedBlock = 32 << 20;

}  // namespace

void PrepareHeap() noexcept {
  if (mallopt(M_TOP_PAD, static_cast<int>(kHeapStep)) == 0) return;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapStep));
  mallopt(M_MMAP_THRESHOLD, kMappedBlock);
  // Small blocks freed are merged with their neighbours at once, rather than gathered and
  // merged all together when a large block is freed (which, after a compile's many small
  // blocks, walks memory long out of the cache).
  mallopt(M_MXFAST, 0);
  // One block just larger than the free top of the heap makes the heap grow by a step now;
  // freed, it leaves the grown top free for what follows.
  const size_t top = mallinfo2().keepcost;
  void* block = std::malloc(top + 1);
  if (block == nullptr) return;
  const long page = sysconf(_SC_PAGESIZE);
  const uintptr_t from = reinterpret_cast<uintptr_t>(block) & ~(static_cast<uintptr_t>(page) - 1);
  std::free(block);
  const uintptr_t to = reinterpret_cast<uintptr_t>(sbrk(0));
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

#else

void PrepareHeap() noexcept {}

#endif

}  // namespace qor::tools
