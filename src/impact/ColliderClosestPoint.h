#pragma once

#include "platform/math/Vector3.h"

namespace arena {

class Collider;

/// The point of `collider`'s shape (as posed and scaled now) nearest to the world point `point`; the
/// point itself when it lies inside a box, ball or capsule. A mesh collider answers with the nearest point
/// of its triangles; a shape of another kind, or a mesh collider without a mesh, with `point` unchanged.
Vector3 ClosestPointOnCollider(const Collider &collider, const Vector3 &point);

}  // namespace arena
