#include "shop/ShopManager.h"

#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/PictureCache.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "shop/ItemElement.h"
#include "shop/ItemPictures.h"
#include "shop/OpenAD.h"
#include "shop/Ownership.h"
#include "shop/wardrobe/ClothingObject.h"
#include "spells/MagicSpellObject.h"
#include "interaction/StuffObject.h"

#include <map>
#include <memory>
#include <optional>

namespace arena {

ShopManager *ShopManager::instance = nullptr;

namespace {

constexpr const char *kGotIt = "获取";
constexpr const char *kPriceText = "UIButton - Buy/TextPrice";
constexpr const char *kLabelText = "UIButton - Buy/Label";

/// Offsets (0, 0) at both corners: the rect fills its parent's anchor box.
void Fill(SceneObject &o) {
    o.transform().SetLocalScale(Vector3::one);
    if (RectTransform *rt = o.GetComponent<RectTransform>()) {
        rt->anchoredPosition = Vector2(0.0f, 0.0f);
        rt->sizeDelta = Vector2(0.0f, 0.0f);
    }
}

}  // namespace

void ShopManager::Start() {
    if (!instance) instance = this;
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
    if (StoredSettings *settings = StoredSettings::Current()) {
        settings->SetInt("拳套", 1);
        settings->SetInt("方块", 1);
    }
    {
        const std::filesystem::path folder = ItemPictures::CacheFolder();
        std::shared_ptr<PictureCache> cache;
        if (!folder.empty()) cache = std::make_shared<PictureCache>(folder);
        for (ItemMenu *section : {&Stuff, &MagicSpell, &Clothing})
            for (Item &entry : section->items)
                if (!entry.picture) entry.picture = ItemPictures::Deferred(entry, cache);
    }
    PopulateShopMenu(Stuff);
    PopulateShopMenu(MagicSpell);
    PopulateShopMenu(Clothing);
    for (const Ref<SnapScrollList> *ref : {&scrollViewStuff, &scrollViewMagicSpell, &scrollViewClothing})
        if (SnapScrollList *list = ref->Get()) {
            Ref<ShopManager> self(this);
            Ref<SnapScrollList> listRef(list);
            list->onSelectionChanged.AddListener([self, listRef](int panel) {
                if (ShopManager *shop = self.Get())
                    if (SnapScrollList *l = listRef.Get()) shop->ScrollViewListener(*l, panel);
            });
        }
}

void ShopManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShopManager::PopulateShopMenu(ItemMenu &itemMenu) {
    Transform *viewport = itemMenu.menuViewport.Get();
    if (!viewport || !itemMenu.panelPrefab || !itemMenu.elementPrefab) return;
    int panels = 0;
    // Named by page and by entry, so a path names one cell ("Panel2/球"), as scripts and logs need.
    auto newPanel = [&]() -> SceneObject & {
        SceneObject &panel = scene().Instantiate(itemMenu.panelPrefab, viewport);
        panel.name = "Panel" + std::to_string(++panels);
        Fill(panel);
        return panel;
    };
    SceneObject *panel = &newPanel();
    if (Transform *empty = viewport->Find("PanelEmpty")) {
        empty->gameObject().SetActive(false);  // out of the page count now, gone at the frame's end
        scene().Destroy(empty->gameObject());
    }
    const int perPanel = itemMenu.elementsPerPanel < 1 ? 1 : itemMenu.elementsPerPanel;
    int onPanel = 0;
    for (const Item &entry : itemMenu.items) {
        if (onPanel >= perPanel) {
            panel = &newPanel();
            onPanel = 0;
        }
        SceneObject &cell = scene().Instantiate(itemMenu.elementPrefab, &panel->transform());
        cell.transform().SetLocalScale(Vector3::one);
        cell.name = entry.itemName;
        if (ItemElement *element = cell.GetComponent<ItemElement>()) element->InitElement(entry);
        ++onPanel;
    }
}

void ShopManager::ScrollViewListener(SnapScrollList &list, int panel) {
    const RectTransform *content = list.content.Get();
    if (!content) return;
    int index = 0;
    for (Transform *page : content->transform().children()) {
        if (!page->gameObject().activeSelf()) continue;
        if (index++ != panel) continue;
        for (ItemElement *cell : page->gameObject().GetComponentsInChildren<ItemElement>()) cell->PanelScrolled();
        return;
    }
}

const Item *ShopManager::CurrentItem() const {
    const ItemElement *cell = currentItemElement.Get();
    return cell ? &cell->item : nullptr;
}

void ShopManager::ShowItemBuyMenu(ItemElement *itemElement) {
    if (!itemElement) return;
    currentItemElement = itemElement;
    ShowUi("BuyMenu", true);
    const Item &entry = itemElement->item;
    if (Text *label = itemName.Get()) label->text = entry.itemName;
    if (Image *image = itemSprite.Get()) image->sprite = entry.picture;
    SetOfferText(buyWithCoins.Get(), kPriceText, std::to_string(entry.price_coins));
    SetOfferText(buyWithGems.Get(), kPriceText, std::to_string(entry.price_gems));
    if (SceneObject *offer = buyWithCoins.Get()) offer->SetActive(entry.price_coins != 0);
    if (SceneObject *offer = buyWithGems.Get()) offer->SetActive(entry.price_gems != 0);
    if (SceneObject *offer = buyWithVideos.Get()) offer->SetActive(entry.price_videos != 0);
    if (entry.price_videos != 0) ShowVideoProgress(entry, Ownership::VideosWatched(entry));
}

ItemElement *ShopManager::CellOf(const std::string &entryName) const {
    for (const ItemMenu *section : {&Stuff, &MagicSpell, &Clothing})
        if (const Transform *viewport = section->menuViewport.Get())
            for (ItemElement *cell : viewport->gameObject().GetComponentsInChildren<ItemElement>(true))
                if (cell->item.itemName == entryName) return cell;
    return nullptr;
}

void ShopManager::ShowItemBuyMenuFor(const std::string &entryName) {
    if (ItemElement *cell = CellOf(entryName)) ShowItemBuyMenu(cell);
    else Log::Warning(DescribeForLog() + ": no entry \"" + entryName + "\" to show the buy menu of");
}

void ShopManager::ShowVideoProgress(const Item &entry, int watched) {
    const bool reached = watched >= entry.price_videos;
    SetOfferText(buyWithVideos.Get(), kPriceText,
                 reached ? std::string() : std::to_string(watched) + "/" + std::to_string(entry.price_videos));
    SetOfferText(buyWithVideos.Get(), kLabelText, reached ? kGotIt : videoLabelText);
}

bool ShopManager::CanPay(int price, int balance) {
    if (balance >= price) return true;
    Play(buyNoCurrency);
    ShowUi("IAPShopMenu", true);
    return false;
}

// A price of 0 means the entry is not sold that way (its offer is hidden); an owned entry is not sold
// again. Scripts and stale buttons can still press, so both are checked here rather than trusted.
void ShopManager::BuyWithCoins() {
    const Item *entry = CurrentItem();
    GameManager *game = GameManager::instance;
    if (!entry || !game || entry->price_coins <= 0 || Ownership::IsOwned(entry->itemName)) return;
    if (!CanPay(entry->price_coins, game->Coins())) return;
    game->SetCoins(game->Coins() - entry->price_coins);
    BuySuccess();
}

void ShopManager::BuyWithGems() {
    const Item *entry = CurrentItem();
    GameManager *game = GameManager::instance;
    if (!entry || !game || entry->price_gems <= 0 || Ownership::IsOwned(entry->itemName)) return;
    if (!CanPay(entry->price_gems, game->Gems())) return;
    game->SetGems(game->Gems() - entry->price_gems);
    BuySuccess();
}

void ShopManager::BuyWithVideos() {
    const Item *entry = CurrentItem();
    if (!entry || entry->price_videos <= 0 || Ownership::IsOwned(entry->itemName)) return;
    if (Ownership::VideosWatched(*entry) >= entry->price_videos) {
        BuySuccess();
        return;
    }
    Ref<ShopManager> self(this);
    OpenAD::Instance().ADVideo("WatchToUnlcokItem", [self] {
        if (ShopManager *shop = self.Get()) shop->RewardedAdCompleted();
    });
}

void ShopManager::RewardedAdCompleted() {
    const Item *entry = CurrentItem();
    if (!entry) return;
    const int watched = Ownership::VideosWatched(*entry) + 1;
    Ownership::SetVideosWatched(*entry, watched);
    ShowVideoProgress(*entry, watched);
}

void ShopManager::BuySuccess() {
    ItemElement *cell = currentItemElement.Get();
    if (!cell) return;
    const Item &entry = cell->item;
    Ownership::MarkOwned(entry.itemName);
    cell->UpdateElement();
    ShowUi("BuyMenu", false);
    if (GameManager *game = GameManager::instance) game->UpdateCurrencyLabels();
    Play(buySuccess);
    if (Text *label = congratzName.Get()) label->text = entry.itemName;
    if (Image *image = congratzSprite.Get()) image->sprite = entry.picture;
    ShowUi("BuyCongratulations", true);
    if (Animator *animator = spriteAnimator.Get()) animator->SetEnabled(false);
}

void ShopManager::SetOfferText(const SceneObject *offer, const char *path, const std::string &text) {
    if (!offer) return;
    if (Transform *child = offer->transform().Find(path))
        if (Text *label = child->gameObject().GetComponent<Text>()) label->text = text;
}

void ShopManager::Play(const AudioClipHandle &clip) {
    if (AudioSource *source = audioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void ShopManager::ShowUi(const char *name, bool shown) {
    if (UiPanels *panels = UiPanels::Find(scene())) panels->SetShownIfPresent(name, kMenuUi, shown);
}

void ShopManager::Describe(TypeInfo<ShopManager> &t) {
    t.Field("Stuff", &ShopManager::Stuff)
        .Field("MagicSpell", &ShopManager::MagicSpell)
        .Field("Clothing", &ShopManager::Clothing)
        .Field("itemName", &ShopManager::itemName)
        .Field("itemSprite", &ShopManager::itemSprite)
        .Field("spriteAnimator", &ShopManager::spriteAnimator)
        .Field("buyWithCoins", &ShopManager::buyWithCoins)
        .Field("buyWithGems", &ShopManager::buyWithGems)
        .Field("buyWithVideos", &ShopManager::buyWithVideos)
        .Field("congratzName", &ShopManager::congratzName)
        .Field("congratzSprite", &ShopManager::congratzSprite)
        .Field("currentItemElement", &ShopManager::currentItemElement)
        .Field("scrollViewStuff", &ShopManager::scrollViewStuff)
        .Field("scrollViewClothing", &ShopManager::scrollViewClothing)
        .Field("scrollViewMagicSpell", &ShopManager::scrollViewMagicSpell)
        .Field("buySuccess", &ShopManager::buySuccess)
        .Field("buyNoCurrency", &ShopManager::buyNoCurrency)
        .Field("audioSource", &ShopManager::audioSource)
        .Field("videoLabelText", &ShopManager::videoLabelText)
        .Method("ShowItemBuyMenu", &ShopManager::ShowItemBuyMenuFor)
        .Method("BuyWithCoins", &ShopManager::BuyWithCoins)
        .Method("BuyWithGems", &ShopManager::BuyWithGems)
        .Method("BuyWithVideos", &ShopManager::BuyWithVideos)
        .Method("RewardedAdCompleted", &ShopManager::RewardedAdCompleted)
        .Method("BuySuccess", &ShopManager::BuySuccess)
        .Check([](const ShopManager &self, ValidateContext &ctx) {
            std::map<std::string, std::string> keys;  // stored key -> the field of the first entry using it
            auto check = [&](const ItemMenu &section, const std::string &field) {
                if (section.elementsPerPanel < 1) ctx.Fault(field + ".elementsPerPanel", "must be 1 or more");
                for (size_t i = 0; i < section.items.size(); ++i) {
                    const Item &entry = section.items[i];
                    const std::string at = field + ".items[" + std::to_string(i) + "]";
                    const std::string named = "entry \"" + entry.itemName + "\"";
                    if (entry.itemName.empty()) ctx.Fault(at + ".itemName", "an entry needs a name: it is its stored key");
                    const SceneObject *root = entry.obj.prototype();
                    if (!root) {
                        ctx.Fault(at + ".obj", named + " names no template" +
                                                   (entry.obj.name.empty() ? "" : " (\"" + entry.obj.name + "\" is missing)"));
                    } else if (!root->GetComponent<StuffObject>() && !root->GetComponent<MagicSpellObject>() &&
                               !root->GetComponent<ClothingObject>()) {
                        ctx.Fault(at + ".obj", named + ": the template \"" + entry.obj.name +
                                                   "\" carries no StuffObject, MagicSpellObject or ClothingObject on its root");
                    }
                    if (entry.price_coins < 0 || entry.price_gems < 0 || entry.price_videos < 0)
                        ctx.Fault(at, named + ": prices cannot be negative");
                    auto [it, fresh] = keys.emplace(entry.itemName, at);
                    if (!fresh && !entry.itemName.empty())
                        ctx.Warn(at + ".itemName", named + " shares its stored key with " + it->second +
                                                       ": buying one owns both; give each entry its own name");
                }
            };
            check(self.Stuff, "Stuff");
            check(self.MagicSpell, "MagicSpell");
            check(self.Clothing, "Clothing");
        });
}

ARENA_DESCRIBED(ShopManager)

}  // namespace arena
