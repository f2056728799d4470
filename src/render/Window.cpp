#include "render/Window.h"

#include "render/GlApi.h"

#include <SDL.h>

namespace arena {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions &options, std::string &error) {
    Close();
    m_options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window: ") + SDL_GetError();
        return false;
    }
    m_ownsVideo = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples > 0 ? options.msaaSamples : 0);

    // No high-density backing store: the UI lays out in drawable px and ImGui in window points, which
    // must be the same.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.maximized && !options.hidden) flags |= SDL_WINDOW_MAXIMIZED;
    const int display = options.display >= 0 && options.display < SDL_GetNumVideoDisplays() ? options.display : 0;
    const int x = options.position ? options.position->first : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    const int y = options.position ? options.position->second : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    m_window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    // Headless screenshots never wait for a display refresh.
    SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);
    if (!gl::Load(error)) {
        Close();
        return false;
    }
    const auto text = [](GLenum what) {
        const GLubyte *s = gl::GetString(what);
        return s ? std::string(reinterpret_cast<const char *>(s)) : std::string("?");
    };
    m_driver = text(GL_VERSION) + " / " + text(GL_RENDERER);
    return true;
}

// Goes in reverse order of Open, the context before its window and the window before the video
// subsystem; clearing each handle makes a second call do nothing.
void Window::Close() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    m_context = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
}

void Window::MakeCurrent() {
    if (m_window && m_context) SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
}

void Window::Swap() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

// A hidden window keeps its mode, but the option is recorded either way.
void Window::SetFullscreen(bool fullscreen) {
    if (m_window && !m_options.hidden) SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_options.fullscreen = fullscreen;
}

bool Window::maximized() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) != 0; }
bool Window::minimized() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }

DesktopRect Window::placement() const {
    DesktopRect r;
    if (!m_window) return r;
    SDL_GetWindowPosition(m_window, &r.x, &r.y);
    SDL_GetWindowSize(m_window, &r.w, &r.h);
    return r;
}

std::pair<int, int> Window::outerCorner() const {
    const DesktopRect r = placement();
    int top = 0, left = 0;
    if (m_window && SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    return {r.x - left, r.y - top};
}

std::vector<DesktopRect> Window::UsableDisplayBounds() {
    std::vector<DesktopRect> out;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return out;
}

void Window::SetTitle(const std::string &title) {
    if (m_window) SDL_SetWindowTitle(m_window, title.c_str());
}

}  // namespace arena
