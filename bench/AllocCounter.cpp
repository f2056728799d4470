#include "AllocCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace arena {
namespace {

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_bytes{0};
std::atomic<std::uint64_t> g_frees{0};
std::atomic<std::uint64_t> g_bulletAllocations{0};
thread_local std::uint64_t t_allocations = 0;
thread_local bool t_trapArmed = false;  // AllocTrap: this thread is inside a timed frame
thread_local bool t_inTrap = false;     // writing a backtrace (which may itself allocate)

// With ARENA_ALLOC_TRAP set, every allocation made inside an AllocTrap writes its call stack to
// stderr, so the source of a frame's allocation can be read off (addr2line -f -C -i -e arena_bench).
const bool g_trapWanted = [] {
    if (!std::getenv("ARENA_ALLOC_TRAP")) return false;
    void *frames[4];
    backtrace(frames, 4);  // loads the unwinder now, not inside the first trapped allocation
    return true;
}();

void Trap(const char *what, std::size_t size) {
    if (!g_trapWanted || !t_trapArmed || t_inTrap) return;
    t_inTrap = true;
    char line[96];
    const int n = snprintf(line, sizeof line, "---- %s of %zu bytes in a timed frame\n", what, size);
    if (n > 0) (void)!write(2, line, static_cast<std::size_t>(n));
    void *frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
    t_inTrap = false;
}

void CountAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    Trap("operator new", size);
}

void *Allocate(std::size_t size) {
    CountAllocation(size);
    for (;;) {
        // malloc(0) may return null, which would look like exhausted memory here; asking for one
        // byte avoids that.
        if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler has to free memory, install another handler or throw; one that just returns
        // keeps this loop going.
        handler();
    }
}

void *AllocateAligned(std::size_t size, std::align_val_t alignment) {
    CountAllocation(size);
    // posix_memalign wants a power of two that is also a multiple of sizeof(void*).
    std::size_t align = static_cast<std::size_t>(alignment);
    // Raising the value keeps it a power of two: with 8-byte pointers, an alignment of 4 becomes
    // 8.
    if (align < sizeof(void *)) align = sizeof(void *);
    for (;;) {
        void *p = nullptr;
        if (posix_memalign(&p, align, size == 0 ? 1 : size) == 0) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void Release(void *p) noexcept {
    // Deleting null is not counted, so the frees can balance the allocations.
    if (!p) return;
    g_frees.fetch_add(1, std::memory_order_relaxed);
    // free also takes memory from posix_memalign, so one function serves the plain and the aligned
    // forms.
    std::free(p);
}

// Bullet's own heap (bodies, shapes, broad-phase proxies and tree nodes, pair caches) goes through its
// allocator functions, not operator new; counted on their own. Installed before main, before Bullet has
// allocated anything (a block must be freed by the functions that made it).
void *BulletAllocate(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    Trap("Bullet allocation", size);
    return std::malloc(size == 0 ? 1 : size);
}

void *BulletAllocateAligned(std::size_t size, int alignment) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    Trap("Bullet allocation", size);
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void *)) align = sizeof(void *);
    void *p = nullptr;
    return posix_memalign(&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void BulletRelease(void *p) { std::free(p); }

[[maybe_unused]] const bool g_bulletCounted = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletRelease);
    btAlignedAllocSetCustomAligned(BulletAllocateAligned, BulletRelease);
    return true;
}();

}  // namespace

void AllocCounter::Restart() {
    m_allocations = TotalAllocations();
    m_bytes = TotalBytes();
    m_frees = TotalFrees();
    m_bulletAllocations = TotalBulletAllocations();
    m_threadAllocations = t_allocations;
}

AllocTrap::AllocTrap() : m_was(t_trapArmed) { t_trapArmed = true; }
AllocTrap::~AllocTrap() { t_trapArmed = m_was; }

std::uint64_t AllocCounter::ThreadAllocations() const { return t_allocations - m_threadAllocations; }

std::uint64_t AllocCounter::TotalAllocations() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t AllocCounter::TotalBytes() { return g_bytes.load(std::memory_order_relaxed); }
std::uint64_t AllocCounter::TotalFrees() { return g_frees.load(std::memory_order_relaxed); }
std::uint64_t AllocCounter::TotalBulletAllocations() { return g_bulletAllocations.load(std::memory_order_relaxed); }

bool AllocCounter::Counting() {
    // Through a volatile slot, so the compiler cannot drop the pair as an unused allocation.
    static void *volatile slot = nullptr;
    AllocCounter counter;
    slot = ::operator new(24);
    ::operator delete(slot);
    slot = nullptr;
    // Exact equality means that an allocation on another thread in between also gives false, so
    // call this before starting threads.
    return counter.Allocations() == 1 && counter.Bytes() == 24 && counter.Frees() == 1;
}

}  // namespace arena

// ---- the replacements (one definition per program; this file is that one) -----------------------

void *operator new(std::size_t size) { return arena::Allocate(size); }
void *operator new[](std::size_t size) { return arena::Allocate(size); }
void *operator new(std::size_t size, std::align_val_t align) { return arena::AllocateAligned(size, align); }
void *operator new[](std::size_t size, std::align_val_t align) { return arena::AllocateAligned(size, align); }

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return arena::Allocate(size);
    } catch (...) {
        // Covers bad_alloc as well as whatever a new handler throws; an exception leaving a
        // noexcept function would end the program.
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return arena::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new(std::size_t size, std::align_val_t align, const std::nothrow_t &) noexcept {
    try {
        return arena::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t &) noexcept {
    try {
        return arena::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void *p) noexcept { arena::Release(p); }
void operator delete[](void *p) noexcept { arena::Release(p); }
void operator delete(void *p, std::size_t) noexcept { arena::Release(p); }
void operator delete[](void *p, std::size_t) noexcept { arena::Release(p); }
void operator delete(void *p, std::align_val_t) noexcept { arena::Release(p); }
void operator delete[](void *p, std::align_val_t) noexcept { arena::Release(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { arena::Release(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { arena::Release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { arena::Release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { arena::Release(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { arena::Release(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { arena::Release(p); }
