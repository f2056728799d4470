#pragma once

#include "platform/core/MissingReference.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace arena {

std::string DemangledTypeName(const std::type_info &type);

/// A weak handle to a scene object or component. Empty when never set or once its target's
/// destruction took effect (at the end of the frame Destroy was called in). `if (ref)` is the
/// "still exists" test; `->` and `*` on an empty Ref throw MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T *target) { Reset(target); }
    Ref(T &target) { Reset(&target); }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U> &other) { Reset(other.Get()); }

    void Reset(T *target = nullptr) {
        if (!target) {
            m_index = 0;
            m_generation = 0;
            return;
        }
        const Object *o = static_cast<const Object *>(target);
        m_index = o->HandleIndex();
        m_generation = o->HandleGeneration();
    }

    /// The target, or null when empty; never throws.
    T *Get() const {
        if (m_generation == 0) return nullptr;
        return static_cast<T *>(Object::Resolve(m_index, m_generation));
    }
    explicit operator bool() const { return Get() != nullptr; }

    T *operator->() const { return &Deref(); }
    T &operator*() const { return Deref(); }

    friend bool operator==(const Ref &a, const Ref &b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref &a, const T *b) { return a.Get() == b; }
    friend bool operator==(const Ref &a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T &Deref() const {
        T *t = Get();
        if (!t) throw MissingReference("a reference to " + DemangledTypeName(typeid(T)) + " is empty");
        return *t;
    }

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;  // 0 never names a live object
};

}  // namespace arena
