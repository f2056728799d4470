#include "shop/ItemElement.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/Ownership.h"
#include "shop/ShopManager.h"
#include "shop/wardrobe/ClothingObject.h"
#include "shop/wardrobe/ProfileHandler.h"
#include "spells/MagicSpellObject.h"
#include "spells/SpellHandler.h"

#include <functional>
#include <string>

namespace arena {

namespace {

template <class T>
T *ChildComponent(const Transform &root, const char *path) {
    Transform *child = root.Find(path);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

void SetActive(Transform *t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

void SetPriceText(Transform *marker, int amount) {
    if (!marker) return;
    if (Transform *price = marker->Find("Price"))
        if (Text *text = price->gameObject().GetComponent<Text>()) text->text = std::to_string(amount);
}

}  // namespace

void ItemElement::InitElement(const Item &_item) {
    item = _item;
    mShopManager = ShopManager::instance ? ShopManager::instance : scene().FindObjectOfType<ShopManager>();
    const Transform &t = transform();
    containerAnimation = ChildComponent<Animation>(t, "Container");
    nameText = ChildComponent<Text>(t, "Container/ItemName");
    priceCoins = t.Find("Container/PriceCoins");
    priceGems = t.Find("Container/PriceGems");
    multiCurrency = t.Find("Container/MultiCurrency");
    itemSprite = ChildComponent<Image>(t, "Container/Button - Item");
    UpdateElement();
}

void ItemElement::Start() {
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
}

void ItemElement::UpdateElement() {
    Transform &t = transform();
    if (Ownership::IsOwned(item.itemName)) {
        // Hidden at once, gone at the frame's end: the purchased face replaces the whole offer.
        for (const char *name : {"Container", "Pivot"})
            if (Transform *child = t.Find(name)) {
                child->gameObject().SetActive(false);
                scene().Destroy(child->gameObject());
            }
        if (Transform *purchased = t.Find("ItemPurchased")) {
            purchased->gameObject().SetActive(true);
            if (Image *pic = ChildComponent<Image>(*purchased, "ItemPic")) pic->sprite = item.picture;
            if (Text *name = ChildComponent<Text>(*purchased, "ItemName")) name->text = item.itemName;
        }
        return;
    }
    if (Text *label = nameText.Get()) label->text = item.itemName;
    if (Image *image = itemSprite.Get()) image->sprite = item.picture;

    const bool coins = item.price_coins >= 1, gems = item.price_gems >= 1, videos = item.price_videos >= 1;
    if (coins && !gems && !videos) {
        SetActive(priceCoins.Get(), true);
        SetPriceText(priceCoins.Get(), item.price_coins);
    }
    if (gems && !coins && !videos) {
        SetActive(priceGems.Get(), true);
        SetPriceText(priceGems.Get(), item.price_gems);
    }
    if ((gems && videos) || (coins && gems) || (coins && videos)) {
        SetActive(priceCoins.Get(), false);
        SetActive(priceGems.Get(), false);
        SetActive(multiCurrency.Get(), true);
    }
}

void ItemElement::PanelScrolled() {
    Animation *anim = containerAnimation.Get();
    if (!anim || !anim->gameObject().activeSelf()) return;
    // Each cell its own pace, from its name rather than the game's generator: what a page shows must not
    // change the draws the game makes afterwards (a seeded run would take another course with every new entry).
    const std::size_t h = std::hash<std::string>{}(item.itemName);
    anim->speed = 0.8f + 0.3f * static_cast<float>(h % 1024u) / 1023.0f;
    anim->Stop();
    anim->Play();
}

void ItemElement::ItemClick() {
    const bool usable = Ownership::UsableNow(item);
    if (usable && item.obj) {
        SceneObject *obj = item.obj.prototype();
        if (obj->GetComponent<StuffObject>()) {
            StuffHandler *router = StuffHandler::instance;
            if (router && router->currentStuffObject.prototype() != obj) router->ChangeStuffObject(item.obj);
            if (GameManager *game = GameManager::instance) {
                game->ShowStuffMenu(false);
                game->ShowHideGUI(true);
                game->state = GameState::play;
            }
        }
        if (MagicSpellObject *spell = obj->GetComponent<MagicSpellObject>()) {
            if (Character *dummy = Character::instance) {
                dummy->emoteAnim = obj->name;
                dummy->emoteLayer = spell->layerIndex;
            }
            if (SpellHandler *handler = SpellHandler::instance) handler->HandleSpell(&gameObject(), spell);
        }
        if (obj->GetComponent<ClothingObject>())
            if (ProfileHandler *wardrobe = scene().FindObjectOfType<ProfileHandler>()) wardrobe->ChangeClothing(obj);
    }
    // A stored value other than 0 or 1 is not owned either: the buy menu opens, so it can be set right.
    if (!usable)
        if (ShopManager *shop = mShopManager.Get()) shop->ShowItemBuyMenu(this);
    if (AudioSource *source = audioSource.Get()) source->PlayOneShot(itemTapSound);
}

void ItemElement::Describe(TypeInfo<ItemElement> &t) {
    t.Field("itemTapSound", &ItemElement::itemTapSound)
        .Field("item", &ItemElement::item)
        .Field("priceCoins", &ItemElement::priceCoins)
        .Field("priceGems", &ItemElement::priceGems)
        .Field("multiCurrency", &ItemElement::multiCurrency)
        .Field("nameText", &ItemElement::nameText)
        .Field("itemSprite", &ItemElement::itemSprite)
        .Field("mShopManager", &ItemElement::mShopManager)
        .Field("containerAnimation", &ItemElement::containerAnimation)
        .Field("audioSource", &ItemElement::audioSource)
        .Method("UpdateElement", &ItemElement::UpdateElement)
        .Method("PanelScrolled", &ItemElement::PanelScrolled)
        .Method("ItemClick", &ItemElement::ItemClick);
}

ARENA_DESCRIBED(ItemElement)

}  // namespace arena
