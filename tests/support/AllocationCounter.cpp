// The counting allocation functions of AllocationCounter.h.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised atomics, so an allocation made on another thread, or before dynamic
// initialisation has run, can use them.
std::atomic<int> g_allocations{0};
std::atomic<bool> g_counting{false};

void* Allocate(std::size_t size) noexcept {
    // Counted before malloc runs, so a request that then fails is in the count as well.
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory; asking for
    // one byte gives a zero-size new a real pointer.
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace testsupport {

void StartCountingAllocations() {
    // Zeroed before the flag goes up; the other way round, an allocation made in between would be
    // wiped from the count.
    g_allocations.store(0);
    g_counting.store(true);
}

int StopCountingAllocations() {
    g_counting.store(false);
    return g_allocations.load();
}

} // namespace testsupport

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
