#include "render/Renderer.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "render/GlApi.h"
#include "render/GlowPass.h"
#include "render/GpuMeshCache.h"
#include "render/GpuTextureCache.h"
#include "render/ScaledTarget.h"
#include "render/ShaderProgram.h"
#include "render/ShaderSources.h"
#include "render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace arena {

namespace {

constexpr float kCasterReach = 40.0f;  // units toward the sun that casters may stand outside the shadowed area

// The inverse transpose of the model's 3 x 3 part, up to a positive scale (the shader normalises).
struct NormalMatrix {
    float m[9];  // column-major
    // True for a negative determinant, such as a scale of (-1, 1, 1); DrawLitItem then swaps the
    // winding that counts as the front.
    bool mirrored;
};

// Works with cofactors and never divides by the determinant, so an object flattened to zero
// thickness gives no infinities. A scale of (2, 1, 1) yields the diagonal (1, 2, 2), which is the
// inverse (0.5, 1, 1) times 2: the same directions once normalised.
NormalMatrix MakeNormalMatrix(const Matrix4x4 &a) {
    NormalMatrix n{};
    const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
                c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0),
                c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    const float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
                c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // The cofactors are the inverse transpose times the determinant, so a negative one would turn
    // the normals inside out. A scale of (-1, 1, 1) gives (1, -1, -1), and the sign makes it (-1,
    // 1, 1).
    const float s = det < 0.0f ? -1.0f : 1.0f;
    // Element (row r, column c) of the inverse transpose is cofactor (r, c) / det.
    const float rows[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
    // Stored column after column, as the upload in DrawLitItem passes GL_FALSE for transposing.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) n.m[col * 3 + row] = rows[row][col] * s;
    n.mirrored = det < 0.0f;
    return n;
}

// A point p is on the inner side when Dot(n, p) + d >= 0. The normal is not of unit length, so the
// sum has a usable sign but is not a distance.
struct FrustumPlane {
    Vector3 n;
    float d;
};

// A point is in view when its clip x, y and z lie between -w and w. Each bound is a row sum or
// difference: x >= -w becomes (r3 + r0) · p >= 0. The planes are therefore in world space, in the
// order left, right, bottom, top, near, far.
void ExtractPlanes(const Matrix4x4 &vp, FrustumPlane out[6]) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) out[i] = {Vector3(p[i].x, p[i].y, p[i].z), p[i].w};
}

// Rejects a box that lies wholly outside one plane. A box near a corner of the view can pass
// although it is not visible, which costs a draw but never loses a visible mesh.
bool InFrustum(const FrustumPlane planes[6], const Bounds &b) {
    for (int i = 0; i < 6; ++i) {
        const Vector3 &n = planes[i].n;
        // How far the box extends along the normal from its centre. With n = (1, 0, 0), d = 5 and
        // a centre at x = -7, an extent of 1 gives -1 and is culled; an extent of 3 gives 1 and
        // stays.
        const float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
        if (Vector3::Dot(n, b.center) + planes[i].d + reach < 0.0f) return false;
    }
    return true;
}

// One mesh to draw this frame. The pointers are borrowed from the mesh cache and the components,
// so an item must not be used after the Render that gathered it.
struct DrawItem {
    const GpuMesh *mesh;
    Matrix4x4 model;
    NormalMatrix normal;
    const Material *material;
    Bounds bounds;
    int layer;
    bool castShadows;
    bool receiveShadows;
    // Holds the squared distance, as only the order counts. It is set for transparent items that
    // pass culling and is rewritten for the next camera.
    float distance;  // from the camera being drawn, for sorting
};

// The scene's settings in the form the lit shader takes, read once per frame and shared by the
// cameras.
struct Environment {
    Color ambientSky, ambientGround, fogColor;
    int fogMode;  // 0 none, 1 linear, 2 exponential
    float fogStart, fogEnd, fogDensity;
};

