#pragma once

#include <string>
#include <string_view>

struct ImFont;
struct ImGuiContext;
union SDL_Event;

namespace arena {

class Window;

/// The fonts of the UI and the debug windows.
struct GuiFontOptions {
    std::string fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";  // WenQuanYi Micro Hei
    float uiFontSize = 40.0f;     // px the glyphs are made at; labels scale from it
    float debugFontSize = 18.0f;  // px
    /// Characters beyond ASCII, Latin and the common Chinese set that the texts need (see FontGlyphs).
    std::string extraGlyphs;
};

/// Dear ImGui on the game window: its SDL2 and OpenGL 3 backends and the fonts. The UI draws through
/// it (UiRenderer), and so do the debug windows (DebugGui). A frame is BeginFrame, drawing, EndFrame.
/// A label with a character the font lacks asks for it (RequestGlyphs); the font is rebuilt with it
/// before the next frame.
class GuiLayer {
public:
    GuiLayer() = default;
    ~GuiLayer();
    GuiLayer(const GuiLayer &) = delete;
    GuiLayer &operator=(const GuiLayer &) = delete;

    /// Needs the window's GL context current; false with `error` when ImGui cannot start. A missing font
    /// file falls back to ImGui's own font (ASCII only) with a warning.
    bool Init(Window &window, const GuiFontOptions &fonts, std::string &error);
    void Shutdown();
    bool initialized() const { return m_context != nullptr; }

    /// Hands a window event to the debug windows; true when they take it (a click on a debug window
    /// should not reach the game).
    bool ProcessEvent(const SDL_Event &event);
    void BeginFrame();
    /// Draws everything of this frame into the bound framebuffer.
    void EndFrame();

    /// Adds what `utf8` has that the UI font lacks; true if the font will be rebuilt for it.
    bool RequestGlyphs(std::string_view utf8);
    bool HasGlyph(unsigned codepoint) const;

    ImFont *uiFont() const { return m_uiFont; }
    float uiFontSize() const { return m_fonts.uiFontSize; }
    double fontBuildMs() const { return m_fontBuildMs; }
    bool wantsMouse() const;
    bool wantsKeyboard() const;

private:
    bool BuildFonts();

    ImGuiContext *m_context = nullptr;
    ImFont *m_uiFont = nullptr;
    ImFont *m_debugFont = nullptr;
    GuiFontOptions m_fonts;
    bool m_rebuildFonts = false;
    bool m_inFrame = false;
    bool m_uploadedFonts = false;  // the backend has made its font texture
    double m_fontBuildMs = 0.0;
};

}  // namespace arena
