#include "platform/graphics/TextureField.h"

#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/TextureLibrary.h"

namespace arena {

void FieldTraits<TextureHandle>::Load(TextureHandle &v, const nlohmann::json &j, LoadContext &ctx) {
    // Cleared first, so that null or a fault leaves no earlier texture in the field.
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Fault("expected a texture name like \"dummy/skin\" (data/textures/dummy/skin.png) or null");
    const std::string name = j.get<std::string>();
    if (!ctx.templates) return ctx.Fault("texture \"" + name + "\" cannot be loaded here");
    std::string error;
    v = TextureLibrary::Load(ctx.templates->assets(), name, error);
    if (!v) ctx.Fault(error);
}

void FieldTraits<TextureHandle>::Dump(const TextureHandle &v, nlohmann::json &out) {
    if (!v) return void(out = nullptr);
    // Empty for a texture that Load did not cache; its size is then written instead, as in "(made
    // by code, 64x32)".
    const std::string name = TextureLibrary::NameOf(v.get());
    if (!name.empty()) out = name;
    else out = "(made by code, " + std::to_string(v->width()) + "x" + std::to_string(v->height()) + ")";
}

}  // namespace arena
