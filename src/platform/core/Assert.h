#pragma once

/// ARENA_ASSERT(condition, reason): a promise the engine's own code makes to itself (a routine resumed
/// only while suspended, a handle slot inside the table, an owner set before any hook runs).
/// - Broken, it prints the condition, the reason and the place, then aborts: a fault in our code, found
///   by a test, never a state to survive. Data faults and bad values at run time are reported instead.
/// - Free in release builds (NDEBUG): the condition is compiled, so it stays correct, but never evaluated.
#ifdef NDEBUG
#define ARENA_ASSERT(condition, reason) static_cast<void>(sizeof(!(condition)))
#else
#define ARENA_ASSERT(condition, reason) \
    ((condition) ? static_cast<void>(0) : ::arena::detail::AssertFailed(#condition, reason, __FILE__, __LINE__))
#endif

namespace arena::detail {

[[noreturn]] void AssertFailed(const char *condition, const char *reason, const char *file, int line);

}  // namespace arena::detail
