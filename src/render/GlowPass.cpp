/*
 * Turns the frame's strips and particles into world-space quads and draws them in at most three
 * draw calls. Draw runs the whole path: Build fills the vertex, index and batch lists on the CPU,
 * Upload copies them to the GPU, and the batch loop sets the blend mode and draws each index
 * range. Batches are ranges of one shared index list, so the order in which Build appends them is
 * the order they are drawn in. Init must have succeeded before Draw, with the GL context current.
 */
#include "render/GlowPass.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "render/GlApi.h"
#include "render/Renderer.h"
#include "render/ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace arena {

namespace {

// Rounds to the nearest step: 0.5 gives 127.5, which becomes 128. Clamping first keeps a colour
// brighter than 1 from wrapping around in the byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

GlowPass::~GlowPass() {
    // m_vao stays 0 until Init generates it, so a pass that never got that far makes no GL calls
    // here.
    if (!gl::DeleteVertexArrays || !m_vao) return;
    gl::DeleteVertexArrays(1, &m_vao);
    const GLuint buffers[2] = {m_vbo, m_ibo};
    gl::DeleteBuffers(2, buffers);
}

bool GlowPass::Init(std::string &error) {
    if (!m_program.Build("glow", shaders::kGlowVertex, shaders::kGlowFragment, error)) return false;
    m_viewProj = m_program.Uniform("uViewProj");
    m_round = m_program.Uniform("uRound");
    m_additive = m_program.Uniform("uAdditive");
    gl::GenVertexArrays(1, &m_vao);
    GLuint buffers[2];
    gl::GenBuffers(2, buffers);
    m_vbo = buffers[0];
    m_ibo = buffers[1];
    gl::BindVertexArray(m_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Position, uv and colour sit at bytes 0, 12 and 20 of a 24-byte Vertex; a change to that
    // struct must be matched here. Location 1 stays off because these vertices carry no normal.
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(offsetof(Vertex, u)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void *>(offsetof(Vertex, r)));
    gl::BindVertexArray(0);
    return true;
}

void GlowPass::AddQuad(std::uint32_t base) {
    // Expects four vertices as two pairs, the second pair opposite the first. Base 4 gives 4, 5, 6
    // and 5, 7, 6: two triangles that share the edge 5-6 and wind the same way.
    const std::uint32_t q[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    m_indices.insert(m_indices.end(), q, q + 6);
}

void GlowPass::Build(const RenderWorld &world, const std::vector<const ParticleSystem *> &particles, const Camera &camera,
                     RenderStats &stats) {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    const Vector3 eye = camera.transform().position();
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 0;
        const int first = static_cast<int>(m_indices.size());
        for (const StripRenderer *s : world.strips()) {
            if (s->additive != additive || !camera.cullingMask.Contains(s->gameObject().layer)) continue;
            s->BuildRibbon(eye, m_ribbon);
            // A quad needs two pairs of vertices; a shorter ribbon draws nothing and is not
            // counted.
            if (m_ribbon.size() < 4) continue;
            const auto base = static_cast<std::uint32_t>(m_vertices.size());
            for (const StripRenderer::Vertex &v : m_ribbon)
                m_vertices.push_back({v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, ToByte(v.color.r),
                                      ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)});
            // Neighbouring quads share a pair, hence the step of 2: six vertices give quads at 0
            // and 2, and an odd last vertex is left out.
            for (std::uint32_t i = 0; i + 3 < static_cast<std::uint32_t>(m_ribbon.size()); i += 2) AddQuad(base + i);
            ++stats.strips;
        }
        const int count = static_cast<int>(m_indices.size()) - first;
        if (count > 0) m_batches.push_back({first, count, additive, false});
    }
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    const int first = static_cast<int>(m_indices.size());
    for (const ParticleSystem *ps : particles) {
        if (!camera.cullingMask.Contains(ps->gameObject().layer)) continue;
        const bool local = ps->simulationSpace == SimulationSpace::Local;
        // Only the particle's centre goes through this matrix. The corners are added afterwards in
        // world space, so the system's scale moves particles but does not resize them.
        const Matrix4x4 toWorld = local ? ps->transform().localToWorldMatrix() : Matrix4x4::identity;
        for (const Particle &p : ps->particles()) {
            const Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            const float h = p.size * 0.5f;
            const Vector3 corners[4] = {c - right * h - up * h, c + right * h - up * h, c - right * h + up * h, c + right * h + up * h};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            const auto base = static_cast<std::uint32_t>(m_vertices.size());
            for (int k = 0; k < 4; ++k)
                m_vertices.push_back({corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], ToByte(p.color.r),
                                      ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a)});
            AddQuad(base);
            ++stats.particles;
        }
    }
    const int count = static_cast<int>(m_indices.size()) - first;
    if (count > 0) m_batches.push_back({first, count, false, true});
}

void GlowPass::Upload() {
    const size_t vBytes = m_vertices.size() * sizeof(Vertex), iBytes = m_indices.size() * sizeof(std::uint32_t);
    // The element buffer binding below is stored in the bound vertex array, and Draw relies on it,
    // so this comes first.
    gl::BindVertexArray(m_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (vBytes > m_vboBytes) {
        // At least doubles, so slowly rising counts do not reallocate every frame: from 1000
        // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
        m_vboBytes = std::max(vBytes, m_vboBytes * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboBytes), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), m_vertices.data());
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    if (iBytes > m_iboBytes) {
        m_iboBytes = std::max(iBytes, m_iboBytes * 2);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iboBytes), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), m_indices.data());
}

void GlowPass::Draw(const RenderWorld &world, const std::vector<const ParticleSystem *> &particles, const Camera &camera,
                    const Matrix4x4 &viewProj, RenderStats &stats) {
    Build(world, particles, camera, stats);
    if (m_batches.empty()) return;
    Upload();
    m_program.Use();
    gl::UniformMatrix4fv(m_viewProj, 1, GL_FALSE, viewProj.m);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Depth testing is left as it is; only writing stops, so one sprite cannot hide another behind
    // it.
    gl::DepthMask(GL_FALSE);
    for (const Batch &b : m_batches) {
        gl::Uniform1i(m_round, b.round ? 1 : 0);
        gl::Uniform1i(m_additive, b.additive ? 1 : 0);
        if (b.additive) gl::BlendFunc(GL_ONE, GL_ONE);
        else gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // With an index buffer bound, the pointer argument is a byte offset: firstIndex 12 becomes
        // 48.
        gl::DrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                         reinterpret_cast<void *>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    // Puts back depth writes, blending and culling by fixed values, not by what was set before the
    // call.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
}

}  // namespace arena
