/*
 * Builds a small 3D scene and a HUD in code, renders them in a hidden window, times the frames and
 * saves the last one as a PNG. The scene and HUD are made before the fonts, because the font setup
 * collects its extra characters from the scene's texts. After a single Tick the same still scene
 * is drawn again and again, so the timings compare equal work. A step that can fail logs its
 * reason and ends the run with 1.
 */
#include "render/RenderSmoke.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ProceduralMeshes.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/StripRenderer.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/FontGlyphs.h"
#include "render/GlApi.h"
#include "render/GuiLayer.h"
#include "render/UiRenderer.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace arena {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never jumps with changes of the system time, so a difference is a real
// duration, with fractions of a millisecond kept.
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Makes a root object with a mesh on it and returns its renderer, so the caller can set what the
// parameters leave out, such as a texture, transparency or casting shadows.
MeshRenderer &Place(Scene &scene, const char *name, const MeshHandle &mesh, const Vector3 &position, const Vector3 &euler,
                    const Vector3 &scale, const Color &color, float smoothness = 0.3f) {
    SceneObject &o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    MeshRenderer &r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = color;
    r.material.smoothness = smoothness;
    return r;
}

// Soft sand-coloured tiles, so the ground shows its distance and the shadows on it.
std::shared_ptr<Texture2D> GroundTiles() {
    // Two by two squares of 32 texels, so the texture repeats without a break in the pattern.
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The parity of the square's column and row picks the shade: texel (40, 10) is in
            // column 1, row 0, sum 1, so it is dark. A seam wins over both shades: x = 32 gives
            // 0.80 whatever the square.
            const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
            const bool seam = x % 32 == 0 || y % 32 == 0;
            const float v = seam ? 0.80f : (dark ? 0.90f : 1.0f);
            // Less green and still less blue than red gives the grey a warm tint.
            t->SetPixel(x, y, Color(v, v * 0.98f, v * 0.94f));
        }
    return t;
}

