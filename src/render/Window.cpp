/*
 * Brings up an SDL window with an OpenGL context in a fixed order: the video subsystem, the GL
 * attributes, the window, the context, then the GL functions. Open stops at the first step that
 * fails and fills the error text; from the window step on it also undoes the earlier steps through
 * Close, which the destructor and the start of each Open use too. On a closed window the sizes
 * read 0 and Swap does nothing.
 */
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
    // SDL counts subsystem starts, so Close must give back exactly this one; the flag keeps a
    // repeated Close from quitting video that this window does not hold.
    m_ownsVideo = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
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
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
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
    // The swap interval and the GL function loading below both depend on a current context.
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    // Headless screenshots never wait for a display refresh.
    SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);
    if (!gl::Load(error)) {
        Close();
        return false;
    }
    // GetString can return null, and a std::string must not be built from that; "?" stands in for
    // it.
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

void Window::SetTitle(const std::string &title) {
    if (m_window) SDL_SetWindowTitle(m_window, title.c_str());
}

}  // namespace arena
