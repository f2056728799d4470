#include "platform/core/Object.h"

#include "platform/core/Assert.h"

namespace arena {

std::vector<Object::Slot> &Object::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t> &Object::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

Object::Object() {
    auto &slots = Slots();
    auto &free = FreeSlots();
    if (!free.empty()) {
        m_index = free.back();
        free.pop_back();
    } else {
        m_index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[m_index].object = this;
    m_generation = slots[m_index].generation;
}

Object::~Object() {
    ARENA_ASSERT(m_index < Slots().size(), "an object's handle slot lies inside the table");
    Slot &s = Slots()[m_index];
    ARENA_ASSERT(s.object == this && s.generation == m_generation, "an object's handle slot is its own until it dies");
    s.object = nullptr;
    ++s.generation;  // every Ref taken before now reads as empty
    if (s.generation == 0) s.generation = 1;  // 0 is the empty Ref's generation
    FreeSlots().push_back(m_index);
}

}  // namespace arena
