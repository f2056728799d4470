#pragma once

#include <string_view>

namespace arena {

class Scene;

/// Looks through a scene's objects whether live yet or not: scene checks run before anything starts,
/// when the usual lookups (active objects only) find nothing. Templates' originals do not count.
class SceneScan {
public:
    static bool HasName(const Scene &scene, std::string_view name);
    static bool HasTag(const Scene &scene, std::string_view tag);
};

}  // namespace arena
