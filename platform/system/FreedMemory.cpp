#include "platform/system/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sys {

namespace {

constexpr int kMiB = 1024 * 1024;
// Free memory at the top of the store beyond this is given back to the system.
constexpr int kGivenBackBeyond = 64 * kMiB;
// What the store grows by beyond what is asked, when it must grow.
constexpr int kGrowthMargin = 16 * kMiB;
// Pieces from this size up are mapped apart (and given back when freed).
constexpr int kMappedApartFrom = 32 * kMiB;

} // namespace

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, kGivenBackBeyond);
    mallopt(M_TOP_PAD, kGrowthMargin);
    mallopt(M_MMAP_THRESHOLD, kMappedApartFrom);
#endif
}

} // namespace sys
