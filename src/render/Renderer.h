#pragma once

#include <memory>
#include <string>

namespace arena {

class GpuTextureCache;
class Scene;

/// What the last Render drew, for the debug overlay and for tests.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int culled = 0;     // renderers outside every camera's view
    int strips = 0;
    int particles = 0;
};

/// Draws a scene through its enabled cameras (lowest depth first) into the framebuffer bound now:
/// - opaque meshes lit by the first enabled Light (Lambert, a soft highlight, sky/ground ambient from
///   RenderSettings), its shadow map, and fog;
/// - then transparent meshes back to front, then strips (additive ones adding light) and particles.
/// Meshes upload once per Mesh and textures again only when their version moves on. Steady frames
/// allocate nothing: every per-frame list keeps its capacity. Needs the GL context current for every call,
/// destruction included (destroy the renderer before its window).
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    /// Builds the programs and buffers; false with the reason in `error`.
    bool Init(std::string &error);
    /// Draws one frame of `scene` into a `width` x `height` px target.
    void Render(Scene &scene, int width, int height);

    const RenderStats &stats() const;
    /// The textures the renderer has uploaded (the UI draws sprites from the same cache).
    GpuTextureCache &textures();

    int shadowMapSize = 2048;  // texels a side
    bool shadowsEnabled = true;
    float resolutionScale = 1.0f;  // 0.25..1: share of the target's pixels a side the world is drawn at

private:
    void DrawWorld(Scene &scene, int width, int height);
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace arena
