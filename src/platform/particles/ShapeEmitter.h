#pragma once

#include "platform/geometry/Texture2D.h"
#include "platform/particles/ParticleShape.h"
#include "platform/particles/SurfaceSampler.h"

namespace arena {

/// Turns a system's shape into start points and directions, one particle at a time.
/// Cone and sphere points come in the object's own space; mesh surface points in world space
/// (a skinned mesh already is), as `inWorld` says.
class ShapeEmitter {
public:
    struct Start {
        Vector3 position;
        Vector3 direction;  // unit
        bool inWorld = false;
    };

    static constexpr int kMaskAttempts = 8;  // tries for a point the mask lets through before one is skipped

    /// Call once before a batch of Pick: measures a mesh surface as it is this frame.
    /// False when the shape cannot emit now (no surface source, or one without area).
    bool Begin(const ParticleShape &shape, const SurfaceSource *surface, const Texture2D *mask);
    /// A start for one particle; false when the mask turned every attempt away.
    bool Pick(Start &out);

private:
    static Start FromCone(const ParticleShape &shape);
    static Start FromSphere(const ParticleShape &shape);
    bool FromSurface(Start &out) const;

    const ParticleShape *m_shape = nullptr;
    const Texture2D *m_mask = nullptr;
    SurfaceSampler m_sampler;
};

}  // namespace arena
