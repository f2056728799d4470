#pragma once

#include "render/GuiLayer.h"
#include "render/Renderer.h"
#include "render/Window.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace arena {

/// One hidden 1280 x 720 window with a renderer and the ImGui layer for every drawing test of the run,
/// opened on first use (a display is needed: check HasDisplay first). Each Get makes its context current
/// again, since other code may have opened a window of its own meanwhile.
class GlTestWindow {
public:
    static bool HasDisplay() {
        const char *d = std::getenv("DISPLAY");
        return d && *d;
    }
    /// Null with `error` when the window, GL or ImGui cannot start.
    static GlTestWindow *Get(std::string &error) {
        std::unique_ptr<GlTestWindow> &instance = Instance();
        static std::string openError;
        if (!instance && openError.empty()) {
            auto w = std::make_unique<GlTestWindow>();
            WindowOptions options;
            options.hidden = true;
            options.vsync = false;
            if (w->window.Open(options, openError) && w->renderer.Init(openError) && w->gui.Init(w->window, GuiFontOptions{}, openError))
                instance = std::move(w);
            else if (openError.empty())
                openError = "could not open the test window";
        }
        error = openError;
        if (instance) instance->window.MakeCurrent();
        return instance.get();
    }

    /// Closes the window while the GL driver is still loaded: left to static destruction at exit, it
    /// would free GL objects after Mesa has torn itself down.
    static void CloseForExit() { Instance().reset(); }

    // Destroyed bottom up: the ImGui layer and the renderer free their GL objects before the context goes.
    Window window;
    Renderer renderer;
    GuiLayer gui;

private:
    static std::unique_ptr<GlTestWindow> &Instance() {
        static std::unique_ptr<GlTestWindow> instance;
        return instance;
    }
};

}  // namespace arena
