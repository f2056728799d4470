#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

#include <string>

namespace arena {

/// The sun's depth picture of the shadow casters around the camera: one square depth texture fitted each
/// frame to a sphere around the part of the view that gets shadows, moved in whole texels so edges do not
/// crawl while the camera moves.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap &) = delete;
    ShadowMap &operator=(const ShadowMap &) = delete;

    /// (Re)creates the texture at `size` x `size` texels; false with `error` if the driver refuses.
    bool Create(int size, std::string &error);
    int size() const { return m_size; }
    unsigned texture() const { return m_texture; }

    /// Fits the light's view around a sphere (world centre, radius) of what must get shadows.
    /// `casterReach`: how far toward the sun casters outside the sphere may stand.
    void Fit(const Vector3 &centre, float radius, const Matrix4x4 &lightRotation, float casterReach);
    const Matrix4x4 &lightViewProjection() const { return m_viewProj; }
    /// Size of one texel in world units (for the surface offset that avoids self-shadowing).
    float texelWorldSize() const { return m_texelWorld; }
    /// Whether a sphere can throw a shadow into the fitted area.
    bool MayCast(const Vector3 &centre, float radius) const;

    /// Binds the depth target and clears it; the caller restores its own framebuffer and viewport.
    void BeginCasters() const;

private:
    unsigned m_texture = 0;
    unsigned m_framebuffer = 0;
    int m_size = 0;
    Matrix4x4 m_view = Matrix4x4::identity;
    Matrix4x4 m_viewProj = Matrix4x4::identity;
    Vector3 m_centreLight;  // the fitted centre in light space
    float m_radius = 1.0f;
    float m_reach = 0.0f;
    float m_texelWorld = 0.01f;
};

}  // namespace arena
