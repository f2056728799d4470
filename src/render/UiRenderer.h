#pragma once

#include <vector>

namespace arena {

class GpuTextureCache;
class GuiLayer;
class Scene;
struct UiDrawItem;

/// Draws a scene's UI (the UiTree walk) through ImGui's background list, under the debug windows:
/// - Images: a plain rect, a sprite (nine-sliced when it has a border), "builtin/rounded" as a rounded
///   rect and "builtin/circle" as a disc drawn as shapes (crisp at any size), fills horizontal, vertical
///   or radial (a pie from twelve o'clock, clockwise), colour gradients along the fill;
/// - Texts in the WenQuanYi font at fontSize x the canvas scale, aligned in their rect, wrapped at its
///   width (between words, or between any two Chinese characters);
/// - everything clipped to its list's rect and faded by its CanvasGroups.
/// Call between GuiLayer::BeginFrame and EndFrame; steady frames allocate nothing.
class UiRenderer {
public:
    void Draw(const Scene &scene, GuiLayer &gui, GpuTextureCache &textures, int screenHeight);
    int drawnItems() const { return m_drawn; }

private:
    struct Line {
        int begin, end;  // bytes of the text
        float width;     // px
    };

    void DrawItem(const UiDrawItem &item);
    void DrawImage(const UiDrawItem &item);
    void DrawText(const UiDrawItem &item);
    void BreakLines(const char *text, int length, float scale, float wrapWidth);

    GuiLayer *m_gui = nullptr;
    GpuTextureCache *m_textures = nullptr;
    float m_height = 0.0f;
    int m_drawn = 0;
    std::vector<Line> m_lines;
};

}  // namespace arena
