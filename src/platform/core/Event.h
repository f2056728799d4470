#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace arena {

class SceneObject;

/// A persistent binding from scene data: call `component.method` on `target`, with `arg` when set,
/// otherwise with the event's own arguments.
struct EventBinding {
    std::string targetPath;   // as written, for messages
    Ref<SceneObject> target;  // resolved when the scene loads
    std::string component;
    std::string method;
    bool hasArg = false;
    Value arg;
};

/// Calls one binding; a missing target, component or method is logged once and skipped.
void InvokeBinding(const EventBinding &binding, std::span<const Value> eventArgs);

/// An event with code listeners and scene-data bindings. Invoke calls the bindings in order, then
/// the listeners in the order they were added. Listeners added or removed during Invoke take effect
/// at the next Invoke. Invoking allocates nothing.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = unsigned;

    std::vector<EventBinding> bindings;

    ListenerId AddListener(Listener listener) {
        m_listeners.push_back({++m_nextId, std::make_unique<Listener>(std::move(listener))});
        return m_nextId;
    }
    void RemoveListener(ListenerId id) {
        if (m_invoking > 0) return m_pendingRemoval.push_back(id);  // still called this time round
        std::erase_if(m_listeners, [id](const Entry &e) { return e.id == id; });
    }
    void RemoveAllListeners() {
        if (m_invoking > 0) {
            for (const auto &l : m_listeners) m_pendingRemoval.push_back(l.id);
            return;
        }
        m_listeners.clear();
    }
    size_t listenerCount() const {
        size_t n = bindings.size();
        n += m_listeners.size() - std::min(m_listeners.size(), m_pendingRemoval.size());
        return n;
    }

    void Invoke(Args... args) {
        if (!bindings.empty()) {
            const Value values[sizeof...(Args) + 1] = {ToValue(args)..., Value{}};
            for (const EventBinding &b : bindings)
                InvokeBinding(b, std::span<const Value>(values, sizeof...(Args)));
        }
        ++m_invoking;
        const size_t n = m_listeners.size();
        for (size_t i = 0; i < n; ++i) {
            Listener *fn = m_listeners[i].fn.get();  // stable even if a listener adds another
            (*fn)(args...);
        }
        --m_invoking;
        Sweep();
    }

private:
    struct Entry {
        ListenerId id;
        std::unique_ptr<Listener> fn;
    };
    void Sweep() {
        if (m_invoking > 0 || m_pendingRemoval.empty()) return;
        std::erase_if(m_listeners, [this](const Entry &e) {
            return std::find(m_pendingRemoval.begin(), m_pendingRemoval.end(), e.id) != m_pendingRemoval.end();
        });
        m_pendingRemoval.clear();
    }

    std::vector<Entry> m_listeners;
    std::vector<ListenerId> m_pendingRemoval;
    ListenerId m_nextId = 0;
    int m_invoking = 0;
};

}  // namespace arena
