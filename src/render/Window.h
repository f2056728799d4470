#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace arena {

/// How the game window opens.
struct WindowOptions {
    std::string title = "Dummy Arena";
    int width = 1280;   // px
    int height = 720;   // px
    /// Where the window is created on the desktop (a window manager puts the window's outer corner there,
    /// see outerCorner); without one it opens centred on `display`.
    std::optional<std::pair<int, int>> position;
    int display = 0;
    bool maximized = false;
    bool fullscreen = false;  // the desktop's own resolution
    bool vsync = true;
    /// Never shown: the same drawing, read back for screenshots in headless runs (needs a display, e.g. Xvfb).
    bool hidden = false;
    int msaaSamples = 0;  // 0 off; 4 smooths edges at a cost on software GL
};

/// A rectangle of the desktop, in screen coordinates.
struct DesktopRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The SDL window with its OpenGL 3.3 core context. One at a time; the context is current after Open.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    /// False with `error` saying why (no display, no GL 3.3, ...).
    bool Open(const WindowOptions &options, std::string &error);
    void Close();
    bool isOpen() const { return m_window != nullptr; }

    /// Shows what was drawn (waits for the display with vsync).
    void Swap();
    /// Makes this window's context the one GL calls go to (after another window took it).
    void MakeCurrent();
    /// Size in pixels of what is drawn into (differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool hidden() const { return m_options.hidden; }
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return m_options.fullscreen; }
    bool maximized() const;
    bool minimized() const;
    /// The client area on the desktop (window coordinates, not drawable pixels).
    DesktopRect placement() const;
    /// The top-left corner of the whole window, title bar and borders included: the corner a window
    /// manager puts at the position a window is created with (the client area alone when it has no frame).
    std::pair<int, int> outerCorner() const;
    /// Each display's usable bounds (without panels and docks), the primary first; empty when the
    /// video driver cannot say (no display).
    static std::vector<DesktopRect> UsableDisplayBounds();
    void SetTitle(const std::string &title);

    SDL_Window *sdlWindow() const { return m_window; }
    void *glContext() const { return m_context; }
    /// "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe ..." for logs.
    const std::string &driverDescription() const { return m_driver; }

private:
    WindowOptions m_options;
    SDL_Window *m_window = nullptr;
    void *m_context = nullptr;
    std::string m_driver;
    bool m_ownsVideo = false;
};

}  // namespace arena
