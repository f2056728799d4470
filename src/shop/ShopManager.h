#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "shop/ItemMenu.h"

#include <string>

namespace arena {

class Animator;
class AudioSource;
class Image;
class ItemElement;
class SceneObject;
class SnapScrollList;
class Text;

/// The shop, one per scene: builds the item and spell sections' pages of cells, and runs the buy menu
/// (coins, gems or rewarded videos) and the congratulation that follows a purchase. Ownership and the
/// videos watched live in the stored settings under each entry's name.
class ShopManager : public Component {
public:
    static ShopManager *instance;  // set at start if still empty

    static constexpr const char *kMenuUi = "MenuUI";

    ItemMenu Stuff;
    ItemMenu MagicSpell;
    ItemMenu Clothing;  // the wardrobe's section
    Ref<Text> itemName;               // buy menu: entry name
    Ref<Image> itemSprite;            // buy menu: entry picture
    Ref<Animator> spriteAnimator;     // of the buy menu's picture; stilled by a purchase
    Ref<SceneObject> buyWithCoins;    // each offer: child texts "UIButton - Buy/TextPrice" (videos also ".../Label")
    Ref<SceneObject> buyWithGems;
    Ref<SceneObject> buyWithVideos;
    Ref<Text> congratzName;
    Ref<Image> congratzSprite;
    Ref<ItemElement> currentItemElement;  // the cell the buy menu is about
    Ref<SnapScrollList> scrollViewStuff;
    Ref<SnapScrollList> scrollViewClothing;
    Ref<SnapScrollList> scrollViewMagicSpell;
    AudioClipHandle buySuccess;
    AudioClipHandle buyNoCurrency;
    Ref<AudioSource> audioSource;
    std::string videoLabelText = "观看";  // the video offer's label before its count is reached

    void PopulateShopMenu(ItemMenu &itemMenu);
    /// The list settled on another page: its cells replay their entrance.
    void ScrollViewListener(SnapScrollList &list, int panel);
    void ShowItemBuyMenu(ItemElement *itemElement);
    /// The same for the cell of the entry named so (for scripts, which name entries, not cells).
    void ShowItemBuyMenuFor(const std::string &entryName);
    /// The cell showing the entry named so, in either section, or null.
    ItemElement *CellOf(const std::string &entryName) const;
    void BuyWithCoins();
    void BuyWithGems();
    void BuyWithVideos();
    /// One rewarded video started by BuyWithVideos was watched to its end.
    void RewardedAdCompleted();
    void BuySuccess();

    /// The entry the buy menu is about, or null.
    const Item *CurrentItem() const;

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ShopManager> &t);

private:
    void SetOfferText(const SceneObject *offer, const char *path, const std::string &text);
    void ShowVideoProgress(const Item &item, int watched);
    void Play(const AudioClipHandle &clip);
    void ShowUi(const char *name, bool shown);
    /// False, after the refusal sound and the currency shop, when `balance` does not cover `price`.
    bool CanPay(int price, int balance);
};

}  // namespace arena
