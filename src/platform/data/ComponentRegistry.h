#pragma once

#include "platform/data/TypeInfo.h"

#include <string_view>
#include <vector>

namespace arena {

/// Component types scene data may name, by their type name ("CollisionEffect").
/// Registration is explicit (one list per module) so nothing depends on static-initialisation order.
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(TypeOf<T>());
    }
    static void Add(const TypeDescriptor &type);
    static const TypeDescriptor *Find(std::string_view name);
    static std::vector<const TypeDescriptor *> All();
    /// The closest registered names, for "did you mean" hints.
    static std::string Suggest(std::string_view name);
};

/// Registers the engine's own component types; safe to call more than once.
void RegisterPlatformComponents();

}  // namespace arena
