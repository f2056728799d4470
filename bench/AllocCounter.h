#pragma once

#include <cstdint>

namespace arena {

/// Counts the process's heap allocations, as seen by the replaced global operator new of the benchmarks.
/// Take one before a loop and read it after: `AllocCounter allocs; Loop(); allocs.Allocations();`.
/// Every form of operator new / new[] counts (sized, aligned, nothrow), from any thread, including the
/// standard library's own containers and strings; reading costs one relaxed atomic load. Bullet's own
/// allocator (its bodies, shapes, broad phase) bypasses operator new and is counted apart.
class AllocCounter {
public:
    AllocCounter() { Restart(); }

    /// Since construction or the last Restart.
    std::uint64_t Allocations() const { return TotalAllocations() - m_allocations; }
    std::uint64_t Bytes() const { return TotalBytes() - m_bytes; }
    std::uint64_t Frees() const { return TotalFrees() - m_frees; }
    /// Those made on the calling thread (the counter's own), leaving out other threads' (a settings writer).
    std::uint64_t ThreadAllocations() const;
    /// Blocks Bullet took from its allocator functions (not in Allocations).
    std::uint64_t BulletAllocations() const { return TotalBulletAllocations() - m_bulletAllocations; }
    void Restart();

    // Since the process started.
    static std::uint64_t TotalAllocations();
    static std::uint64_t TotalBytes();
    static std::uint64_t TotalFrees();
    static std::uint64_t TotalBulletAllocations();

    /// Whether an allocation made right now is seen: a figure of 0 only means something when this holds
    /// (it would not if the replacement were left out of the link).
    static bool Counting();

private:
    std::uint64_t m_allocations = 0;
    std::uint64_t m_bytes = 0;  // requested, not what malloc rounds up to
    std::uint64_t m_frees = 0;
    std::uint64_t m_bulletAllocations = 0;
    std::uint64_t m_threadAllocations = 0;
};

}  // namespace arena
