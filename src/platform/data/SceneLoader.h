#pragma once

#include "platform/data/LoadFault.h"

#include <filesystem>
#include <string>

namespace arena {

class Scene;
class TemplateLibrary;

/// Loads `data/scene/<name>.json` into a scene.
///
/// A scene file is `{ "objects": [ <object>, ... ] }`; an object is
///   { "name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
///     "components": [ { "type": "RigidBody", "<field>": value, ... } ], "children": [ <object>, ... ] }
/// or `{ "template": "dummy/model", "name": ..., "position": ... }` for a copy of a template.
/// A template file (`data/templates/**/<name>.json`) holds one object.
///
/// - References: `{ "ref": "A/B", "component": "Timer" }` from the file's root(s), "/A/B" from the scene's roots.
/// - Every fault of every file is collected (file, line:column, object, component, field); a scene with
///   faults is not started: its objects stay dormant and the caller throws the scene away. Warnings go
///   to the same list and do not stop it.
class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path assets);

    /// Whether a sound scene goes live (its components' hooks run) or only gets checked.
    enum class Start { Yes, No };

    /// Loads the scene named `name` ("arena"); true when it loaded without faults, warnings aside (and is
    /// live if asked).
    bool Load(Scene &scene, const std::string &name, LoadFaults &faults, Start start = Start::Yes);
    /// The same for a scene file by path.
    bool LoadFile(Scene &scene, const std::filesystem::path &file, LoadFaults &faults, Start start = Start::Yes);

    /// The library the last Load used (owned by the scene).
    static TemplateLibrary &LibraryOf(Scene &scene, const std::filesystem::path &assets);

    const std::filesystem::path &assets() const { return m_assets; }

private:
    std::filesystem::path m_assets;
};

}  // namespace arena
