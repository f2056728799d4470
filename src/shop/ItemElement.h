#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "shop/Item.h"

namespace arena {

class Animation;
class AudioSource;
class Image;
class ShopManager;
class Text;
class Transform;

/// One cell of a shop section: shows an entry's picture, name and price, or once owned its purchased
/// face. A tap uses an owned entry (selects the item, opens the spell, dresses the dummy) or opens the
/// buy menu for one that is not.
/// The cell template holds "Container" (an Animation; children "ItemName", "PriceCoins/Price",
/// "PriceGems/Price", "MultiCurrency", "Button - Item" with an Image), "Pivot", and "ItemPurchased"
/// (inactive; children "ItemPic" and "ItemName").
class ItemElement : public Component {
public:
    AudioClipHandle itemTapSound;  // every tap
    Item item;
    Ref<Transform> priceCoins, priceGems, multiCurrency;
    Ref<Text> nameText;
    Ref<Image> itemSprite;
    Ref<ShopManager> mShopManager;
    Ref<Animation> containerAnimation;
    Ref<AudioSource> audioSource;

    /// Binds the cell to `_item` and its own child objects, then draws it.
    void InitElement(const Item &_item);
    /// Draws the cell from the entry and whether it is owned.
    void UpdateElement();
    /// Replays the entrance animation at a random pace (cells drawn as purchased have none).
    void PanelScrolled();
    /// Bound to the cell's button.
    void ItemClick();

    void Start() override;

    static void Describe(TypeInfo<ItemElement> &t);
};

}  // namespace arena