void BuildTestScene(Scene &scene) {
    SceneObject &cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    // The camera stands at z = -3 and looks along +z, so larger z values below lie further away.
    cameraObject.transform().SetPosition(Vector3(0, 1.6f, -3));
    cameraObject.transform().LookAt(Vector3(0, 1, 4));
    Camera &camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color(0.38f, 0.60f, 0.86f);

    SceneObject &sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vector3(40, 32, 0));
    Light &light = sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.93f, 0.82f);
    light.intensity = 1.15f;

    RenderSettings &settings = scene.CreateObject("Settings").AddComponent<RenderSettings>();
    settings.ambientSkyColor = Color(0.36f, 0.42f, 0.52f);
    settings.ambientGroundColor = Color(0.24f, 0.21f, 0.18f);
    settings.fogColor = Color(0.74f, 0.82f, 0.90f);
    // Measured against the scene, the first pillars stand about 12 units from the camera and the
    // far tower about 43, so the objects spread over this range.
    settings.fogStart = 12.0f;
    settings.fogEnd = 55.0f;

    const MeshHandle box = BuiltinMeshes::Get("box"), sphere = BuiltinMeshes::Get("sphere");
    // The centre at y = -0.1 with a height of 0.2 puts the top of a unit box at y = 0, the level
    // the other objects are placed from.
    MeshRenderer &ground = Place(scene, "Ground", box, Vector3(0, -0.1f, 10), Vector3(), Vector3(40, 0.2f, 60),
                                 Color(0.70f, 0.64f, 0.52f), 0.05f);
    ground.material.texture = GroundTiles();
    // The same 2 to 3 ratio as the ground's 40 x 60 units keeps the tiles square. With texture
    // coordinates from 0 to 1 over the top, a repeat covers 2 units and a tile 1.
    ground.material.tiling = Vector2(20, 30);
    // The ground still receives shadows; it is just left out of the shadow map, as nothing in the
    // scene lies beneath it.
    ground.castShadows = false;

    // The dummy's stand-in: a capsule body and a head.
    const auto capsule = std::make_shared<Mesh>(ProceduralMeshes::Capsule(0.28f, 1.3f));
    Place(scene, "Body", capsule, Vector3(0, 0.85f, 4), Vector3(), Vector3::one, Color(0.93f, 0.80f, 0.62f), 0.35f);
    Place(scene, "Head", sphere, Vector3(0, 1.75f, 4), Vector3(), Vector3(0.42f, 0.42f, 0.42f), Color(0.95f, 0.84f, 0.66f), 0.4f);

    Place(scene, "Crate", box, Vector3(2.3f, 0.5f, 5), Vector3(0, 25, 0), Vector3::one, Color(0.80f, 0.33f, 0.22f), 0.2f);
    Place(scene, "Small crate", box, Vector3(2.0f, 1.2f, 5.1f), Vector3(0, -10, 0), Vector3(0.4f, 0.4f, 0.4f),
          Color(0.95f, 0.75f, 0.25f), 0.2f);
    Place(scene, "Blue block", box, Vector3(-2.4f, 0.4f, 6.5f), Vector3(0, -20, 0), Vector3(1.2f, 0.8f, 0.8f),
          Color(0.25f, 0.45f, 0.80f), 0.3f);
    Place(scene, "Ball", sphere, Vector3(-1.1f, 0.35f, 2.6f), Vector3(), Vector3(0.7f, 0.7f, 0.7f), Color(0.30f, 0.72f, 0.38f), 0.8f);
    Place(scene, "Pink ball", sphere, Vector3(1.1f, 0.25f, 2.4f), Vector3(), Vector3(0.5f, 0.5f, 0.5f), Color(0.90f, 0.42f, 0.62f), 0.7f);
    MeshRenderer &glass = Place(scene, "Glass ball", sphere, Vector3(-0.9f, 1.1f, 5.5f), Vector3(), Vector3(0.6f, 0.6f, 0.6f),
                                Color(0.6f, 0.85f, 1.0f, 0.35f), 1.0f);
    // The colour's alpha of 0.35 counts only with this flag, since the renderer sends alpha 1 for
    // other materials. It also keeps the ball out of the shadow map.
    glass.material.transparent = true;
    const auto pillar = BuiltinMeshes::Get("cylinder");
    // Six pairs going into the distance, from z = 9 for i = 0 to z = 39 for i = 5, show
    // perspective and fog.
    for (int i = 0; i < 6; ++i) {
        const float z = 9.0f + static_cast<float>(i) * 6.0f;
        Place(scene, "Pillar", pillar, Vector3(-5.0f, 1.5f, z), Vector3(), Vector3(0.7f, 1.5f, 0.7f), Color(0.86f, 0.84f, 0.80f));
        Place(scene, "Pillar", pillar, Vector3(5.0f, 1.5f, z), Vector3(), Vector3(0.7f, 1.5f, 0.7f), Color(0.86f, 0.84f, 0.80f));
    }
    Place(scene, "Far tower", box, Vector3(-3, 3, 40), Vector3(0, 30, 0), Vector3(4, 6, 4), Color(0.55f, 0.45f, 0.65f));
    Place(scene, "Far ball", sphere, Vector3(7, 2, 30), Vector3(), Vector3(4, 4, 4), Color(0.95f, 0.60f, 0.30f));

    // A small bolt between the crate and the dummy.
    StripRenderer &bolt = scene.CreateObject("Bolt").AddComponent<StripRenderer>();
    // The heights go up and down (1.5, 1.7, 1.45, 1.65, 1.4) to make the zigzag while x runs from
    // the crate toward the body.
    bolt.points = {{1.9f, 1.5f, 4.9f}, {1.5f, 1.7f, 4.6f}, {1.2f, 1.45f, 4.4f}, {0.85f, 1.65f, 4.2f}, {0.35f, 1.4f, 4.05f}};
    bolt.width = 0.16f;
    bolt.color = Color(0.40f, 0.60f, 1.0f);
    bolt.endColor = Color(0.70f, 0.40f, 1.0f);
}


