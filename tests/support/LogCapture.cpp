/*
 * Swaps in a log sink that stores each line and puts the previous sink back on destruction, so
 * nested captures must end in the reverse order of their creation.
 */
#include "support/LogCapture.h"

namespace arena {

LogCapture::LogCapture() {
    Log::ResetOnce();
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (const Line &l : m_lines)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::warnings() const {
    std::vector<std::string> out;
    for (const Line &l : m_lines)
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
}

int LogCapture::CountContaining(std::initializer_list<std::string_view> parts) const {
    int n = 0;
    for (const Line &l : m_lines) {
        // Starts true, so an empty `parts` counts every line; otherwise the parts may appear in
        // any order.
        bool all = true;
        for (std::string_view p : parts) all = all && l.text.find(p) != std::string::npos;
        n += all ? 1 : 0;
    }
    return n;
}

}  // namespace arena
