#pragma once

#include "platform/core/Ref.h"

#include <string>

namespace arena {

class SceneObject;

/// A template of objects ("items/pistol") that Instantiate copies. The original lives, never active,
/// in the scene that loaded it; an empty Template names nothing.
struct Template {
    std::string name;
    Ref<SceneObject> root;

    SceneObject *prototype() const;
    explicit operator bool() const { return prototype() != nullptr; }
};

}  // namespace arena
