#pragma once

#include <functional>

namespace arena {

/// What the process exits with when something got past every other handler.
constexpr int kFatalExitCode = 70;

/// For faults nothing else caught: std::terminate (an exception out of a destructor or a thread, a
/// noexcept function that threw) says what it was, writes the stored settings if they changed, and
/// exits with kFatalExitCode; a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL) prints one line and
/// then gets the handling it had before (a core dump, or a sanitizer's report).
void InstallLastResortHandlers();

/// Runs the program body: an exception it lets out is reported on stderr, the stored settings are
/// written if they changed, and the result is kFatalExitCode instead of an abort.
int RunGuarded(const std::function<int()> &body);

}  // namespace arena
