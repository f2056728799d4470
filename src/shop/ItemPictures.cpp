#include "shop/ItemPictures.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/BadgePicture.h"
#include "platform/graphics/PictureCache.h"
#include "platform/graphics/TemplatePicture.h"
#include "platform/prefs/StoredSettings.h"
#include "shop/Item.h"
#include "spells/MagicSpellObject.h"

namespace arena {

Sprite ItemPictures::For(const Item &entry, PictureCache *cache) {
    const SceneObject *root = entry.obj.prototype();
    if (!root) return {};
    TextureHandle texture = TemplatePicture::For(entry.obj, cache, kSize);
    if (!texture) {
        const MagicSpellObject *spell = root->GetComponent<MagicSpellObject>();
        const int marks = spell ? spell->difficulty : 0;
        const Color color = BadgePicture::ColorFor(entry.obj.name);
        auto draw = [&] { return BadgePicture::Render(entry.itemName, color, marks, kSize); };
        texture = cache ? cache->Get("badge/" + entry.obj.name, BadgePicture::Digest(entry.itemName, color, marks, kSize),
                                     kSize, draw)
                        : draw();
    }
    if (!texture) return {};
    return Sprite::FromTexture("picture/" + entry.obj.name, texture);
}

std::filesystem::path ItemPictures::CacheFolder() {
    const StoredSettings *settings = StoredSettings::Current();
    return settings ? settings->FilePath().parent_path() / "pictures" : std::filesystem::path();
}

}  // namespace arena
