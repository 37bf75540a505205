#include "platform/os/large_blocks.h"
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace os {

void* allocateLargeBlock() {
    // Twice the size, so that an aligned block lies inside; the rest goes back.
    constexpr std::size_t span = 2 * kLargeBlockBytes;
    void* area = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
    if (aligned > start) munmap(area, aligned - start);
    if (const std::uintptr_t end = aligned + kLargeBlockBytes; end < start + span)
        munmap(reinterpret_cast<void*>(end), start + span - end);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);  // advice only: without huge pages it is plain memory
    return block;
}

void freeLargeBlock(void* block) {
    if (block) munmap(block, kLargeBlockBytes);
}

}  // namespace os
