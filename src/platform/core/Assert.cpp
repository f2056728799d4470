#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace arena::detail {

// Straight to stderr, not through Log: the broken promise may be in the code Log relies on.
void AssertFailed(const char *condition, const char *reason, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, reason, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace arena::detail
