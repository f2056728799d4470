/*
 * Renders and describes a depth map seen along the light. Create must succeed first, because Fit
 * derives the texel size from m_size. Then, each frame, Fit places an orthographic box around the
 * shadowed sphere, MayCast tests casters against that box, and BeginCasters binds and clears the
 * target for drawing them. All of these work in light space, where smaller z is nearer the light.
 */
#include "render/ShadowMap.h"

#include "render/GlApi.h"

#include <cmath>

namespace arena {

ShadowMap::~ShadowMap() {
    if (!gl::DeleteTextures) return;
    if (m_texture) gl::DeleteTextures(1, &m_texture);
    if (m_framebuffer) gl::DeleteFramebuffers(1, &m_framebuffer);
}

bool ShadowMap::Create(int size, std::string &error) {
    // An unchanged size returns at once, so calling this every frame is cheap.
    if (m_texture && size == m_size) return true;
    if (m_texture) gl::DeleteTextures(1, &m_texture);
    if (!m_framebuffer) gl::GenFramebuffers(1, &m_framebuffer);
    gl::GenTextures(1, &m_texture);
    gl::BindTexture(GL_TEXTURE_2D, m_texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compared in the sampler with linear filtering: every lookup is already a 2 x 2 soft test.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the share of texels that pass the comparison instead of a depth; a
    // sampler2DShadow needs this mode.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Remembered so that creating the map leaves the caller's draw target bound.
    GLint previous = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // With no colour attachment, both colour buffers are switched off so that the framebuffer can
    // be complete.
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    m_size = size;
    return true;
}

void ShadowMap::Fit(const Vector3 &centre, float radius, const Matrix4x4 &lightRotation, float casterReach) {
    // A radius in steps keeps the texel size still while the view turns.
    m_radius = std::ceil(radius * 4.0f) / 4.0f;
    m_reach = casterReach;
    m_view = lightRotation.inverse();
    Vector3 c = m_view.MultiplyPoint3x4(centre);
    const float texel = 2.0f * m_radius / static_cast<float>(m_size > 0 ? m_size : 1);
    // Snapping happens in light space, whose axes stay fixed while the light does not turn, so a
    // moving camera shifts the map by whole texels.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    m_centreLight = c;
    m_texelWorld = texel;
    // Only the side toward the light is extended by casterReach; casters there can shadow the
    // sphere, while those beyond its far side cannot.
    const Matrix4x4 proj = Matrix4x4::Ortho(c.x - m_radius, c.x + m_radius, c.y - m_radius, c.y + m_radius,
                                            c.z - m_radius - casterReach, c.z + m_radius);
    m_viewProj = proj * m_view;
}

// Tests against the box rather than the sphere, so it may accept a caster whose shadow misses the
// area.
bool ShadowMap::MayCast(const Vector3 &centre, float radius) const {
    const Vector3 p = m_view.MultiplyPoint3x4(centre);
    const float r = m_radius + radius;
    return std::fabs(p.x - m_centreLight.x) <= r && std::fabs(p.y - m_centreLight.y) <= r &&
           p.z <= m_centreLight.z + r && p.z >= m_centreLight.z - r - m_reach;
}

void ShadowMap::BeginCasters() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl::Viewport(0, 0, m_size, m_size);
    // Clear obeys the depth mask, so writing must be on first or the old depths would stay.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace arena
