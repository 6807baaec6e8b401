/*
 * Reports glibc's count through mallinfo2, which exists from version 2.33, and 0 elsewhere.
 */
#include <malloc.h>

#include "tools/xtrahost/heap_usage.h"

namespace qor {

size_t HeapBytesInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

} // namespace qor
