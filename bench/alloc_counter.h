// Counts the heap allocations of the program it is included in, so that a benchmark can say how
// many a solve or a query makes. Replaces the global operator new: include it in exactly one
// source of a benchmark program.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace qh::bench {

inline std::atomic<std::int64_t> heapAllocations{0};

inline std::int64_t HeapAllocations() { return heapAllocations.load(std::memory_order_relaxed); }

}  // namespace qh::bench

// GCC pairs the malloc inside the replacement new with the free inside the replacement delete
// at call sites it inlines both into, and takes them for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  qh::bench::heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
