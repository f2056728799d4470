#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <span>

namespace arena {

/// Mesh generators for the builtin shapes and for hulls of point sets. Every shape is centred on its
/// object's origin, has unit normals and uv, and winds its triangles clockwise seen from outside.
/// Sizes follow the usual engine primitives: a 1-unit box, a sphere of radius 0.5, a capsule and a
/// cylinder 2 units tall, a 10 x 10 ground plane facing up and a 1 x 1 quad facing -z.
class ProceduralMeshes {
public:
    enum class Axis { X, Y, Z };

    static Mesh Box(const Vector3 &size = Vector3::one);
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// `height` is end to end, caps included; shorter than 2 x radius gives a sphere.
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, Axis axis = Axis::Y, int segments = 24,
                        int capRings = 8);
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// In the xz plane, facing +y; `size` is x by z.
    static Mesh Plane(const Vector2 &size = Vector2(10.0f, 10.0f), int subdivisions = 10);
    /// In the xy plane, facing -z (toward a camera that looks down +z at it).
    static Mesh Quad(const Vector2 &size = Vector2(1.0f, 1.0f));
    /// The convex hull of the points, flat shaded. Fewer than four points, or points that all lie in a
    /// plane, give an empty mesh.
    static Mesh ConvexHull(std::span<const Vector3> points);
};

}  // namespace arena
