/*
 * Keeps a clip's running time and reports the events it passes. The time is stored unwrapped in a
 * double, and time() and normalizedTime() derive their views from it on demand. Start and SetTime
 * place it and mark that position as not yet passed; the next Advance clears the mark and includes
 * events exactly there.
 */
#include "platform/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

namespace arena {

void ClipPlayback::Start(AnimationClipHandle clip, float time) {
    // The clip must be set first, because SetTime clamps to its length.
    m_clip = std::move(clip);
    SetTime(time);
}

void ClipPlayback::SetTime(float time) {
    m_elapsed = time;
    if (m_clip && !m_clip->loop()) m_elapsed = std::clamp(m_elapsed, 0.0, static_cast<double>(m_clip->length()));
    m_startPending = true;
}

float ClipPlayback::time() const {
    if (!m_clip || m_clip->length() <= 0.0f) return 0.0f;
    const double length = m_clip->length();
    if (!m_clip->loop()) return static_cast<float>(std::clamp(m_elapsed, 0.0, length));
    // fmod keeps the sign of its first argument: at length 2, an elapsed 4.5 gives 0.5, while -0.5
    // stays negative and is lifted to 1.5.
    double t = std::fmod(m_elapsed, length);
    if (t < 0.0) t += length;
    return static_cast<float>(t);
}

float ClipPlayback::normalizedTime() const {
    if (!m_clip || m_clip->length() <= 0.0f) return 0.0f;
    return static_cast<float>(m_elapsed / m_clip->length());
}

bool ClipPlayback::AtEnd(bool forward) const {
    if (!m_clip || m_clip->loop()) return false;
    return forward ? m_elapsed >= m_clip->length() : m_elapsed <= 0.0;
}

void ClipPlayback::Advance(float dt, std::vector<Fired> &fired) {
    const double from = m_elapsed;
    const bool includeFrom = m_startPending;
    m_startPending = false;
    if (!m_clip) {
        m_elapsed += dt;
        return;
    }
    const double length = m_clip->length();
    double to = from + dt;
    if (!m_clip->loop()) to = std::clamp(to, 0.0, length);
    m_elapsed = to;
    const auto &events = m_clip->events();
    // A clip held at its end has to == from on each step and stops here, so its last event does
    // not fire again. Right after SetTime even a zero step goes on.
    if (events.empty() || length <= 0.0 || (to == from && !includeFrom)) return;

    // An event happens at time + k * length for every pass k of a looping clip, once for a clip that does
    // not loop; fire each happening between the old and the new time, in the order the time meets them.
    auto fire = [&](const AnimationEvent &e) { fired.push_back({m_clip, &e}); };
    if (to >= from) {
        long long firstPass = 0, lastPass = 0;
        if (m_clip->loop()) {
            firstPass = static_cast<long long>(std::floor(from / length));
            lastPass = static_cast<long long>(std::floor(to / length));
            // Bounds the work of a huge step; m_elapsed already has the full step, so no time is
            // lost.
            lastPass = std::min(lastPass, firstPass + kMaxPassesPerStep);
        }
        for (long long k = firstPass; k <= lastPass; ++k) {
            const double base = static_cast<double>(k) * length;
            for (const AnimationEvent &e : events) {
                const double at = base + e.time;
                // The start is excluded and the end included, so an event exactly on a step
                // boundary fires once. With length 1 and an event at 0.1, a step from 0.95 to 1.15
                // meets it in pass 1, at 1.1.
                if ((at > from || (includeFrom && at == from)) && at <= to) fire(e);
            }
        }
    } else {
        long long firstPass = 0, lastPass = 0;
        if (m_clip->loop()) {
            firstPass = static_cast<long long>(std::floor(from / length));
            lastPass = static_cast<long long>(std::floor(to / length));
            lastPass = std::max(lastPass, firstPass - kMaxPassesPerStep);
        }
        for (long long k = firstPass; k >= lastPass; --k) {
            const double base = static_cast<double>(k) * length;
            // Passes and events are both walked in reverse; firing order relies on events() being
            // in ascending time.
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double at = base + it->time;
                if ((at < from || (includeFrom && at == from)) && at >= to) fire(*it);
            }
        }
    }
}

}  // namespace arena
