#pragma once
// Counts heap allocations through the global operator new, so a benchmark can show that a
// steady-state frame makes none. Include it in exactly one source of a benchmark program: it
// replaces that program's operator new and delete. What runs inside an AllocationPause (a drawing
// device's own work) is left out of the count.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_counter {
inline std::atomic<long> count{0};
inline thread_local int paused = 0;
// Out of line, so that the compiler does not pair a free() with the new-expressions it inlines.
[[gnu::noinline]] inline void* Take(std::size_t n) {
  if (!paused) count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] inline void Give(void* p) noexcept { std::free(p); }
}  // namespace allocation_counter

/// Heap allocations counted so far.
inline long AllocationCount() { return allocation_counter::count.load(std::memory_order_relaxed); }

struct AllocationPause {
  AllocationPause() { ++allocation_counter::paused; }
  ~AllocationPause() { --allocation_counter::paused; }
  AllocationPause(const AllocationPause&) = delete;
  AllocationPause& operator=(const AllocationPause&) = delete;
};

void* operator new(std::size_t n) { return allocation_counter::Take(n); }
void* operator new[](std::size_t n) { return allocation_counter::Take(n); }
void operator delete(void* p) noexcept { allocation_counter::Give(p); }
void operator delete[](void* p) noexcept { allocation_counter::Give(p); }
void operator delete(void* p, std::size_t) noexcept { allocation_counter::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { allocation_counter::Give(p); }
