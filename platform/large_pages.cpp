#include "platform/large_pages.h"

#include <cstdlib>

#ifndef _WIN32
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zelko {

void* AllocateLargeBlock(std::size_t bytes) {
#if !defined(_WIN32) && defined(MADV_HUGEPAGE)
  // Aligned to a large page and a whole number of them, so that no page of the block needs
  // small ones; the pages past `bytes` are never touched and so never take memory.
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* block = std::aligned_alloc(kLargePage, rounded);
  if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);  // advice: no error matters
  return block;
#else
  // Windows gives large pages only to a process holding the lock-pages privilege: not asked.
  return std::malloc(bytes);
#endif
}

void ReturnFreedBlocksToTheSystem() {
#ifdef __GLIBC__
  // A block this large is written at least once after it is made: the system's cost of mapping
  // it is small beside that, however fast the machine.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace zelko