// Alpha is dropped, as these uniforms have three components.
void SetColor3(int location, const Color &c) { gl::Uniform3f(location, c.r, c.g, c.b); }

}  // namespace

struct Renderer::State {
    ShaderProgram lit, depth, sky;
    ScaledTarget scaled;
    GlowPass glow;
    // Uniform locations of the lit program. Init fills them by position, so a field added or moved
    // here needs the same change in its list; all are ints, so the compiler would not notice a
    // mix-up.
    struct {
        int model, normalMatrix, viewProj, lightViewProj, tiling, shadowNormalOffset, color, texture, emission, unlit,
            smoothness, lightDir, lightColor, ambientSky, ambientGround, cameraPos, fogMode, fogColor, fogParams,
            shadowMap, shadowOn, shadowStrength, shadowTexel;
    } u{};
    // Locations for the depth program, also filled by position.
    struct {
        int model, lightViewProj;
    } du{};
    // Locations for the sky program, also filled by position.
    struct {
        int invViewProj, cameraPos, top, horizon, ground, sunDir, sunColor;
    } su{};

    GpuMeshCache meshes;
    GpuTextureCache textures;
    ShadowMap shadow;
    // Whether the last attempt to create the shadow map worked; while false, the scene is drawn
    // without shadows.
    bool shadowReady = false;
    // The size last tried, even if it failed, so that a failing size is not tried again in each
    // frame.
    int shadowSizeBuilt = 0;

    unsigned emptyVao = 0;  // the sky's triangle needs no vertex data, but core GL needs a VAO bound

    // This list and the three after it are refilled rather than recreated, so their memory is
    // reused from frame to frame.
    std::vector<DrawItem> items;
    // Indices into `items`, which are cheaper to sort than the large items themselves.
    std::vector<int> transparent;
    std::vector<Camera *> cameras;
    std::vector<const ParticleSystem *> particleSystems;
    RenderSettings defaults;  // what a scene without RenderSettings gets
    RenderStats stats;
    long long frame = 0;

    ~State() {
        // The function pointer is null if GL was never loaded, as when Init was not called or
        // failed early.
        if (gl::DeleteVertexArrays && emptyVao) gl::DeleteVertexArrays(1, &emptyVao);
    }

    // Walks the tree from parent to children. An inactive or dying object ends the walk there, so
    // its whole subtree is left out; systems without particles are skipped too.
    void CollectParticles(const Transform &t) {
        const SceneObject &o = t.gameObject();
        if (!o.activeInHierarchy() || o.destroyPending()) return;
        for (const auto &c : o.components())
            if (const auto *ps = dynamic_cast<const ParticleSystem *>(c.get()); ps && ps->isActiveAndEnabled() && ps->particleCount() > 0)
                particleSystems.push_back(ps);
        for (const Transform *child : t.children()) CollectParticles(*child);
    }

    // The first RenderSettings wins over any others. With fog off the mode is 0 whatever `fogMode`
    // says; any mode but Linear is sent as 2.
    Environment EnvironmentOf(const RenderWorld &world) const {
        const RenderSettings &s = world.settings().empty() ? defaults : *world.settings().front();
        return {s.ambientSkyColor, s.ambientGroundColor, s.fogColor, !s.fog ? 0 : (s.fogMode == FogMode::Linear ? 1 : 2),
                s.fogStart, s.fogEnd, s.fogDensity};
    }

    // Collects without regard to a camera, so layers and visibility are tested later, per camera.
    // A renderer whose mesh has no GPU copy is passed over.
    void Gather(RenderWorld &world) {
        items.clear();
        for (MeshRenderer *r : world.meshes()) {
            const GpuMesh *gpu = meshes.Get(r->mesh);
            if (!gpu) continue;
            const Matrix4x4 model = r->transform().localToWorldMatrix();
            items.push_back({gpu, model, MakeNormalMatrix(model), &r->material, r->bounds(), r->gameObject().layer,
                             r->castShadows, r->receiveShadows, 0.0f});
        }
        // Skinned vertices are already in world space, hence the identity model matrix. Skin must
        // run before the mesh is fetched and the bounds are read, so that both match the pose.
        for (SkinnedMeshRenderer *s : world.skins()) {
            s->Skin();  // the frame's final pose, even if something read the vertices before animation ran
            const GpuMesh *gpu = meshes.Get(*s);
            if (!gpu) continue;
            items.push_back({gpu, Matrix4x4::identity, MakeNormalMatrix(Matrix4x4::identity), &s->material, s->bounds(),
                             s->gameObject().layer, s->castShadows, s->receiveShadows, 0.0f});
        }
    }

