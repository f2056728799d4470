#pragma once

#include "platform/data/TypeInfoFwd.h"

#include <span>

namespace arena {

enum class ParticleShapeType { Cone, Sphere, MeshSurface };

inline std::span<const EnumEntry> EnumEntries(ParticleShapeType *) {
    static const EnumEntry e[] = {{"Cone", 0}, {"Sphere", 1}, {"MeshSurface", 2}};
    return e;
}

/// Which channel of an emission mask decides where a mesh surface may emit.
enum class MaskChannel { Red, Alpha };

inline std::span<const EnumEntry> EnumEntries(MaskChannel *) {
    static const EnumEntry e[] = {{"Red", 0}, {"Alpha", 1}};
    return e;
}

/// Where new particles start and which way they fly.
/// - Cone: along the object's +z, spread up to `angle` from it. With `emitFromBase` they start on the
///   base disc of `radius` and lean outward the farther from the centre they start; without, they all
///   start at the object's origin.
/// - Sphere: from the shell (`emitFromShell`) or anywhere inside a sphere of `radius`, flying outward.
/// - MeshSurface: from a random point of the system's surface source (larger triangles more often),
///   along that triangle's normal; an emission mask, when set, limits where on the surface.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;  // degrees, cone only (0..90)
    float radius = 1.0f;  // cone base or sphere
    bool emitFromBase = true;
    bool emitFromShell = false;
    MaskChannel maskChannel = MaskChannel::Red;  // mesh surface with a mask: emits where it is above 0.5

    static void Describe(TypeInfo<ParticleShape> &t);
};

}  // namespace arena
