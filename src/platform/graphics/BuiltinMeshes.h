#pragma once

#include "platform/geometry/Mesh.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace arena {

/// The builtin meshes scene data names ("builtin/box", ...). Each distinct shape is built once and
/// shared by every renderer and collider that uses it, so the renderer uploads it once too.
class BuiltinMeshes {
public:
    /// Kinds after "builtin/": box, sphere, capsule, cylinder, plane, quad.
    static std::span<const std::string_view> Kinds();
    /// A builtin of default size by kind ("capsule") or full name ("builtin/capsule"); null if unknown.
    static MeshHandle Get(std::string_view name);
    /// The mesh stored under `key`, built by `build` when no one holds it any more (or never did).
    static MeshHandle Shared(const std::string &key, const std::function<Mesh()> &build);
};

}  // namespace arena
