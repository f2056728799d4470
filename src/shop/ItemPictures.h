#pragma once

#include "platform/data/Template.h"
#include "platform/ui/Sprite.h"

namespace arena {

/// Catalogue pictures made from an entry's own template: its meshes and materials drawn under a fixed
/// camera and light, so a new entry needs no hand-made icon.
class ItemPictures {
public:
    /// The picture of `obj` (empty for an empty template or one with nothing to draw).
    static Sprite For(const Template &obj);
};

}  // namespace arena