    // The null pointer is an offset of 0 into the index buffer that belongs to the VAO. Shadow and
    // lit passes both count here, so a mesh that casts adds to the totals twice; 36 indices add 12
    // triangles.
    void DrawMesh(const GpuMesh &mesh) {
        gl::BindVertexArray(mesh.vao);
        gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mesh.indexCount / 3;
    }

    // Redraws the one shadow map for this camera, so its lit pass must follow before another
    // camera is handled. It leaves the shadow target bound, which DrawCamera undoes.
    void RenderShadow(const Camera &cam, const Light &light, float aspect) {
        // A sphere around the part of the view that gets shadows.
        const float nearZ = cam.nearClipPlane;
        // A shorter reach spreads the map's texels over less ground and gives sharper shadows.
        const float farZ = std::min(light.shadowDistance, cam.farClipPlane);
        const float tanHalf = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
        const Matrix4x4 toWorld = cam.cameraToWorldMatrix();
        Vector3 corners[8];
        Vector3 centre;
        // The bits of i name the corner: bit 0 is up, bit 1 is right, and 4 or more is the far
        // end, so 6 is far, right and down. At z = 20 with a 60 degree view, y is ±11.5, and at
        // 16:9 x is ±20.5.
        for (int i = 0; i < 8; ++i) {
            const float z = i < 4 ? nearZ : farZ;
            const float y = (i & 1 ? 1.0f : -1.0f) * tanHalf * z, x = (i & 2 ? 1.0f : -1.0f) * tanHalf * aspect * z;
            corners[i] = toWorld.MultiplyPoint3x4(Vector3(x, y, z));
            centre += corners[i] / 8.0f;
        }
        float radius = 0.0f;
        // The farthest corner sets the radius, so the sphere holds all eight. Unlike a tight box
        // it keeps its size when the camera turns, which keeps the texel size steady too.
        for (const Vector3 &c : corners) radius = std::max(radius, (c - centre).magnitude());
        shadow.Fit(centre, radius, Matrix4x4::Rotate(light.transform().rotation()), kCasterReach);

        shadow.BeginCasters();
        depth.Use();
        gl::UniformMatrix4fv(du.lightViewProj, 1, GL_FALSE, shadow.lightViewProjection().m);
        gl::Disable(GL_CULL_FACE);  // thin planes and open meshes cast too
        // Pushes the stored depths slightly away from the light, more on steep slopes, or lit
        // surfaces would shadow themselves in stripes.
        gl::Enable(GL_POLYGON_OFFSET_FILL);
        gl::PolygonOffset(1.5f, 3.0f);
        for (const DrawItem &item : items) {
            // There is no test against the camera's view here, because an object outside it can
            // still throw a shadow into it.
            if (!item.castShadows || item.material->transparent || !cam.cullingMask.Contains(item.layer)) continue;
            // The length of the extents is half the box's diagonal, the radius of a sphere around
            // it.
            if (!shadow.MayCast(item.bounds.center, item.bounds.extents.magnitude())) continue;
            gl::UniformMatrix4fv(du.model, 1, GL_FALSE, item.model.m);
            DrawMesh(*item.mesh);
            ++stats.shadowCasters;
        }
        // The lit pass expects culling on and no depth offset.
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        gl::Enable(GL_CULL_FACE);
    }

