#pragma once
// The heap of the qorscript process. A run allocates many small objects and touches most of
// what it allocates once; on glibc systems the heap is set up at start so that its memory
// comes in transparent huge pages where the system grants them on request, large blocks
// come from the heap rather than mappings of their own, and small blocks freed are merged
// at once. Elsewhere, and under the sanitizers, it does nothing.

namespace qor::tools {

// Call once, at the start of main, before the script is read.
void PrepareHeap() noexcept;

}  // namespace qor::tools