// A corner of the screen for a HUD element: anchored and pivoted there, `offset` canvas units inward.
RectTransform &HudRect(Scene &scene, SceneObject &parent, const char *name, Vector2 corner, Vector2 offset, Vector2 size) {
    SceneObject &o = scene.CreateObject(name, &parent.transform());
    RectTransform &rt = o.AddComponent<RectTransform>();
    // With anchor and pivot at the same point, the offset is the gap between the parent's corner
    // and the element's own. Inward is negative at the right and top: corner (1, 1) with offset
    // (-40, -40) leaves 40 units free on both sides.
    rt.anchorMin = rt.anchorMax = rt.pivot = corner;
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return rt;
}

// The text has no size of its own: it stretches over its parent, and `alignment` places it there.
// The returned reference lets the caller set the colour.
Text &HudText(Scene &scene, SceneObject &parent, const char *name, const char *text, float size, TextAnchor alignment,
              Vector2 margin = Vector2::zero) {
    SceneObject &o = scene.CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>().Stretch(margin, margin);
    Text &t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    return t;
}

void BuildHud(Scene &scene) {
    SceneObject &hud = scene.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    const Sprite rounded = Sprite::Builtin("builtin/rounded"), circle = Sprite::Builtin("builtin/circle");

    Image &stage = HudRect(scene, hud, "Stage", Vector2(0, 1), Vector2(40, -40), Vector2(420, 150)).gameObject().AddComponent<Image>();
    stage.sprite = rounded;
    stage.color = Color(0.08f, 0.10f, 0.16f, 0.65f);
    HudText(scene, stage.gameObject(), "Label", "阶段 3", 56, TextAnchor::UpperCenter, Vector2(0, 14)).color = Color::white;
    Image &health = HudRect(scene, stage.gameObject(), "Health", Vector2(0.5f, 0), Vector2(0, 24), Vector2(360, 30)).gameObject().AddComponent<Image>();
    health.sprite = rounded;
    health.type = ImageType::Filled;
    // Seven tenths of the bar, which is 252 of its 360 units when filled along its width.
    health.fillAmount = 0.7f;
    health.useGradient = true;
    health.color = Color(0.30f, 0.85f, 0.35f);
    health.gradientColor = Color(0.95f, 0.85f, 0.25f);

    Image &coins = HudRect(scene, hud, "Coins", Vector2(1, 1), Vector2(-40, -40), Vector2(300, 90)).gameObject().AddComponent<Image>();
    coins.sprite = rounded;
    coins.color = Color(0.08f, 0.10f, 0.16f, 0.65f);
    // The gap of 14 units on the left matches those above and below: (90 - 62) / 2 = 14.
    Image &coin = HudRect(scene, coins.gameObject(), "Coin", Vector2(0, 0.5f), Vector2(14, 0), Vector2(62, 62)).gameObject().AddComponent<Image>();
    coin.sprite = circle;
    coin.color = Color(1.0f, 0.80f, 0.20f);
    HudText(scene, coins.gameObject(), "Amount", "1 250", 52, TextAnchor::MiddleRight, Vector2(28, 0)).color = Color::white;

    Image &get = HudRect(scene, hud, "Get", Vector2(0.5f, 0), Vector2(0, 50), Vector2(360, 120)).gameObject().AddComponent<Image>();
    get.sprite = rounded;
    get.color = Color(1.0f, 0.55f, 0.18f);
    HudText(scene, get.gameObject(), "Label", "获取", 64, TextAnchor::MiddleCenter).color = Color::white;

    Image &cooldown = HudRect(scene, hud, "Cooldown", Vector2(1, 0), Vector2(-60, 50), Vector2(150, 150)).gameObject().AddComponent<Image>();
    cooldown.sprite = circle;
    cooldown.color = Color(0.40f, 0.60f, 1.0f, 0.85f);
    cooldown.type = ImageType::Filled;
    cooldown.fillMethod = FillMethod::Radial;
    // A radial fill of 0.6 covers 216 of 360 degrees.
    cooldown.fillAmount = 0.6f;
}

}  // namespace