    void DrawSky(const Camera &cam, const Matrix4x4 &viewProj, const Environment &env, const Light *light) {
        const Color top = cam.backgroundColor;
        // With fog the horizon takes its colour, so distant meshes fade into the sky without an
        // edge. Without fog it is the background moved 35% toward white: 0.38 becomes about 0.60.
        const Color horizon = env.fogMode != 0 ? env.fogColor : Color::Lerp(top, Color::white, 0.35f);
        // Drawn after the opaque meshes at the far plane, so only the pixels nothing covers pay for it.
        gl::Disable(GL_CULL_FACE);
        // The sky is tested against depth but must not write it, as the passes after it still need
        // the depth of the meshes.
        gl::DepthMask(GL_FALSE);
        sky.Use();
        gl::UniformMatrix4fv(su.invViewProj, 1, GL_FALSE, viewProj.inverse().m);
        const Vector3 eye = cam.transform().position();
        gl::Uniform3f(su.cameraPos, eye.x, eye.y, eye.z);
        SetColor3(su.top, top);
        SetColor3(su.horizon, horizon);
        SetColor3(su.ground, horizon * 0.85f);
        const Vector3 sunDir = light ? light->direction() : Vector3::down;
        gl::Uniform3f(su.sunDir, sunDir.x, sunDir.y, sunDir.z);
        // Without a light the sun is black and adds nothing, so the direction does not matter.
        SetColor3(su.sunColor, light ? light->color * light->intensity : Color::black);
        gl::BindVertexArray(emptyVao);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::DepthMask(GL_TRUE);
        gl::Enable(GL_CULL_FACE);
    }

