#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/geometry/Mesh.h"

namespace arena {

/// A mesh field names a builtin: "builtin/box", "builtin/sphere", "builtin/capsule", "builtin/cylinder",
/// "builtin/plane", "builtin/quad", or null for none. Sizes other than the defaults are written as
/// an object: `{ "builtin": "capsule", "radius": 0.1, "height": 0.5, "direction": "x" }`;
/// `{ "builtin": "hull", "points": [[x, y, z], ...] }` is the convex hull of the points.
/// Parameters: box size ([x, y, z] or a number); sphere radius, segments, rings; capsule radius, height,
/// direction (x/y/z), segments, rings; cylinder radius, height, segments; plane size ([x, z] or a number),
/// subdivisions; quad size ([w, h] or a number).
template <>
struct FieldTraits<MeshHandle> {
    static const char *Kind() { return "mesh"; }
    static void Load(MeshHandle &v, const nlohmann::json &j, LoadContext &ctx);
    static void Copy(MeshHandle &d, const MeshHandle &s, CopyContext &) { d = s; }
    static void Dump(const MeshHandle &v, nlohmann::json &out);
};

}  // namespace arena
