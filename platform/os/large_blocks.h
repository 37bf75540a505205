#pragma once
#include <cstddef>

// Memory for large buffers that are filled once and kept (the rows of a long
// query result). Touching fresh memory costs one page fault per page, and a
// fault is dear on a virtual machine: tens of megabytes in 4 KiB pages take
// thousands. A large block is aligned to the system's huge page and marked
// for it, so where the system has huge pages to spare each 2 MiB costs one
// fault; elsewhere it behaves as ordinary memory.
namespace os {

inline constexpr std::size_t kLargeBlockBytes = std::size_t(2) << 20;

// A block of kLargeBlockBytes, not cleared. Throws std::bad_alloc.
void* allocateLargeBlock();
void freeLargeBlock(void* block);

}  // namespace os
