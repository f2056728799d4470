#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace arena {

class Scene;
class Window;

/// Everything that draws a frame: the window (shown, or hidden for headless screenshots), the 3D
/// renderer, the UI and the debug overlay. Destroys them in the order GL needs.
class FrameDrawer {
public:
    FrameDrawer();
    ~FrameDrawer();

    struct Options {
        int width = 1280;
        int height = 720;
        std::optional<std::pair<int, int>> position;  // where the window is created; else centred on `display`
        int display = 0;
        bool hidden = false;
        bool maximized = false;
        bool fullscreen = false;
        bool vsync = true;
    };
    /// False with `error` (no display, no GL 3.3, no font...).
    bool Open(const Options &options, Scene &scene, const std::filesystem::path &assets, std::string &error);
    /// Draws `scene` into the back buffer: world, UI, then the debug overlay.
    void Draw(Scene &scene, float frameMs);
    bool SavePng(const std::string &path, std::string &error);
    void Present();

    int width() const;
    int height() const;
    void ToggleDebug();
    void ToggleFullscreen();
    bool fullscreen() const;
    Window &window();
    /// Hands a window event to ImGui first; true when ImGui used it (the game should not).
    bool ProcessEvent(const void *sdlEvent);
    bool GuiWantsPointer() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

}  // namespace arena
