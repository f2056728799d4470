#include "platform/ui/SpriteField.h"

#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/SpriteLibrary.h"

namespace arena {
namespace {

bool LoadByName(Sprite &v, const std::string &name, LoadContext &ctx) {
    std::string error;
    // Only built-in names work without templates, as these give the asset folder; the empty path
    // passed below is not used for a built-in.
    if (!ctx.templates && !BuiltinSprites::IsBuiltinName(name)) error = "sprite \"" + name + "\" cannot be loaded here";
    else v = SpriteLibrary::Load(ctx.templates ? ctx.templates->assets() : std::filesystem::path(), name, error);
    // Success is judged by the sprite having a texture, not by the error text.
    if (v) return true;
    ctx.Fault(error);
    return false;
}

}  // namespace

void FieldTraits<Sprite>::Load(Sprite &v, const nlohmann::json &j, LoadContext &ctx) {
    // Cleared first, so a failed load leaves no sprite instead of the previous one.
    v = Sprite{};
    if (j.is_null()) return;
    if (j.is_string()) {
        LoadByName(v, j.get<std::string>(), ctx);
        return;
    }
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string())
        return ctx.Fault(
            "expected a sprite name like \"ui/coin\", or { \"texture\": \"ui/atlas\", \"rect\": [x, y, w, h] }");
    // Unknown keys are refused before any image is read, so a misspelt "border" is reported and
    // not ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "texture" && it.key() != "rect" && it.key() != "border") {
            LoadContext::Scope s(ctx, it.key(), false);
            return ctx.Fault("unknown key \"" + it.key() + "\"; a sprite has texture, rect and border");
        }
    // The sprite is built aside and moved into v only after every check, so a bad rect or border
    // cannot leave it half set.
    Sprite loaded;
    {
        LoadContext::Scope s(ctx, "texture", false);
        if (!LoadByName(loaded, j["texture"].get<std::string>(), ctx)) return;
    }
    if (j.contains("rect")) {
        LoadContext::Scope s(ctx, "rect", false);
        float r[4] = {};
        if (!detail::ReadFloats(j["rect"], ctx, r, 4, 4)) return;
        // The loaded rect gives the limits. In a 64 x 64 image [48, 0, 16, 64] fits, as 48 + 16 is
        // 64, while a width of 17 is a fault.
        const UiRect whole = loaded.rect;
        if (r[2] <= 0.0f || r[3] <= 0.0f || r[0] < 0.0f || r[1] < 0.0f || r[0] + r[2] > whole.width ||
            r[1] + r[3] > whole.height)
            return ctx.Fault("rect [x, y, w, h] must lie inside the " + std::to_string(static_cast<int>(whole.width)) +
                             " x " + std::to_string(static_cast<int>(whole.height)) + " image");
        loaded.rect = {r[0], r[1], r[2], r[3]};
    }
    if (j.contains("border")) {
        LoadContext::Scope s(ctx, "border", false);
        float b[4] = {};
        if (!detail::ReadFloats(j["border"], ctx, b, 4, 4)) return;
        // Opposite borders share the cut-out rect, not the whole image, so rect must be applied
        // first: at width 16, left 8 and right 8 just fit, and 9 and 8 do not.
        if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > loaded.rect.width ||
            b[1] + b[3] > loaded.rect.height)
            return ctx.Fault("border [left, bottom, right, top] must be positive and fit inside the sprite");
        loaded.border = Vector4(b[0], b[1], b[2], b[3]);
    }
    v = std::move(loaded);
}

void FieldTraits<Sprite>::Dump(const Sprite &v, nlohmann::json &out) {
    if (!v) {
        out = nullptr;
        return;
    }
    // Exact float comparison works because a whole sprite's rect is made by the same conversion
    // from the integer size.
    const bool whole = v.texture && v.rect.x == 0.0f && v.rect.y == 0.0f &&
                       v.rect.width == static_cast<float>(v.texture->width()) &&
                       v.rect.height == static_cast<float>(v.texture->height());
    if (whole) {
        out = v.name;
        return;
    }
    out = {{"texture", v.name}, {"rect", {v.rect.x, v.rect.y, v.rect.width, v.rect.height}}};
}

}  // namespace arena
