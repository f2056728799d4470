#pragma once

#include "platform/ui/Sprite.h"

#include <filesystem>
#include <memory>

namespace arena {

class PictureCache;
struct Item;

/// Catalogue pictures made from an entry's own template, so a new entry needs no hand-made icon: an
/// item's meshes and materials drawn under the fixed camera and light (a melee weapon in its first
/// pose only); a spell, which has no model,
/// as a badge of its own data (the first character of its name, a colour from its template's name and
/// one mark per letter its cast takes). Kept in a cache folder beside the stored settings.
class ItemPictures {
public:
    static constexpr int kSize = 192;  // px square: the cells show them at up to 200 reference pixels

    /// The picture of `entry` (empty for an entry whose template is missing or has nothing to draw),
    /// through `cache` when given.
    static Sprite For(const Item &entry, PictureCache *cache);
    /// The same picture, drawn (or read back from `cache`) only when something first looks at its pixels;
    /// empty at once where For would be empty. The catalogue's cells are not on the first screen.
    static Sprite Deferred(const Item &entry, std::shared_ptr<PictureCache> cache);
    /// Where pictures are kept: "pictures" beside the stored settings' file; empty without a store.
    static std::filesystem::path CacheFolder();
};

}  // namespace arena
