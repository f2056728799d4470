#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <algorithm>
#include <exception>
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
/// A listener that throws does not keep the others from running: the rest are called, then the first
/// exception goes on to the caller, and the event is left as usable as before.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = unsigned;

    std::vector<EventBinding> bindings;

    ListenerId AddListener(Listener listener) {
        m_listeners.push_back({++m_nextId, std::make_unique<Listener>(std::move(listener)), false});
        return m_nextId;
    }
    void RemoveListener(ListenerId id) {
        for (Entry &e : m_listeners)
            if (e.id == id) e.removed = true;  // still called this time round when removed during Invoke
        Sweep();
    }
    void RemoveAllListeners() {
        for (Entry &e : m_listeners) e.removed = true;
        Sweep();
    }
    size_t listenerCount() const {
        size_t n = bindings.size();
        for (const Entry &e : m_listeners) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        if (!bindings.empty()) {
            const Value values[sizeof...(Args) + 1] = {ToValue(args)..., Value{}};
            for (const EventBinding &b : bindings)
                InvokeBinding(b, std::span<const Value>(values, sizeof...(Args)));
        }
        InvokingScope scope(*this);
        std::exception_ptr first;
        const size_t n = m_listeners.size();
        for (size_t i = 0; i < n; ++i) {
            Listener *fn = m_listeners[i].fn.get();  // stable even if a listener adds another
            try {
                (*fn)(args...);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);  // the scope still sweeps on the way out
    }

private:
    struct Entry {
        ListenerId id;
        std::unique_ptr<Listener> fn;
        bool removed;
    };
    /// Whatever way Invoke is left, the event counts the call as over and drops what was removed meanwhile.
    struct InvokingScope {
        Event &event;
        explicit InvokingScope(Event &e) : event(e) { ++event.m_invoking; }
        ~InvokingScope() {
            --event.m_invoking;
            event.Sweep();
        }
        InvokingScope(const InvokingScope &) = delete;
        InvokingScope &operator=(const InvokingScope &) = delete;
    };
    void Sweep() noexcept {
        if (m_invoking > 0) return;  // an outer Invoke still walks the list by index
        std::erase_if(m_listeners, [](const Entry &e) { return e.removed; });
    }

    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 0;
    int m_invoking = 0;
};

}  // namespace arena
