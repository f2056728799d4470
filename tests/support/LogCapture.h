#pragma once

#include "platform/core/Log.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// Records every log line while alive, so tests can check what the game reported and how often.
/// Also forgets which "once" lines were already printed, so each test sees its faults reported afresh.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const std::vector<Line> &lines() const { return m_lines; }
    std::vector<std::string> errors() const;
    std::vector<std::string> warnings() const;
    /// Lines (any level) that contain every one of `parts`.
    int CountContaining(std::initializer_list<std::string_view> parts) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    Log::Sink m_previous;
};

}  // namespace arena
