#pragma once

#include <benchmark/benchmark.h>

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

/// While one lives, and the environment has ARENA_ALLOC_TRAP set, each allocation made on this thread
/// (operator new or Bullet's allocator) writes a backtrace to stderr. Put one around a timed frame to
/// find what allocates there; without the variable it costs a flag.
class AllocTrap {
public:
    AllocTrap();
    ~AllocTrap();
    AllocTrap(const AllocTrap &) = delete;
    AllocTrap &operator=(const AllocTrap &) = delete;

private:
    bool m_was;
};

/// A run's allocations frame by frame: every thread's, the game thread's (the one that ticks the
/// scene; the stored settings' writer serializes on its own thread meanwhile) and Bullet's own.
struct FrameAllocations {
    std::uint64_t all = 0, game = 0, bullet = 0;
    int frames = 0, gameFrames = 0, bulletFrames = 0;  // frames, and those that allocated

    /// Adds one frame, counted by `a` made just before it; returns its game-thread allocations.
    std::uint64_t Add(const AllocCounter &a) {
        const std::uint64_t g = a.ThreadAllocations(), b = a.BulletAllocations();
        all += a.Allocations();
        game += g;
        bullet += b;
        ++frames;
        gameFrames += g > 0 ? 1 : 0;
        bulletFrames += b > 0 ? 1 : 0;
        return g;
    }

    /// allocs_per_frame (every thread), game_thread_allocs_per_frame, bullet_allocs_per_frame and the
    /// frames that allocated on the game thread (allocating_frames) and in Bullet.
    void Report(benchmark::State &state) const {
        const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(all) / n;
        state.counters["game_thread_allocs_per_frame"] = static_cast<double>(game) / n;
        state.counters["bullet_allocs_per_frame"] = static_cast<double>(bullet) / n;
        state.counters["allocating_frames"] = gameFrames;
        state.counters["bullet_allocating_frames"] = bulletFrames;
    }
};

}  // namespace arena