    // Sets what differs between items; the lit program must be in use with the camera's uniforms
    // already set.
    void DrawLitItem(const DrawItem &item, bool shadowOn) {
        const Material &mat = *item.material;
        gl::UniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
        gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, item.normal.m);
        // An opaque material sends alpha 1, so a lower alpha in its colour does not reach the
        // target.
        gl::Uniform4f(u.color, mat.color.r, mat.color.g, mat.color.b, mat.transparent ? mat.color.a : 1.0f);
        SetColor3(u.emission, mat.emission);
        gl::Uniform1i(u.unlit, mat.unlit ? 1 : 0);
        gl::Uniform1f(u.smoothness, Mathf::Clamp01(mat.smoothness));
        gl::Uniform2f(u.tiling, mat.tiling.x, mat.tiling.y);
        gl::Uniform1i(u.shadowOn, shadowOn && item.receiveShadows ? 1 : 0);
        // Unit 0 is chosen before the texture is fetched, since DrawCamera leaves unit 1 active
        // and a bind there would replace the shadow map.
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, textures.Get(mat.texture));
        // A mirrored object winds its triangles the other way round.
        gl::FrontFace(item.normal.mirrored ? GL_CCW : GL_CW);
        DrawMesh(*item.mesh);
    }

    void DrawCamera(RenderWorld &world, Camera &cam, int width, int height, GLuint target, const Environment &env,
                    const Light *light, bool shadowsWanted) {
        // The minimum of 1 avoids dividing by zero when a window has no height.
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
        const Matrix4x4 viewProj = cam.projectionMatrix(aspect) * cam.worldToCameraMatrix();
        FrustumPlane planes[6];
        ExtractPlanes(viewProj, planes);
        const Vector3 eye = cam.transform().position();

        const bool shadowOn = shadowsWanted && light && light->shadows && light->shadowStrength > 0.0f && shadowReady;
        if (shadowOn) RenderShadow(cam, *light, aspect);

        // Comes after RenderShadow, which draws into its own target.
        gl::BindFramebuffer(GL_FRAMEBUFFER, target);
        gl::Viewport(0, 0, width, height);
        // A depth clear has no effect while depth writes are off. Colour is not cleared here: the
        // sky fills the background, or an earlier picture is kept.
        gl::DepthMask(GL_TRUE);
        if (cam.clearFlags != CameraClearFlags::Nothing) gl::Clear(GL_DEPTH_BUFFER_BIT);

        lit.Use();
        gl::UniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
        gl::UniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, shadow.lightViewProjection().m);
        // One and a half shadow texels in world units, so the offset that keeps surfaces from
        // shadowing themselves grows as the map gets coarser.
        gl::Uniform1f(u.shadowNormalOffset, shadow.texelWorldSize() * 1.5f);
        const Vector3 lightDir = light ? light->direction() : Vector3::down;
        gl::Uniform3f(u.lightDir, lightDir.x, lightDir.y, lightDir.z);
        SetColor3(u.lightColor, light ? light->color * light->intensity : Color::black);
        SetColor3(u.ambientSky, env.ambientSky);
        SetColor3(u.ambientGround, env.ambientGround);
        gl::Uniform3f(u.cameraPos, eye.x, eye.y, eye.z);
        gl::Uniform1i(u.fogMode, env.fogMode);
        SetColor3(u.fogColor, env.fogColor);
        gl::Uniform3f(u.fogParams, env.fogStart, env.fogEnd, env.fogDensity);
        gl::Uniform1f(u.shadowStrength, light ? Mathf::Clamp01(light->shadowStrength) : 0.0f);
        // The step between neighbouring texels in texture coordinates: 1/1024 for a size of 1024.
        // The minimum covers a map that was not created.
        const float texel = 1.0f / static_cast<float>(std::max(1, shadow.size()));
        gl::Uniform2f(u.shadowTexel, texel, texel);
        // Samplers take unit numbers: 0 is bound per item in DrawLitItem, 1 just below.
        gl::Uniform1i(u.texture, 0);
        gl::Uniform1i(u.shadowMap, 1);
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadow.texture());

        transparent.clear();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            DrawItem &item = items[static_cast<size_t>(i)];
            // Tested before visibility, so items on hidden layers do not count as culled.
            if (!cam.cullingMask.Contains(item.layer)) continue;
            if (!InFrustum(planes, item.bounds)) {
                ++stats.culled;
                continue;
            }
            if (item.material->transparent) {
                item.distance = (item.bounds.center - eye).sqrMagnitude();
                transparent.push_back(i);
                continue;
            }
            // Opaque items are drawn at once in any order, as the depth test sorts them out.
            DrawLitItem(item, shadowOn);
        }
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            DrawSky(cam, viewProj, env, light);
            // DrawSky switched programs. The lit uniforms set above are kept by the program, so
            // they need not be sent again.
            lit.Use();
        }
        if (!transparent.empty()) {
            // Farthest first, because blending mixes with what is already there. Depth writes go
            // off so that one transparent surface cannot hide another, while the depth test still
            // hides those behind opaque meshes.
            std::sort(transparent.begin(), transparent.end(),
                      [this](int a, int b) { return items[static_cast<size_t>(a)].distance > items[static_cast<size_t>(b)].distance; });
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
            for (int i : transparent) DrawLitItem(items[static_cast<size_t>(i)], shadowOn);
            gl::DepthMask(GL_TRUE);
            gl::Disable(GL_BLEND);
        }
        // The last item may have been mirrored, and its winding would carry over to the glow pass
        // and the next camera.
        gl::FrontFace(GL_CW);
        glow.Draw(world, particleSystems, cam, viewProj, stats);
    }
};

Renderer::Renderer() : m(std::make_unique<State>()) {}

// Defined here, where State is complete, as unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

const RenderStats &Renderer::stats() const { return m->stats; }

// Shared with the UI, so both draw from one cache.
GpuTextureCache &Renderer::textures() { return m->textures; }

