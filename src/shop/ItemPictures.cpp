#include "shop/ItemPictures.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/BadgePicture.h"
#include "platform/graphics/PictureCache.h"
#include "platform/graphics/TemplatePicture.h"
#include "platform/prefs/StoredSettings.h"
#include "items/drops/Pianoforte.h"
#include "items/melee/MeleeShoot.h"
#include "shop/Item.h"
#include "spells/MagicSpellObject.h"

namespace arena {

Sprite ItemPictures::For(const Item &entry, PictureCache *cache) {
    const SceneObject *root = entry.obj.prototype();
    if (!root) return {};
    // A melee weapon holds one copy of itself per swinging pose; one of them is the weapon's picture.
    const SceneObject *part = nullptr;
    if (const MeleeShoot *melee = root->GetComponent<MeleeShoot>(); melee && !melee->meleeObjects.empty())
        part = melee->meleeObjects.front().graphic.Get();
    // A piano drop keeps its pianos stowed until a finger picks one up: the first is its picture.
    if (const Pianoforte *drop = root->GetComponent<Pianoforte>(); drop && !drop->pianos.empty() && drop->pianos.front().root_parts)
        part = &drop->pianos.front().root_parts->gameObject();
    TextureHandle texture = TemplatePicture::For(entry.obj, cache, kSize, part);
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
