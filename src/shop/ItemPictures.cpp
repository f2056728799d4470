#include "shop/ItemPictures.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/BadgePicture.h"
#include "platform/graphics/PictureCache.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TemplatePicture.h"
#include "platform/prefs/StoredSettings.h"
#include "items/drops/Pianoforte.h"
#include "items/melee/MeleeShoot.h"
#include "shop/Item.h"
#include "shop/wardrobe/GarmentSkin.h"
#include "spells/MagicSpellObject.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // Clothing is cut to the dummy's skeleton when it is made; its picture is of that cloth.
    std::vector<TemplatePicture::Extra> extras;
    if (MeshHandle cloth = GarmentSkin::MeshFor(*root)) {
        const SkinnedMeshRenderer *skin = root->GetComponent<SkinnedMeshRenderer>();
        // The picture looks on from the side; a cape, all back, is turned to show it.
        const GarmentSkin *garment = root->GetComponent<GarmentSkin>();
        const bool back = std::any_of(garment->shells.begin(), garment->shells.end(), [](const GarmentShell &s) { return s.loose(); });
        const Matrix4x4 pose = back ? Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0.0f, -90.0f, 0.0f), Vector3::one)
                                    : Matrix4x4::identity;
        extras.push_back({cloth, skin ? skin->material : Material{}, pose});
    }
    TextureHandle texture = TemplatePicture::For(entry.obj, cache, kSize, part, std::move(extras));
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

Sprite ItemPictures::Deferred(const Item &entry, std::shared_ptr<PictureCache> cache) {
    // For is empty only without a template: a drawing comes back otherwise, the template's own or a badge.
    if (!entry.obj.prototype()) return {};
    Item item = entry;
    item.picture = {};
    auto draw = [item = std::move(item), cache = std::move(cache)] { return For(item, cache.get()).texture; };
    return Sprite::FromTexture("picture/" + entry.obj.name, Texture2D::Deferred(kSize, kSize, std::move(draw)));
}

std::filesystem::path ItemPictures::CacheFolder() {
    const StoredSettings *settings = StoredSettings::Current();
    return settings ? settings->FilePath().parent_path() / "pictures" : std::filesystem::path();
}

}  // namespace arena
