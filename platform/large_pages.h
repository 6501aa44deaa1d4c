// Large pages for the big blocks of a run. A city's tables take over a hundred megabytes of
// fresh memory in all, and touching it a 4 KiB page at a time costs tens of thousands of page
// faults: a quarter of a conversion's time on a virtual machine. Where the system backs a block
// with 2 MiB pages on request (Linux's transparent huge pages in "madvise" mode), it is asked
// to; elsewhere these are plain allocations. Advice only: no byte of output depends on it.
#pragma once

#include <cstddef>

namespace zelko {

// Blocks smaller than this are plain allocations. A large page is taken whole once any byte of
// it is touched, so a block of half of one may cost up to as much again in memory: on a virtual
// machine a page fault costs some 10 µs, and half a large page is 256 of them.
inline constexpr std::size_t kLargePageBlock = std::size_t{1} << 20;

// `bytes` bytes (at least kLargePageBlock), aligned and advised for large pages where the system
// has them; released with std::free. Null when there is no memory.
void* AllocateLargeBlock(std::size_t bytes);

// Has every block of a megabyte or more come from the system and go back to it when freed. The
// GNU C library's default raises that limit each time such a block is freed, after which the
// blocks a run frees on its way (the near search's grid once the corners are joined, a sort's
// order) stay with the process and add to its peak: a fifth of a city's. A program calls this
// first thing in main; elsewhere (Windows' heap hands out and takes back such blocks directly)
// it does nothing.
void ReturnFreedBlocksToTheSystem();

}  // namespace zelko
