#pragma once

#include <string_view>

namespace arena {

class Scene;
class SceneObject;

/// The object named `name`, roots first, then depth first below them, active or not (UI holders such
/// as the item load bar may sit in a panel that is hidden when the lookup runs); null when none is
/// left that is not being destroyed.
SceneObject *FindIncludingInactive(const Scene &scene, std::string_view name);

}  // namespace arena
