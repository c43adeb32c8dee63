#pragma once
// Counts the allocations of the program through the global operator new, so a benchmark can
// report how many a measured step made.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchAlloc {
inline std::atomic<long> g_nAllocations{0};
inline long Count() { return g_nAllocations.load(std::memory_order_relaxed); }
} // namespace BenchAlloc

void* operator new(std::size_t size)
{
    BenchAlloc::g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
