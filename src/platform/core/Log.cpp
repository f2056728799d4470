/*
 * Filters log lines, then sends each to the installed sink or, without one, to stderr. The level
 * functions all go through Write; the `Once` variants first try to add their key to a process-wide
 * set and log only if it was new.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <unordered_set>

namespace arena {
namespace {

Log::Sink &CurrentSink() {
    static Log::Sink sink;
    return sink;
}

std::unordered_set<std::string> &SeenKeys() {
    static std::unordered_set<std::string> keys;
    return keys;
}

bool g_quiet = false;

const char *LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Quiet mode is applied before the sink is looked up, so a capturing sink misses Info lines
    // too.
    if (level == LogLevel::Info && g_quiet) return;
    if (const Sink &sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // The precision argument is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

bool Log::WarningOnce(std::string_view key, std::string_view message) {
    if (!SeenKeys().emplace(key).second) return false;
    Warning(message);
    return true;
}

// Shares its keys with WarningOnce: a key already used for a warning silences the error.
bool Log::ErrorOnce(std::string_view key, std::string_view message) {
    if (!SeenKeys().emplace(key).second) return false;
    Error(message);
    return true;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::ResetOnce() { SeenKeys().clear(); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace arena
