#include "render/GuiLayer.h"

#include "platform/core/Log.h"
#include "render/FontGlyphs.h"
#include "render/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>

namespace arena {

GuiLayer::~GuiLayer() { Shutdown(); }

bool GuiLayer::Init(Window &window, const GuiFontOptions &fonts, std::string &error) {
    // Lets Init be called again, for example with another window: the old context and backends go
    // first.
    Shutdown();
    if (!window.isOpen()) {
        error = "the window is not open";
        return false;
    }
    m_fonts = fonts;
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO &io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "ImGui could not start on the window";
        ImGui::DestroyContext(m_context);
        m_context = nullptr;
        return false;
    }
    // The result is not checked, since BuildFonts falls back to ImGui's built-in font and the
    // layer still works.
    BuildFonts();
    return true;
}

void GuiLayer::Shutdown() {
    if (!m_context) return;
    ImGui::SetCurrentContext(m_context);
    // The backends use the context while they shut down, so it is destroyed last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_context);
    m_context = nullptr;
    // Both fonts lived in the context's atlas and are gone with it.
    m_uiFont = m_debugFont = nullptr;
    m_uploadedFonts = false;
}

bool GuiLayer::BuildFonts() {
    const auto start = std::chrono::steady_clock::now();
    ImGuiIO &io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    builder.AddText(m_fonts.extraGlyphs.c_str(), m_fonts.extraGlyphs.c_str() + m_fonts.extraGlyphs.size());
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    ImFontConfig config;
    // Thousands of CJK glyphs: no horizontal oversampling keeps the atlas at 2048 x 2048.
    config.OversampleH = 1;
    config.OversampleV = 1;
    bool ok = std::filesystem::exists(m_fonts.fontFile);
    if (ok) {
        m_debugFont = io.Fonts->AddFontFromFileTTF(m_fonts.fontFile.c_str(), m_fonts.debugFontSize, &config, ranges.Data);
        m_uiFont = io.Fonts->AddFontFromFileTTF(m_fonts.fontFile.c_str(), m_fonts.uiFontSize, &config, ranges.Data);
        ok = m_debugFont && m_uiFont;
    }
    if (!ok) {
        Log::WarningOnce("gui|font", "gui: cannot load the font " + m_fonts.fontFile + "; labels show ASCII only");
        io.Fonts->Clear();
        m_debugFont = io.Fonts->AddFontDefault();
        ImFontConfig big;
        big.SizePixels = m_fonts.uiFontSize;
        m_uiFont = io.Fonts->AddFontDefault(&big);
    }
    // The ranges must outlive the build, which happens here.
    io.Fonts->Build();
    // Before the first frame the backend makes the texture itself, with its other GL objects.
    if (m_uploadedFonts) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        io.Fonts->ClearTexData();
    }
    m_rebuildFonts = false;
    m_fontBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

bool GuiLayer::ProcessEvent(const SDL_Event &event) {
    if (!m_context) return false;
    ImGui::SetCurrentContext(m_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui sees every event, whoever ends up using it; the result tells the caller whether ImGui
    // claims it. These flags are worked out in NewFrame, so they reflect the last frame begun.
    const ImGuiIO &io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void GuiLayer::BeginFrame() {
    if (!m_context) return;
    ImGui::SetCurrentContext(m_context);
    if (m_rebuildFonts) BuildFonts();
    ImGui_ImplOpenGL3_NewFrame();
    // The backend has uploaded the atlas now; the CPU copies of it (2048 x 2048 in alpha and in RGBA,
    // about 20 MB) are not read again: glyph lookups use the font's tables, a rebuild makes new pixels.
    if (!m_uploadedFonts) ImGui::GetIO().Fonts->ClearTexData();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    m_uploadedFonts = true;
    ImGui::PushFont(m_debugFont);
    m_inFrame = true;
}

void GuiLayer::EndFrame() {
    // Without a matching BeginFrame there is no pushed font to pop and no frame to render.
    if (!m_context || !m_inFrame) return;
    ImGui::SetCurrentContext(m_context);
    ImGui::PopFont();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    m_inFrame = false;
}

bool GuiLayer::HasGlyph(unsigned codepoint) const {
    // Control characters such as line breaks are not drawn, so they count as present and are never
    // requested.
    if (codepoint < 0x20) return true;
    // The range check comes before the cast: in 16 bits, 0x1F600 would turn into 0xF600 and find
    // the wrong glyph.
    return m_uiFont && codepoint <= 0xFFFF && m_uiFont->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

bool GuiLayer::RequestGlyphs(std::string_view utf8) {
    if (!m_context) return false;
    std::string missing;
    for (size_t i = 0; i < utf8.size();) {
        // NextCodepoint moves i past the character, so at and i enclose its bytes: a three-byte
        // character at 5 leaves i at 8, and those bytes are copied unchanged.
        const size_t at = i;
        const unsigned c = FontGlyphs::NextCodepoint(utf8, i);
        // Code points beyond 16 bits are not in ImGui's glyph range type; such characters stay boxes.
        if (c > 0xFFFF || c == 0xFFFD || HasGlyph(c)) continue;
        FontGlyphs::Add(utf8.substr(at, i - at), missing);
    }
    if (missing.empty()) return false;
    // Known to be needed but not in the font file either: asking again would rebuild every frame.
    const int added = FontGlyphs::Add(missing, m_fonts.extraGlyphs);
    if (added == 0) return false;
    // The new glyphs can be drawn from the next BeginFrame on; true tells the caller that a
    // rebuild is due.
    m_rebuildFonts = true;
    return true;
}

// The context is tested first because GetIO needs one.
bool GuiLayer::wantsMouse() const { return m_context && ImGui::GetIO().WantCaptureMouse; }
bool GuiLayer::wantsKeyboard() const { return m_context && ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace arena
