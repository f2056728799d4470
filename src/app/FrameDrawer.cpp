#include "app/FrameDrawer.h"

#include "game/GameSettings.h"
#include "platform/input/InputSource.h"
#include "render/DebugGui.h"
#include "render/FontGlyphs.h"
#include "render/GuiLayer.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"
#include "render/Window.h"

#include <SDL2/SDL.h>

namespace arena {

// Declared bottom up: the GUI and the renderer free their GL objects before the window's context goes.
struct FrameDrawer::Parts {
    Window window;
    Renderer renderer;
    GuiLayer gui;
    UiRenderer ui;
    DebugGui debug;
    bool fullscreen = false;
};

FrameDrawer::FrameDrawer() : m(std::make_unique<Parts>()) {}

FrameDrawer::~FrameDrawer() {
    // The window may never have opened, for example when Open failed. If it did, its context must
    // be current while GL objects are freed: first the GUI by hand, then the remaining parts in
    // reverse order of declaration, the window last.
    if (m->window.isOpen()) m->window.MakeCurrent();
    m->gui.Shutdown();
    m.reset();
}

bool FrameDrawer::Open(const Options &o, Scene &scene, const std::filesystem::path &assets, std::string &error) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.position = o.position;
    wo.display = o.display;
    wo.maximized = o.maximized;
    wo.hidden = o.hidden;
    wo.fullscreen = o.fullscreen;
    wo.vsync = o.vsync && !o.hidden;
    m->fullscreen = o.fullscreen;
    if (!m->window.Open(wo, error)) return false;
    if (!m->renderer.Init(error)) return false;
    GuiFontOptions fonts;
    FontGlyphs::AddFromData(assets, fonts.extraGlyphs);
    FontGlyphs::AddFromScene(scene, fonts.extraGlyphs);
    if (!m->gui.Init(m->window, fonts, error)) return false;
    InputSource::SetScreenSize(width(), height());
    return true;
}

int FrameDrawer::width() const { return m->window.drawableWidth(); }
int FrameDrawer::height() const { return m->window.drawableHeight(); }

void FrameDrawer::Draw(Scene &scene, float frameMs) {
    m->window.MakeCurrent();
    const int w = width(), h = height();
    // The player's graphics quality, read each frame so a change on the settings screen shows at once.
    m->renderer.shadowsEnabled = GameSettings::On(GameSettings::Key::Shadows);
    m->renderer.resolutionScale = static_cast<float>(GameSettings::Get(GameSettings::Key::ResolutionScale)) / 100.0f;
    m->renderer.Render(scene, w, h);
    m->gui.BeginFrame();
    m->ui.Draw(scene, m->gui, m->renderer.textures(), h);
    m->debug.Draw(scene, &m->renderer.stats(), frameMs);
    m->gui.EndFrame();
}

bool FrameDrawer::SavePng(const std::string &path, std::string &error) {
    return Screenshot::SavePng(path, width(), height(), error);
}

void FrameDrawer::Present() { m->window.Swap(); }
void FrameDrawer::ToggleDebug() { m->debug.visible = !m->debug.visible; }

void FrameDrawer::ToggleFullscreen() {
    m->fullscreen = !m->fullscreen;
    m->window.SetFullscreen(m->fullscreen);
}

bool FrameDrawer::fullscreen() const { return m->fullscreen; }
Window &FrameDrawer::window() { return m->window; }

bool FrameDrawer::ProcessEvent(const void *sdlEvent) {
    // The untyped pointer keeps SDL out of the header; callers must pass the address of an
    // SDL_Event.
    return m->gui.ProcessEvent(*static_cast<const SDL_Event *>(sdlEvent));
}

bool FrameDrawer::GuiWantsPointer() const { return m->gui.wantsMouse(); }

}  // namespace arena
