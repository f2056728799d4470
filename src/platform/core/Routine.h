#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Time.h"

#include <coroutine>
#include <cstddef>
#include <new>
#include <exception>
#include <functional>
#include <utility>

namespace arena {

namespace detail {

/// Frames of finished routines, kept by size for the next routine of that size: a routine started over
/// and over (a short wait after each fall) then takes no memory from the heap after its first run.
/// Per thread, a few frames per size; a frame larger than the biggest size goes to the heap as before.
class RoutineFrames {
public:
    static constexpr std::size_t kGrain = 64;    // bytes; sizes are rounded up to this
    static constexpr std::size_t kSizes = 16;    // up to 1 KiB
    static constexpr std::size_t kKept = 8;      // frames kept per size
#if defined(__SANITIZE_ADDRESS__)
    // Kept frames would hide a routine resumed after its frame was freed from the address sanitizer.
    static constexpr bool kKeep = false;
#else
    static constexpr bool kKeep = true;
#endif

    static void *Take(std::size_t size) {
        const std::size_t c = (size + kGrain - 1) / kGrain;
        if (!kKeep || c == 0 || c > kSizes || Gone()) return ::operator new(size);
        Shelf &shelf = Mine().shelves[c - 1];
        if (shelf.count > 0) return shelf.frames[--shelf.count];
        return ::operator new(c * kGrain);
    }
    static void Give(void *p, std::size_t size) noexcept {
        const std::size_t c = (size + kGrain - 1) / kGrain;
        if (!kKeep || c == 0 || c > kSizes || Gone()) return ::operator delete(p);
        Shelf &shelf = Mine().shelves[c - 1];
        if (shelf.count < kKept) shelf.frames[shelf.count++] = p;
        else ::operator delete(p);
    }

private:
    struct Shelf {
        void *frames[kKept] = {};
        std::size_t count = 0;
    };
    struct Shelves {
        Shelf shelves[kSizes];
        ~Shelves() {
            for (Shelf &s : shelves)
                while (s.count > 0) ::operator delete(s.frames[--s.count]);
            Gone() = true;  // a routine ended later in the thread's exit goes straight to the heap
        }
    };
    static bool &Gone() {
        thread_local bool gone = false;
        return gone;
    }
    static Shelves &Mine() {
        thread_local Shelves shelves;
        return shelves;
    }
};

}  // namespace detail

/// A timed routine: a coroutine a component starts with StartRoutine and that suspends with
/// `co_await Wait(seconds)`, `co_await NextFrame()` or `co_await WaitUntil(predicate)`.
/// - It runs at once up to its first suspension; afterwards it resumes in frame step 4.
/// - `Wait(t)` resumes at the first frame at which at least `t` seconds of game time have passed,
///   never in the frame that started the wait.
/// - The scene owns started routines; StopAllRoutines, deactivating or destroying the owner ends them.
class Routine {
public:
    struct promise_type {
        double wakeTime = 0.0;             // game time at or after which to resume
        long long wakeFrame = 0;           // first frame allowed to resume in
        std::function<bool()> until;       // resume only once this holds (WaitUntil)
        std::exception_ptr exception;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        static void *operator new(std::size_t size) { return detail::RoutineFrames::Take(size); }
        static void operator delete(void *p, std::size_t size) noexcept { detail::RoutineFrames::Give(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine &&other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine &operator=(Routine &&other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine &) = delete;
    Routine &operator=(const Routine &) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    /// Whether the wait it is suspended on is over at this frame and time.
    bool Ready(long long frame, double time) const {
        ARENA_ASSERT(m_handle && !m_handle.done(), "only a suspended routine waits");
        const promise_type &p = m_handle.promise();
        if (frame < p.wakeFrame) return false;
        if (p.until) return p.until();
        return time + 1e-6 >= p.wakeTime;  // a 0.4 s wait at 1/60 s frames ends at frame 24, not 25
    }
    /// Resumes it; returns the exception it ended with, if any.
    std::exception_ptr Resume() {
        // A routine that starts routines may move this wrapper while it runs; the handle stays put.
        const Handle h = m_handle;
        ARENA_ASSERT(h && !h.done(), "only a suspended routine resumes");
        h.resume();
        return std::exchange(h.promise().exception, nullptr);
    }
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

private:
    Handle m_handle;
};

/// Suspends for `seconds` of game time (frame granularity).
struct Wait {
    float seconds = 0.0f;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = Time::timeAsDouble + seconds;
        h.promise().wakeFrame = Time::frameCount + 1;
        h.promise().until = nullptr;
    }
    void await_resume() const noexcept {}
};

/// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = 0.0;
        h.promise().wakeFrame = Time::frameCount + 1;
        h.promise().until = nullptr;
    }
    void await_resume() const noexcept {}
};

/// Suspends until `predicate` holds, checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wakeTime = 0.0;
        h.promise().wakeFrame = Time::frameCount + 1;
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace arena