// Loading comes first, as the later steps call GL through the loaded functions. After a false
// result the renderer must not be used.
bool Renderer::Init(std::string &error) {
    if (!gl::Load(error)) return false;
    if (!m->lit.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
        !m->depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !m->sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) || !m->glow.Init(error))
        return false;
    const ShaderProgram &l = m->lit;
    // The order must match the fields of `u`, and likewise for `du` and `su` below.
    m->u = {l.Uniform("uModel"), l.Uniform("uNormalMatrix"), l.Uniform("uViewProj"), l.Uniform("uLightViewProj"),
            l.Uniform("uTiling"), l.Uniform("uShadowNormalOffset"), l.Uniform("uColor"), l.Uniform("uTexture"),
            l.Uniform("uEmission"), l.Uniform("uUnlit"), l.Uniform("uSmoothness"), l.Uniform("uLightDir"),
            l.Uniform("uLightColor"), l.Uniform("uAmbientSky"), l.Uniform("uAmbientGround"), l.Uniform("uCameraPos"),
            l.Uniform("uFogMode"), l.Uniform("uFogColor"), l.Uniform("uFogParams"), l.Uniform("uShadowMap"),
            l.Uniform("uShadowOn"), l.Uniform("uShadowStrength"), l.Uniform("uShadowTexel")};
    m->du = {m->depth.Uniform("uModel"), m->depth.Uniform("uLightViewProj")};
    const ShaderProgram &s = m->sky;
    m->su = {s.Uniform("uInvViewProj"), s.Uniform("uCameraPos"), s.Uniform("uTop"), s.Uniform("uHorizon"),
             s.Uniform("uGround"), s.Uniform("uSunDir"), s.Uniform("uSunColor")};

    gl::GenVertexArrays(1, &m->emptyVao);
    m->textures.white();
    return true;
}

void Renderer::Render(Scene &scene, int width, int height) {
    const float scale = resolutionScale < 0.25f ? 0.25f : resolutionScale;
    if (scale >= 0.999f) return DrawWorld(scene, width, height);
    GLint target = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
    if (!m->scaled.Begin(w, h)) return DrawWorld(scene, width, height);
    DrawWorld(scene, w, h);
    m->scaled.End(static_cast<unsigned>(target), width, height);
    gl::Viewport(0, 0, width, height);
}

void Renderer::DrawWorld(Scene &scene, int width, int height) {
    State &s = *m;
    s.stats = RenderStats{};
    ++s.frame;
    s.meshes.Sweep(s.frame);
    if (s.frame % 120 == 0) s.textures.Sweep();

    if (shadowsEnabled && s.shadowSizeBuilt != shadowMapSize) {
        std::string error;
        s.shadowReady = s.shadow.Create(shadowMapSize, error);
        s.shadowSizeBuilt = shadowMapSize;
    }

    GLint target = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    gl::Viewport(0, 0, width, height);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // clockwise seen from the front, as the meshes are made
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);

    RenderWorld *world = RenderWorld::Find(scene);
    if (!world || world->cameras().empty()) {
        gl::ClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    s.Gather(*world);
    s.particleSystems.clear();
    for (const Transform *root : scene.roots()) s.CollectParticles(*root);

    // By depth, ties in the order the cameras were enabled; an insertion sort, as a stable sort would allocate.
    s.cameras.assign(world->cameras().begin(), world->cameras().end());
    for (size_t i = 1; i < s.cameras.size(); ++i)
        for (size_t j = i; j > 0 && s.cameras[j]->depth < s.cameras[j - 1]->depth; --j) std::swap(s.cameras[j], s.cameras[j - 1]);
    // Nothing behind the first camera's background: a camera that keeps the picture needs one below it.
    if (s.cameras.front()->clearFlags != CameraClearFlags::SolidColor) {
        gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Environment env = s.EnvironmentOf(*world);
    const Light *light = world->lights().empty() ? nullptr : world->lights().front();
    for (Camera *cam : s.cameras) {
        // A camera that sees no layer (the UI's own) adds nothing to the 3D picture: not even its shadows.
        if (cam->cullingMask.value == 0u) continue;
        s.DrawCamera(*world, *cam, width, height, static_cast<GLuint>(target), env, light, shadowsEnabled);
        ++s.stats.cameras;
    }
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

}  // namespace arena
