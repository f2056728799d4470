#pragma once

#include <cstdint>
#include <vector>

namespace arena {

/// Base of everything a Ref<T> can point at (scene objects and components).
/// Each object owns a slot in one process-wide handle table; the slot's generation changes when the
/// object dies, so a stale Ref reads as empty instead of pointing at freed memory.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    std::uint32_t HandleIndex() const { return m_index; }
    std::uint32_t HandleGeneration() const { return m_generation; }

    /// The live object in a slot, or null when the generation no longer matches.
    static Object *Resolve(std::uint32_t index, std::uint32_t generation) {
        if (index >= Slots().size()) return nullptr;
        const Slot &s = Slots()[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object *object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot> &Slots();
    static std::vector<std::uint32_t> &FreeSlots();

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace arena
