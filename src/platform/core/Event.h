#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <functional>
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
/// at the next Invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = unsigned;

    std::vector<EventBinding> bindings;

    ListenerId AddListener(Listener listener) {
        m_listeners.push_back({++m_nextId, std::move(listener)});
        return m_nextId;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](const auto &l) { return l.first == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size() + bindings.size(); }

    void Invoke(Args... args) {
        if (!bindings.empty()) {
            const Value values[sizeof...(Args) + 1] = {ToValue(args)..., Value{}};
            for (const EventBinding &b : bindings)
                InvokeBinding(b, std::span<const Value>(values, sizeof...(Args)));
        }
        if (m_listeners.empty()) return;
        const auto snapshot = m_listeners;
        for (const auto &l : snapshot) l.second(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextId = 0;
};

}  // namespace arena
