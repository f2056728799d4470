#include "app/LastResort.h"

#include "platform/core/Ref.h"
#include "platform/prefs/StoredSettings.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>
#include <unistd.h>

namespace arena {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

std::string Describe(const std::exception_ptr &error) {
    if (!error) return "std::terminate was called without an exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return DemangledTypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

/// Whatever state the program is in, coins already earned should not be lost with it.
void FlushSettings() {
    try {
        if (StoredSettings *settings = StoredSettings::Current(); settings && settings->IsDirty()) {
            if (settings->Flush()) std::fputs("dummy-arena: the stored settings were written\n", stderr);
            else std::fputs("dummy-arena: the stored settings could not be written\n", stderr);
        }
    } catch (...) {
        std::fputs("dummy-arena: writing the stored settings failed as well\n", stderr);
    }
}

[[noreturn]] void OnTerminate() {
    static bool entered = false;  // a second fault on the way out must not loop back here
    if (!entered) {
        entered = true;
        std::fprintf(stderr, "dummy-arena: fatal error: %s\n", Describe(std::current_exception()).c_str());
        FlushSettings();
    }
    std::fflush(stderr);
    std::_Exit(kFatalExitCode);
}

const char *SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGILL: return "SIGILL (illegal instruction)";
        default: return "a crash signal";
    }
}

void OnCrashSignal(int sig, siginfo_t *info, void *) {
    // Only async-signal-safe calls here: one write, then the previous handling.
    const char *name = SignalName(sig);
    char line[160] = "dummy-arena: fatal signal ";
    std::strncat(line, name, sizeof(line) - std::strlen(line) - 3);
    std::strncat(line, "\n", 2);
    const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
    (void)written;
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    // A fault from an instruction happens again on return, now under the previous handler; a sent
    // signal has to be sent again.
    if (!info || info->si_code <= 0) raise(sig);
}

}  // namespace

void InstallLastResortHandlers() {
    static bool installed = false;  // twice would keep our own handler as the one to hand over to
    if (installed) return;
    installed = true;
    std::set_terminate(OnTerminate);

    // A stack overflow leaves no stack to report it on; keep the one already there (a sanitizer's).
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        static char altStack[64 * 1024];
        stack_t alt{};
        alt.ss_sp = altStack;
        alt.ss_size = sizeof(altStack);
        sigaltstack(&alt, nullptr);
    }
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kCrashSignals[i], &action, &g_previous[i]);
    }
}

int RunGuarded(const std::function<int()> &body) {
    try {
        return body();
    } catch (...) {
        std::fprintf(stderr, "dummy-arena: fatal error: %s\n", Describe(std::current_exception()).c_str());
        FlushSettings();
        std::fflush(stderr);
        return kFatalExitCode;
    }
}

}  // namespace arena
