#include "common/heap_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora {

void keepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    // Up to 64 MB freed at the heap's top stays for reuse, and blocks below 16 MB (a sheet of two
    // thousand rows) come from the heap, not from mappings of their own made and unmade each time.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
#endif
}

} // namespace velmora