// For callers that need no numbers; the times still go to the log.
int RenderSmoke(const std::string &pngPath) {
    RenderSmokeTimes times;
    return RenderSmoke(pngPath, times);
}

// `times` stays untouched when the setup fails. When only saving the PNG fails, it is already
// filled in although the result is 1.
int RenderSmoke(const std::string &pngPath, RenderSmokeTimes &times) {
    // Taken before the window opens, so the first frame's time includes the whole setup.
    const auto start = Clock::now();
    constexpr int kWidth = 1280, kHeight = 720;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = kWidth;
    options.height = kHeight;
    // Declared before the renderer and the GUI, so it is destroyed after them and their GL objects
    // can be deleted while the context still exists.
    Window window;
    std::string error;
    if (!window.Open(options, error)) {
        Log::Error("render smoke: " + error);
        return 1;
    }
    Renderer renderer;
    if (!renderer.Init(error)) {
        Log::Error("render smoke: " + error);
        return 1;
    }
    Scene scene;
    BuildTestScene(scene);
    BuildHud(scene);
    GuiFontOptions fonts;
    // Must come before Init, which builds the font from these options. A character found missing
    // later would need a rebuild, and the frame that asked for it would lack it.
    FontGlyphs::AddFromScene(scene, fonts.extraGlyphs);
    GuiLayer gui;
    if (!gui.Init(window, fonts, error)) {
        Log::Error("render smoke: " + error);
        return 1;
    }
    // The size in real pixels, which can differ from the requested one on a scaled display;
    // rendering, layout and the screenshot all use it.
    const int w = window.drawableWidth(), h = window.drawableHeight();
    // The canvas lays out for the screen size input reports, as in the game.
    InputSource::SetScreenSize(w, h);
    TouchGestures::Of(scene);
    // One step before the first draw lets the components update; `frame` does not tick, so nothing
    // moves between the timed frames.
    scene.Tick(1.0f / 60.0f);
    UiRenderer ui;
    // The scene goes first and the UI over it. Finish waits until GL has completed the work,
    // without which the clock would measure little more than queuing the commands.
    const auto frame = [&] {
        renderer.Render(scene, w, h);
        gui.BeginFrame();
        ui.Draw(scene, gui, renderer.textures(), h);
        gui.EndFrame();
        gl::Finish();
    };
    frame();
    times.startToFirstFrameMs = MsSince(start);

    // Software GL compiles its shader variants during the first frames; time the settled ones.
    constexpr int kWarmUp = 10, kFrames = 30;
    for (int i = 0; i < kWarmUp; ++i) frame();
    // The huge start value makes the first timed frame become the fastest so far.
    double total = 0.0, fastest = 1e9;
    for (int i = 0; i < kFrames; ++i) {
        const auto t = Clock::now();
        frame();
        const double ms = MsSince(t);
        total += ms;
        fastest = std::min(fastest, ms);
    }
    times.averageFrameMs = total / kFrames;
    times.fastestFrameMs = fastest;

    // Reads the picture the last `frame` left behind, so nothing may draw or clear in between.
    if (!Screenshot::SavePng(pngPath, w, h, error)) {
        Log::Error("render smoke: " + error);
        return 1;
    }
    char line[256];
    // The text is cut at 255 characters, so a very long driver description costs the end of the
    // line. The renderer resets its counters in each Render, so the draw count is that of the last
    // frame.
    std::snprintf(line, sizeof line, "render smoke: %dx%d on %s: first frame after %.1f ms (fonts %.0f ms), frames %.2f ms (fastest %.2f), %d draws",
                  w, h, window.driverDescription().c_str(), times.startToFirstFrameMs, gui.fontBuildMs(), times.averageFrameMs, fastest,
                  renderer.stats().drawCalls);
    Log::Info(line);
    return 0;
}

}  // namespace arena
