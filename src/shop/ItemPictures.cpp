#include "shop/ItemPictures.h"

namespace arena {

Sprite ItemPictures::For(const Template &) { return {}; }

}  // namespace arena
