// Real frames through OpenGL in a hidden window: the picture has the scene where the camera says,
// shading, shadows from the sun, and texture changes reach the screen. Needs a display (run the tests
// under `xvfb-run -a` on a machine without one); skipped otherwise.
#include "platform/core/Scene.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ProceduralMeshes.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/StripRenderer.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "platform/particles/ParticleSystem.h"
#include "render/GpuTextureCache.h"
#include "render/RenderSmoke.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"
#include "render/GlTestWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace arena {
namespace {

// Draws small scenes with the shared window's renderer and judges them by single pixels read back
// from the frame. A fixture test calls BuildScene, adjusts objects, calls Draw and then samples
// world points with At, which sees only the copy made by the last Draw. Where lighting matters,
// one spot is compared with another instead of with a fixed colour. The last test stands apart
// from the fixture: it runs RenderSmoke and decodes the PNG that it writes.
struct Pixel {
    int r, g, b;
    // The weights add up to 1, so a grey pixel keeps its value and the result stays within 0 to
    // 255.
    float luma() const { return 0.299f * static_cast<float>(r) + 0.587f * static_cast<float>(g) + 0.114f * static_cast<float>(b); }
    // Sum of the three channel differences, from 0 for equal pixels to 765 for black against
    // white.
    int distance(const Pixel &o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class RenderTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here returns early and keeps the test body from running, so the
    // bodies can use gl and renderer without a check.
    void SetUp() override {
        if (!GlTestWindow::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to draw real frames";
        std::string error;
        gl = GlTestWindow::Get(error);
        ASSERT_TRUE(gl) << error;
        renderer = &gl->renderer;
        width = gl->window.drawableWidth();
        height = gl->window.drawableHeight();
        InputSource::Reset();
        InputSource::SetScreenSize(width, height);
        InputState::Instance().BeginFrame(0.0f);
    }
    // Runs after a skipped SetUp as well, when gl is still null, so it must not touch the window.
    void TearDown() override { InputSource::Reset(); }

    // Ground, a red sphere over it, a sun and a camera looking at the sphere.
    void BuildScene() {
        SceneObject &cam = scene.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition(Vector3(0, 1.6f, -3));
        cam.transform().LookAt(Vector3(0, 1, 4));
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = Color(0.4f, 0.6f, 0.9f);

        SceneObject &sun = scene.CreateObject("Sun");
        sun.transform().SetEulerAngles(Vector3(55, 70, 0));
        light = &sun.AddComponent<Light>();
        light->shadowStrength = 0.9f;
        // Without fog, the sampled colours do not shift with their distance from the camera.
        scene.CreateObject("Settings").AddComponent<RenderSettings>().fog = false;

        SceneObject &ground = scene.CreateObject("Ground");
        // The box is 0.2 thick and centred at -0.1, which puts its top face at y = 0, the height
        // ShadowOfBall counts on.
        ground.transform().SetPosition(Vector3(0, -0.1f, 5));
        ground.transform().SetLocalScale(Vector3(30, 0.2f, 30));
        MeshRenderer &g = ground.AddComponent<MeshRenderer>();
        g.mesh = BuiltinMeshes::Get("box");
        g.material.color = Color(0.8f, 0.8f, 0.75f);

        SceneObject &ball = scene.CreateObject("Ball");
        ball.transform().SetPosition(Vector3(0, 1.2f, 4));
        MeshRenderer &b = ball.AddComponent<MeshRenderer>();
        b.mesh = BuiltinMeshes::Get("sphere");
        b.material.color = Color(0.9f, 0.15f, 0.15f);
        sphere = &ball;
    }

    // Overwrites pixels. A Pixel taken before is a copy, so tests can hold on to it and compare it
    // with the next frame.
    void Draw() {
        renderer->Render(scene, width, height);
        Screenshot::ReadPixels(width, height, pixels);
    }
    // The point has to project inside the frame, since the index worked out from it is not
    // clamped.
    Pixel At(const Vector3 &world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Rows count from the bottom and each pixel takes four bytes. In a frame 1280 wide, (640, 360)
    // starts at (360 * 1280 + 640) * 4 = 1845760; the fourth byte, alpha, is left out.
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Where the sphere's centre throws its shadow on the ground (y = 0).
    Vector3 ShadowOfBall() const {
        // Follows the light from the centre until the height is used up: c.y - d.y * (c.y / d.y) =
        // 0. For light shining down d.y is negative, so the subtraction moves along the light; a
        // horizontal light would divide by zero.
        const Vector3 c = sphere->transform().position(), d = light->direction();
        return c - d * (c.y / d.y);
    }

    // Borrowed from GlTestWindow, which keeps the window and renderer for the whole run, while the
    // scene below is new for each test. Counters in the renderer's texture cache can therefore
    // carry over from earlier tests.
    GlTestWindow *gl = nullptr;
    Renderer *renderer = nullptr;
    int width = 0, height = 0;
    Scene scene;
    // These three stay null until BuildScene has run; At for a world point and ShadowOfBall need
    // them.
    Camera *camera = nullptr;
    Light *light = nullptr;
    SceneObject *sphere = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(RenderTest, PictureShowsTheLitSphereWhereTheCameraPutsIt) {
    BuildScene();
    Draw();
    std::set<int> colours;
    // Packs red, green and blue into one int so that the set counts distinct colours; (255, 0, 16)
    // becomes 0xFF0010.
    for (size_t i = 0; i < pixels.size(); i += 4) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 100u) << "a flat picture";

    const Pixel centre = At(sphere->transform().position());
    // Four rows below the top edge, as row 0 is the bottom one.
    const Pixel sky = At(width / 2, height - 4);
    EXPECT_GT(centre.distance(sky), 120) << "the sphere's centre looks like the sky";
    EXPECT_GT(centre.r, centre.g + 60) << "not the red sphere at the centre";
    EXPECT_GT(sky.b, sky.r) << "the sky is not the camera's blue";
    EXPECT_EQ(renderer->stats().cameras, 1);

    // The side facing the sun is brighter than the side away from it.
    const Vector3 toSun = -light->direction();
    const Vector3 c = sphere->transform().position();
    // Dropping the part of the sun's direction that runs along the view leaves a sideways offset,
    // so both samples sit on the visible face, one towards the sun and one away. The 0.35 must
    // stay below the sphere's radius, or a sample would hit the background.
    const Vector3 side = Vector3::ProjectOnPlane(toSun, camera->transform().forward()).normalized() * 0.35f;
    EXPECT_GT(At(c + side).luma(), At(c - side).luma() + 25.0f);
}

TEST_F(RenderTest, SphereShadowDarkensTheGroundBehindIt) {
    BuildScene();
    Draw();
    const Vector3 shadow = ShadowOfBall();
    // Same flat ground at the same depth, 2.5 to the side, so the shadow is the main difference
    // between the two spots.
    const Vector3 lit = shadow + Vector3(-2.5f, 0, 0);
    // The shadow spot must be in view and not behind the sphere itself.
    const Vector3 s = camera->WorldToScreenPoint(shadow), b = camera->WorldToScreenPoint(sphere->transform().position());
    // A point behind the camera can still give screen coordinates, so the depth is checked before
    // x and y are used.
    ASSERT_GT(s.z, 0.0f);
    // In a frame 720 high this asks for more than 86 px between the shadow and the sphere's
    // centre.
    ASSERT_GT(Vector2::Distance(Vector2(s.x, s.y), Vector2(b.x, b.y)), height * 0.12f) << "pick another sun angle";
    EXPECT_LT(At(shadow).luma(), At(lit).luma() * 0.75f);

    // The control: with shadows off the same two spots must match within 12, which shows that the
    // darkening above came from the shadow and not from shading.
    light->shadows = false;
    Draw();
    EXPECT_NEAR(At(shadow).luma(), At(lit).luma(), 12.0f) << "the ground darkens without a shadow map";
}

TEST_F(RenderTest, PaintedTextureReachesTheScreenAndUnchangedOnesUploadOnce) {
    BuildScene();
    MeshRenderer &r = *sphere->GetComponent<MeshRenderer>();
    // White and unlit leave the texture's own colour on screen, with no tint or shading mixed in.
    r.material.color = Color::white;
    r.material.unlit = true;
    Texture2D &skin = r.UniqueTexture(8, 8, Color(0.1f, 0.9f, 0.1f));
    Draw();
    const Pixel green = At(sphere->transform().position());
    EXPECT_GT(green.g, green.r + 120);
    // Read after the first draw and compared as a difference, because the shared cache may already
    // have counted uploads for other tests.
    const long long uploads = renderer->textures().uploadCount();
    Draw();
    EXPECT_EQ(renderer->textures().uploadCount(), uploads) << "an unchanged texture was sent again";

    // All 64 texels change, yet the count may rise by only one: the changes go up together at the
    // next draw.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) skin.SetPixel(x, y, Color(0.1f, 0.1f, 0.9f));
    Draw();
    const Pixel blue = At(sphere->transform().position());
    EXPECT_GT(blue.b, blue.g + 120) << "the painted colour did not reach the screen";
    EXPECT_EQ(renderer->textures().uploadCount(), uploads + 1);
}

TEST_F(RenderTest, TransparentSphereShowsWhatIsBehindIt) {
    BuildScene();
    SceneObject &wall = scene.CreateObject("Wall");
    wall.transform().SetPosition(Vector3(0, 1.2f, 6));
    wall.transform().SetLocalScale(Vector3(4, 3, 0.2f));
    MeshRenderer &w = wall.AddComponent<MeshRenderer>();
    w.mesh = BuiltinMeshes::Get("box");
    w.material.color = Color(0.1f, 0.2f, 0.95f);
    w.material.unlit = true;
    MeshRenderer &ball = *sphere->GetComponent<MeshRenderer>();
    // Both surfaces are unlit so that the blend can be worked out from the material colours alone.
    ball.material.unlit = true;
    ball.material.color = Color(1, 0, 0, 1);
    Draw();
    const Pixel opaque = At(sphere->transform().position());
    ball.material.transparent = true;
    ball.material.color.a = 0.5f;
    Draw();
    const Pixel blended = At(sphere->transform().position());
    EXPECT_GT(opaque.r, 240);
    EXPECT_LT(opaque.b, 15);
    // Red is 0.5 * 255 + 0.5 * 0.1 * 255 = 140, and the blue below is 0.5 * 0.95 * 255 = 121.
    // These hold for blending the stored values directly, with no gamma step in between.
    EXPECT_NEAR(blended.r, 140, 12) << "half the red sphere over half the wall";
    EXPECT_NEAR(blended.b, 121, 12) << "half the blue wall behind it";
}

TEST_F(RenderTest, SkinnedMeshIsDrawnWhereItsBoneMovedIt) {
    BuildScene();
    // The sphere would otherwise cover the spot where the box is drawn.
    sphere->SetActive(false);
    SceneObject &bone = scene.CreateObject("Bone");
    bone.transform().SetPosition(Vector3(0, 1, 4));
    // A mesh of its own, as the vertices are shifted in place on the next line.
    auto mesh = std::make_shared<Mesh>(ProceduralMeshes::Box(Vector3(0.6f, 0.6f, 0.6f)));
    for (Vector3 &v : mesh->vertices) v += Vector3(0, 1, 4);  // modelled around the bone's rest place
    BoneWeights w;
    w.weights = {1, 0, 0, 0};
    // Each vertex hangs fully on one bone, so the whole box moves rigidly with it.
    mesh->boneWeights.assign(mesh->vertices.size(), w);
    SkinnedMeshRenderer &skin = scene.CreateObject("Skin").AddComponent<SkinnedMeshRenderer>();
    skin.mesh = mesh;
    skin.bones = {Ref<Transform>(bone.transform())};
    skin.material.color = Color(0, 1, 0);
    skin.material.unlit = true;
    scene.Tick(1.0f / 60.0f);
    Draw();
    EXPECT_GT(At(Vector3(0, 1, 4)).g, 240);

    // A move of (1.5, 0.2, 0) must carry the box's centre from (0, 1, 4) to this same point.
    bone.transform().SetPosition(Vector3(1.5f, 1.2f, 4));
    scene.Tick(1.0f / 60.0f);
    Draw();
    EXPECT_GT(At(Vector3(1.5f, 1.2f, 4)).g, 240) << "the skin did not follow its bone on screen";
    // Green alone would not do, because the sky or ground showing here has plenty of it. The
    // skin's pure green has a gap of about 255 between the channels, the background a small one.
    EXPECT_LT(At(Vector3(0, 1, 4)).g - At(Vector3(0, 1, 4)).r, 100) << "the skin is still drawn where it was";
}

TEST_F(RenderTest, StripsAddLightAndParticlesShowAsRoundSprites) {
    BuildScene();
    sphere->SetActive(false);
    scene.Find("Ground")->GetComponent<MeshRenderer>()->material.color = Color(0.2f, 0.2f, 0.2f);  // room to add light
    Draw();
    const Vector3 onStrip(1.0f, 0.5f, 4), onParticle(-1.2f, 0.6f, 3);
    // Taken before the effects exist, as the baseline for the comparisons below.
    const Pixel stripBefore = At(onStrip), particleBefore = At(onParticle);

    StripRenderer &bolt = scene.CreateObject("Bolt").AddComponent<StripRenderer>();
    bolt.points = {{0.2f, 0.5f, 4}, {1.0f, 0.5f, 4}, {1.8f, 0.5f, 4}};
    bolt.width = 0.3f;
    bolt.color = bolt.endColor = Color(0.1f, 0.2f, 0.6f);
    SceneObject &fx = scene.CreateObject("Sparks");
    fx.transform().SetPosition(onParticle);
    // The object is off while the component is set up, so nothing can start before playOnAwake is
    // cleared.
    fx.SetActive(false);
    ParticleSystem &ps = fx.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // No speed here and no angle or radius below keep the single particle exactly at onParticle,
    // where it is sampled.
    ps.startSpeed = 0.0f;
    ps.startLifetime = 100.0f;
    ps.startSize = 0.5f;
    ps.startColor = Color(1, 0.1f, 0.1f);
    ps.shape.angle = 0.0f;
    ps.shape.radius = 0.0f;
    ps.simulationSpace = SimulationSpace::World;
    fx.SetActive(true);
    ps.Emit(1);
    Draw();
    const Pixel strip = At(onStrip), particle = At(onParticle);
    EXPECT_GT(strip.b, stripBefore.b + 40) << "the strip adds no light";
    EXPECT_GE(strip.r, stripBefore.r) << "an additive strip never darkens";
    EXPECT_GT(particle.r, particle.g + 120) << "no red particle where it was emitted";
    // The spot was not red before, so the red above comes from the particle.
    EXPECT_GT(particleBefore.g, particleBefore.r - 40);
    EXPECT_EQ(renderer->stats().strips, 1);
    EXPECT_EQ(renderer->stats().particles, 1);
    // The sprite is round: a corner of its square stays as it was.
    const Vector3 corner = onParticle + camera->transform().right() * 0.24f + camera->transform().up() * 0.24f;
    // With size 0.5 the square reaches 0.25 each way, so an offset of 0.24 by 0.24 is still inside
    // it, but at 0.34 from the centre it lies outside a circle of radius 0.25.
    EXPECT_LT(At(corner).distance(particleBefore), 40);
}

TEST(RenderSmokeTest, WritesAPictureWithSkyGroundAndObjects) {
    if (!GlTestWindow::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to draw real frames";
    const TempDir scratch("render-smoke");
    const std::filesystem::path png = scratch / "smoke.png";
    RenderSmokeTimes times;
    ASSERT_EQ(RenderSmoke(png.string(), times), 0);
    int w = 0, h = 0, n = 0;
    stbi_uc *data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) colours.insert(data[i * 3] << 16 | data[i * 3 + 1] << 8 | data[i * 3 + 2]);
    // The top row of the file is the sky: bluer than the ground along the bottom row.
    const stbi_uc *top = data + (w / 2) * 3, *bottom = data + ((h - 1) * w + w / 2) * 3;
    EXPECT_GT(top[2], top[0]);
    EXPECT_GT(bottom[0], bottom[2]);
    stbi_image_free(data);
    EXPECT_GT(colours.size(), 1000u);
    EXPECT_GT(times.averageFrameMs, 0.0);
    RecordProperty("first_frame_ms", std::to_string(times.startToFirstFrameMs));
    RecordProperty("frame_ms", std::to_string(times.averageFrameMs));
}

}  // namespace
}  // namespace arena
