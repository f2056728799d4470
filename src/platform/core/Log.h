#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace arena {

enum class LogLevel { Info, Warning, Error };

/// The developer log: stderr by default; tests and the headless runner can capture it.
/// - Messages are single lines; callers put the object path and component first.
/// - `Once` variants print a given key a single time per process (or until `ResetOnce`), so a fault
///   hit every frame is reported once instead of flooding the log.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    /// Logs `message` only the first time `key` is seen; returns whether it was logged.
    static bool WarningOnce(std::string_view key, std::string_view message);
    static bool ErrorOnce(std::string_view key, std::string_view message);

    /// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void ResetOnce();
    /// Suppresses Info lines (headless runs keep warnings and errors only).
    static void SetQuiet(bool quiet);

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace arena
