/*
 * Draws the visible UI images and texts of a scene into ImGui's background draw list. Draw stores
 * the frame's helpers and height in members, then UiTree hands each item to DrawItem, which clips
 * it and passes it to DrawImage or DrawText. Text is first split by BreakLines into m_lines, a
 * list reused from one text to the next. UI coordinates have y up and ImGui has y down, so each y
 * is flipped through m_height on its way out. It must run inside an ImGui frame.
 */
#include "render/UiRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiTree.h"
#include "render/FontGlyphs.h"
#include "render/GpuTextureCache.h"
#include "render/GuiLayer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace arena {

namespace {

// Clamping comes before scaling, so an overbright channel saturates at 255 instead of spilling
// into its neighbour's bits; 0.5 gives 128.
ImU32 ToU32(const Color &c) {
    auto b = [](float v) { return static_cast<ImU32>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Only the GL name travels inside the pointer-sized id; it is never dereferenced here and carries
// no ownership.
ImTextureID TextureId(unsigned glTexture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(glTexture));
}

// Code points a line may break before or after without a space: the CJK blocks and full-width forms.
bool BreaksAnywhere(unsigned c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

}  // namespace

void UiRenderer::Draw(const Scene &scene, GuiLayer &gui, GpuTextureCache &textures, int screenHeight) {
    m_gui = &gui;
    m_textures = &textures;
    m_height = static_cast<float>(screenHeight);
    m_drawn = 0;
    UiTree::ForEachVisible(scene, [this](const UiDrawItem &item) { DrawItem(item); });
}

void UiRenderer::DrawItem(const UiDrawItem &item) {
    if (item.color.a <= 0.0f && !(item.image && item.image->useGradient)) return;
    ImDrawList &list = *ImGui::GetBackgroundDrawList();
    const UiRect &c = item.clipRect;
    // Flipping swaps the edges: at height 720 a rect from y 100 to 150 covers 570 to 620, so yMax
    // gives the upper corner. Passing true intersects with the clip already in force.
    list.PushClipRect(ImVec2(c.x, m_height - c.yMax()), ImVec2(c.xMax(), m_height - c.y), true);
    if (item.image) DrawImage(item);
    else if (item.text) DrawText(item);
    list.PopClipRect();
    ++m_drawn;
}

void UiRenderer::DrawImage(const UiDrawItem &item) {
    ImDrawList &list = *ImGui::GetBackgroundDrawList();
    const Image &img = *item.image;
    const Sprite &sprite = img.sprite;
    const UiRect rect = img.DrawRect(item.screenRect);
    const bool filled = img.type == ImageType::Filled;
    const float amount = filled ? Mathf::Clamp01(img.fillAmount) : 1.0f;
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const ImU32 col = ToU32(item.color);
    auto tl = [this](const UiRect &r) { return ImVec2(r.x, m_height - r.yMax()); };
    auto br = [this](const UiRect &r) { return ImVec2(r.xMax(), m_height - r.y); };
    // Marks where this image's vertices begin, so that the gradient at the end recolours them and
    // no earlier ones.
    const int firstVertex = list.VtxBuffer.Size;
    // Sprites with these two names are drawn as vector shapes in the non-radial path, so their
    // edges stay smooth at any size.
    const bool rounded = sprite.name == "builtin/rounded", circle = sprite.name == "builtin/circle";

    if (filled && img.fillMethod == FillMethod::Radial && amount < 1.0f) {
        // A fan from the centre over the rect's outline, with the outline's corners as fan points so
        // its edges stay straight; uv follow the positions over the sprite.
        const UiRect uv = sprite.uvRect();
        const bool textured = static_cast<bool>(sprite);
        if (textured) list.PushTextureID(TextureId(m_textures->Get(sprite.texture)));
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
        const Vector2 centre = rect.center();
        const float end = amount * 2.0f * Mathf::PI;
        // The angle from straight up to the top right corner. A 200 x 100 rect gives atan2(100,
        // 50), about 63 degrees, and the other corners follow by symmetry.
        const float corner = std::atan2(hw, hh);
        const float stops[] = {corner, Mathf::PI - corner, Mathf::PI + corner, 2.0f * Mathf::PI - corner};
        int count = 0;
        auto edgePoint = [&](float angle) {
            const float dx = std::sin(angle), dy = std::cos(angle);  // clockwise from up, y up
            // Distance along the ray to the nearer of the vertical and horizontal sides. The 1e9
            // stands in for a side the ray runs parallel to, avoiding a division by zero.
            const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
            return Vector2(centre.x + dx * t, centre.y + dy * t);
        };
        auto uvOf = [&](const Vector2 &p) {
            if (!textured) return white;
            const float u = uv.x + (p.x - rect.x) / rect.width * uv.width, v = uv.y + (p.y - rect.y) / rect.height * uv.height;
            return ImVec2(u, v);
        };
        // Room for the worst case: the start, four corners and the end.
        Vector2 outline[6];
        outline[count++] = edgePoint(0.0f);
        for (float s : stops)
            if (s < end) outline[count++] = edgePoint(s);
        outline[count++] = edgePoint(end);
        // The reserved amounts must match what is written below. A half-filled square passes two
        // corners, so count is 4: five vertices with the centre, and three triangles.
        list.PrimReserve((count - 1) * 3, count + 1);
        // Read after PrimReserve, which may start a new vertex offset and reset this index.
        const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
        list.PrimWriteVtx(ImVec2(centre.x, m_height - centre.y), uvOf(centre), col);
        for (int i = 0; i < count; ++i) list.PrimWriteVtx(ImVec2(outline[i].x, m_height - outline[i].y), uvOf(outline[i]), col);
        for (int i = 0; i + 1 < count; ++i) {
            list.PrimWriteIdx(base);
            list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
            list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
        }
        if (textured) list.PopTextureID();
    } else {
        const UiRect shown = img.FilledRect(rect);
        const bool cut = filled && amount < 1.0f;
        // Partly filled shapes are drawn whole and clipped, so rounded corners and curves keep
        // their place as the fill changes.
        if (cut) list.PushClipRect(tl(shown), br(shown), true);
        if (rounded) {
            // Capped at half of each side, so opposite corners cannot overlap in a small rect.
            const float radius = std::min({sprite.border.x * item.scale.x, rect.width * 0.5f, rect.height * 0.5f});
            list.AddRectFilled(tl(rect), br(rect), col, radius);
        } else if (circle) {
            const Vector2 centre = rect.center();
            const float radius = std::min(rect.width, rect.height) * 0.5f;
            // The segment count follows the radius in pixels within limits: 10 gives 24, 50 gives
            // 50 and 200 gives 96.
            list.AddCircleFilled(ImVec2(centre.x, m_height - centre.y), radius, col, std::clamp(static_cast<int>(radius), 24, 96));
        } else if (!sprite) {
            list.AddRectFilled(tl(cut ? shown : rect), br(cut ? shown : rect), col);
        } else {
            const ImTextureID tex = TextureId(m_textures->Get(sprite.texture));
            const UiRect uv = sprite.uvRect();
            const Vector4 &b = sprite.border;
            if (b.x > 0.0f || b.y > 0.0f || b.z > 0.0f || b.w > 0.0f) {
                // Nine slices: the borders keep their size (sprite px are canvas units), the middle stretches.
                const float sx = item.scale.x, sy = item.scale.y;
                // Shrinks the borders when they do not fit: 20 + 20 px in a rect 30 wide gives
                // 0.75, so each takes 15. One factor serves both axes, which keeps the corners'
                // proportions.
                const float shrink = std::min({1.0f, rect.width / std::max(1e-3f, (b.x + b.z) * sx),
                                               rect.height / std::max(1e-3f, (b.y + b.w) * sy)});
                const float xs[4] = {rect.x, rect.x + b.x * sx * shrink, rect.xMax() - b.z * sx * shrink, rect.xMax()};
                const float ys[4] = {rect.y, rect.y + b.y * sy * shrink, rect.yMax() - b.w * sy * shrink, rect.yMax()};
                const float tw = static_cast<float>(sprite.texture->width()), th = static_cast<float>(sprite.texture->height());
                // The uv cuts use the full border in texels and ignore shrink, so a squeezed
                // border still shows its whole artwork.
                const float us[4] = {uv.x, uv.x + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
                const float vs[4] = {uv.y, uv.y + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        // Slices without area are skipped, such as those of a zero border or a
                        // middle squeezed away.
                        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                        list.AddImage(tex, ImVec2(xs[i], m_height - ys[j + 1]), ImVec2(xs[i + 1], m_height - ys[j]),
                                      ImVec2(us[i], vs[j + 1]), ImVec2(us[i + 1], vs[j]), col);
                    }
            } else {
                // Texture rows go bottom to top: the top of the rect takes the top of the sprite.
                const UiRect fuv = img.FilledUv();
                list.AddImage(tex, tl(shown), br(shown), ImVec2(fuv.x, fuv.yMax()), ImVec2(fuv.xMax(), fuv.y), col);
            }
        }
        if (cut) list.PopClipRect();
    }

    // Works by recolouring the vertices already written, so it fits whichever shape was drawn
    // above. Vertex alpha is kept, which preserves the soft antialiased edges.
    if (img.useGradient) {
        Color far = img.gradientColor * img.tint;
        far.a *= item.groupAlpha;
        ImVec2 p0, p1;
        // Vertical fills shade from bottom to top and the rest from left to right. The ends come
        // from the full rect, so colours stay put while the fill amount moves.
        if (filled && img.fillMethod == FillMethod::Vertical) {
            p0 = ImVec2(rect.x, m_height - rect.y);
            p1 = ImVec2(rect.x, m_height - rect.yMax());
        } else {
            p0 = ImVec2(rect.x, m_height - rect.y);
            p1 = ImVec2(rect.xMax(), m_height - rect.y);
        }
        ImGui::ShadeVertsLinearColorGradientKeepAlpha(&list, firstVertex, list.VtxBuffer.Size, p0, p1, ToU32(item.color), ToU32(far));
    }
}

// Splits greedily in one pass, storing byte ranges into `text` and pixel widths. With advances of
// 10 and a wrap width of 40, "aa bb" overflows at the last b (40 + 10): the line ends before the
// space at width 20, and the next starts after it with 40 - 30 = 10 already used. A wrapWidth of 0
// breaks only at newlines.
void UiRenderer::BreakLines(const char *text, int length, float scale, float wrapWidth) {
    m_lines.clear();
    const ImFont &font = *m_gui->uiFont();
    const std::string_view s(text, static_cast<size_t>(length));
    int lineStart = 0;
    float width = 0.0f;
    // The last place this line may end: the line ends at breakAt, the next starts at resumeAt.
    int breakAt = -1, resumeAt = 0;
    float widthAtBreak = 0.0f, widthAtResume = 0.0f;
    for (size_t i = 0; i < s.size();) {
        const int at = static_cast<int>(i);
        // Moves i past the whole UTF-8 sequence, which is why its start is saved in `at`
        // beforehand.
        const unsigned c = FontGlyphs::NextCodepoint(s, i);
        const int next = static_cast<int>(i);
        if (c == '\n') {
            m_lines.push_back({lineStart, at, width});
            lineStart = next;
            width = 0.0f;
            breakAt = -1;
            continue;
        }
        // Code points beyond 16 bits are measured as the replacement character.
        const float advance = font.GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
        // Spaces may hang past the edge without forcing a break. Requiring at > lineStart leaves
        // at least one character on each wrapped line, even if the width is smaller than a glyph.
        if (wrapWidth > 0.0f && c != ' ' && at > lineStart && width + advance > wrapWidth) {
            if (breakAt > lineStart) {
                m_lines.push_back({lineStart, breakAt, widthAtBreak});
                lineStart = resumeAt;
                width -= widthAtResume;
            } else {
                m_lines.push_back({lineStart, at, width});  // one long word: cut it where it overflows
                lineStart = at;
                width = 0.0f;
            }
            // The recorded break belongs to the finished line and must not be used again.
            breakAt = -1;
        }
        // Recorded before the advance is added: the line ends without this space and the next one
        // begins after it.
        if (c == ' ') {
            breakAt = at, resumeAt = next;
            widthAtBreak = width, widthAtResume = width + advance;
        } else if (BreaksAnywhere(c) && at > lineStart) {
            breakAt = at, resumeAt = at;
            widthAtBreak = width, widthAtResume = width;
        }
        width += advance;
    }
    // Pushed unconditionally, so text ending in a newline still gets its empty last line and
    // counts toward the height.
    m_lines.push_back({lineStart, length, width});
}

void UiRenderer::DrawText(const UiDrawItem &item) {
    const Text &t = *item.text;
    if (t.text.empty() || !m_gui->uiFont()) return;
    m_gui->RequestGlyphs(t.text);
    ImFont *font = m_gui->uiFont();
    const float size = t.fontSize * item.scale.y;  // px
    if (size < 1.0f) return;
    const UiRect &r = item.screenRect;
    // Advances are stored at the font's own size: a 32 px font drawn at 16 px gives 0.5.
    const float scale = size / font->FontSize;
    BreakLines(t.text.data(), static_cast<int>(t.text.size()), scale, t.wrap ? r.width : 0.0f);
    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(m_lines.size());
    const Vector2 anchor = AnchorFraction(t.alignment);
    // The upper edge of the text block. With r.y = 0, height 100, two lines of 20 and an anchor of
    // 0.5, it is 60 * 0.5 + 40 = 70, so the block spans 30 to 70. Text taller than the rect makes
    // the slack negative and overflows according to the anchor.
    const float top = r.y + (r.height - total) * anchor.y + total;  // UI coordinates, y up
    ImDrawList &list = *ImGui::GetBackgroundDrawList();
    const ImU32 col = ToU32(item.color);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        const float x = r.x + (r.width - line.width) * anchor.x;
        const float y = m_height - (top - lineHeight * static_cast<float>(i));
        // Whole pixels keep the glyphs sharp.
        list.AddText(font, size, ImVec2(std::round(x), std::round(y)), col, t.text.data() + line.begin, t.text.data() + line.end);
    }
}

}  // namespace arena
