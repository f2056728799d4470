#pragma once

#include "platform/input/Finger.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace arena {

/// A gesture event: listeners called in the order they were added, without copying the list, since
/// some of these fire every frame a finger is held. A listener added during Invoke is first called
/// at the next Invoke; one removed during Invoke is not called again. A listener that throws is
/// logged once and the others still run.
class FingerEvent {
public:
    using Listener = std::function<void(const Finger &)>;
    using ListenerId = unsigned;

    explicit FingerEvent(const char *name) : m_name(name) {}
    FingerEvent(const FingerEvent &) = delete;
    FingerEvent &operator=(const FingerEvent &) = delete;

    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    std::size_t listenerCount() const;

    void Invoke(const Finger &finger);

private:
    struct Entry {
        ListenerId id = 0;  // 0 once removed
        Listener listener;
    };

    void Compact();

    const char *m_name;  // for the log
    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;  // waiting for the running Invoke to finish
    ListenerId m_nextId = 0;
    int m_depth = 0;  // > 0 while Invoke runs (handlers may raise the event again)
};

}  // namespace arena
