#pragma once

#include "platform/graphics/StripRenderer.h"
#include "platform/math/Matrix4x4.h"
#include "render/ShaderProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arena {

class Camera;
class ParticleSystem;
class RenderWorld;
struct RenderStats;

/// Strips and particles: geometry that faces the camera, rebuilt every frame into one stream buffer and
/// drawn after the meshes without writing depth. Additive strips go first (they need no order), then
/// blended strips, then particles as soft round sprites. The buffers grow to the largest frame and stay.
class GlowPass {
public:
    GlowPass() = default;
    ~GlowPass();
    GlowPass(const GlowPass &) = delete;
    GlowPass &operator=(const GlowPass &) = delete;

    bool Init(std::string &error);
    void Draw(const RenderWorld &world, const std::vector<const ParticleSystem *> &particles, const Camera &camera,
              const Matrix4x4 &viewProj, RenderStats &stats);

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        std::uint8_t r, g, b, a;
    };
    struct Batch {
        int firstIndex;
        int count;
        bool additive;
        bool round;
    };

    void Build(const RenderWorld &world, const std::vector<const ParticleSystem *> &particles, const Camera &camera,
               RenderStats &stats);
    void Upload();
    void AddQuad(std::uint32_t base);

    ShaderProgram m_program;
    int m_viewProj = -1, m_round = -1, m_additive = -1;
    unsigned m_vao = 0, m_vbo = 0, m_ibo = 0;
    size_t m_vboBytes = 0, m_iboBytes = 0;
    std::vector<StripRenderer::Vertex> m_ribbon;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;
};

}  // namespace arena
