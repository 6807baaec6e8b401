// The bytes this process holds in its heaps: what a soak test of a library compares before
// and after many calls.
#pragma once

#include <cstddef>

namespace qor {

// Bytes in allocated blocks of all the process's heaps (Windows: every heap the process
// has; elsewhere: the C allocator's). 0 where the allocator cannot tell.
size_t HeapBytesInUse();

} // namespace qor
