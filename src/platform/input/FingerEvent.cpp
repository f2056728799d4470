#include "platform/input/FingerEvent.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace arena {

FingerEvent::ListenerId FingerEvent::AddListener(Listener listener) {
    // Appending to m_entries mid-Invoke could move the very function being run.
    (m_depth > 0 ? m_added : m_entries).push_back({++m_nextId, std::move(listener)});
    return m_nextId;
}

void FingerEvent::RemoveListener(ListenerId id) {
    if (id == 0) return;
    for (auto *list : {&m_entries, &m_added})
        for (Entry &e : *list)
            if (e.id == id) e.id = 0;
    // During an Invoke the entry stays in place with its id zeroed: erasing it would shift the
    // entries being indexed and could destroy the function that is running.
    if (m_depth == 0) Compact();
}

void FingerEvent::RemoveAllListeners() {
    for (auto *list : {&m_entries, &m_added})
        for (Entry &e : *list) e.id = 0;
    if (m_depth == 0) Compact();
}

std::size_t FingerEvent::listenerCount() const {
    std::size_t n = 0;
    for (const auto *list : {&m_entries, &m_added})
        for (const Entry &e : *list) n += e.id != 0 ? 1 : 0;
    return n;
}

void FingerEvent::Invoke(const Finger &finger) {
    ++m_depth;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].id == 0) continue;
        try {
            m_entries[i].listener(finger);
        } catch (const std::exception &ex) {
            Log::ErrorOnce(std::string("input|listener|") + m_name + "|" + ex.what(),
                           std::string("input: a ") + m_name + " listener failed: " + ex.what());
        } catch (...) {
            // Anything else must not leave the depth raised: every later removal would wait forever.
            Log::ErrorOnce(std::string("input|listener|") + m_name + "|other",
                           std::string("input: a ") + m_name + " listener threw something that is no std::exception");
        }
    }
    if (--m_depth == 0) Compact();
}

void FingerEvent::Compact() {
    std::erase_if(m_entries, [](const Entry &e) { return e.id == 0; });
    for (Entry &e : m_added)
        if (e.id != 0) m_entries.push_back(std::move(e));
    m_added.clear();
}

}  // namespace arena
