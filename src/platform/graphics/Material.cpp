#include "platform/graphics/Material.h"

#include "platform/data/TypeInfo.h"
#include "platform/graphics/TextureField.h"

namespace arena {

void Material::Describe(TypeInfo<Material> &t) {
    t.Shared("materials")
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("tiling", &Material::tiling)
        .Field("emission", &Material::emission)
        .Field("unlit", &Material::unlit)
        .Field("transparent", &Material::transparent)
        .Field("smoothness", &Material::smoothness);
}

ARENA_DESCRIBED(Material)

}  // namespace arena
