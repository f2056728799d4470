// The shop on the real arena: cells drawn by their prices, purchases with coins, gems and videos,
// the developer mode, the pages of a section, the currency packs and adverts, and ownership that
// outlives the scene and the process.
#include "shop/ShopManager.h"

#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/services/HostBridge.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "shop/Add30AD.h"
#include "shop/AdsForGetFree.h"
#include "shop/ItemElement.h"
#include "shop/JumpSceneOpenAD.h"
#include "shop/Ownership.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace arena {
namespace {

class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        HostBridge::Reset();
        ASSERT_TRUE(a.started());
        a.RunFrames(2);
        shop = ShopManager::instance;
        ASSERT_NE(shop, nullptr);
    }
    void TearDown() override { HostBridge::Reset(); }

    UiPanels &Panels() { return *UiPanels::Find(a.scene()); }
    bool Open(const char *menu) { return Panels().IsVisible(menu, "MenuUI"); }
    StoredSettings &Settings() { return a.settings(); }

    /// A cell of the item section's template showing `entry`, under the section's first page.
    ItemElement &Cell(const Item &entry) {
        Transform *page = shop->Stuff.menuViewport->Find("Panel1");
        SceneObject &o = a.scene().Instantiate(shop->Stuff.elementPrefab, page);
        ItemElement *cell = o.GetComponent<ItemElement>();
        cell->InitElement(entry);
        return *cell;
    }
    Item Entry(const std::string &name, int coins, int gems, int videos) {
        Item e = shop->Stuff.items[2];  // any item template will do
        e.itemName = name;
        e.price_coins = coins;
        e.price_gems = gems;
        e.price_videos = videos;
        return e;
    }
    static bool Active(const Ref<Transform> &t) { return t && t->gameObject().activeSelf(); }
    static std::string PriceOf(const Ref<Transform> &t) { return t->Find("Price")->gameObject().GetComponent<Text>()->text; }
    std::string OfferText(const Ref<SceneObject> &offer, const char *path) {
        return offer->transform().Find(path)->gameObject().GetComponent<Text>()->text;
    }

    ArenaGame a;
    ShopManager *shop = nullptr;
};

struct DrawCase {
    const char *name;
    int coins, gems, videos;
    bool coinsMarker, gemsMarker, multi;
    const char *price;  // on the one single marker shown
};

const DrawCase kDraws[] = {
    {"CoinsOnly", 50, 0, 0, true, false, false, "50"},
    {"GemsOnly", 0, 12, 0, false, true, false, "12"},
    {"VideosOnly", 0, 0, 3, false, false, false, ""},
    {"CoinsAndVideos", 50, 0, 2, false, false, true, ""},
    {"GemsAndVideos", 0, 7, 2, false, false, true, ""},
    {"CoinsAndGems", 40, 4, 0, false, false, true, ""},
    {"EveryWay", 40, 4, 2, false, false, true, ""},
};

class CellDrawing : public Shop, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CellDrawing, MarkersFollowThePriceCombination) {
    const DrawCase &c = GetParam();
    ItemElement &cell = Cell(Entry(std::string("draw-") + c.name, c.coins, c.gems, c.videos));
    EXPECT_EQ(Active(cell.priceCoins), c.coinsMarker);
    EXPECT_EQ(Active(cell.priceGems), c.gemsMarker);
    EXPECT_EQ(Active(cell.multiCurrency), c.multi);
    if (c.coinsMarker) {
        EXPECT_EQ(PriceOf(cell.priceCoins), c.price);
    }
    if (c.gemsMarker) {
        EXPECT_EQ(PriceOf(cell.priceGems), c.price);
    }
    EXPECT_EQ(cell.nameText->text, std::string("draw-") + c.name);
    EXPECT_FALSE(cell.transform().Find("ItemPurchased")->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Prices, CellDrawing, ::testing::ValuesIn(kDraws),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shop, AnOwnedCellShowsOnlyItsPurchasedFace) {
    Settings().SetInt("owned-one", 1);
    ItemElement &cell = Cell(Entry("owned-one", 50, 0, 0));
    const Transform *purchased = cell.transform().Find("ItemPurchased");
    EXPECT_TRUE(purchased->gameObject().activeSelf());
    EXPECT_EQ(purchased->Find("ItemName")->gameObject().GetComponent<Text>()->text, "owned-one");
    const Transform *container = cell.transform().Find("Container");
    EXPECT_TRUE(!container || !container->gameObject().activeSelf()) << "hidden at once";
    a.RunFrames(1);
    EXPECT_EQ(cell.transform().Find("Container"), nullptr);
    EXPECT_EQ(cell.transform().Find("Pivot"), nullptr);
    cell.PanelScrolled();  // no container left to animate: nothing happens
}

struct PayCase {
    const char *name;
    bool gems;
    int price, balance;
    bool bought;
};

const PayCase kPays[] = {
    {"CoinsExactlyEnough", false, 100, 100, true},
    {"CoinsOneTooFew", false, 100, 99, false},
    {"GemsExactlyEnough", true, 15, 15, true},
    {"GemsOneTooFew", true, 15, 14, false},
};

class Paying : public Shop, public ::testing::WithParamInterface<PayCase> {};

TEST_P(Paying, ABalanceEqualToThePriceIsEnough) {
    const PayCase &c = GetParam();
    GameManager &game = a.game();
    ItemElement &cell = Cell(Entry("pay-test", c.gems ? 0 : c.price, c.gems ? c.price : 0, 0));
    c.gems ? game.SetGems(c.balance) : game.SetCoins(c.balance);
    const int otherBefore = c.gems ? game.Coins() : game.Gems();
    cell.ItemClick();
    ASSERT_TRUE(Open("BuyMenu"));
    c.gems ? shop->BuyWithGems() : shop->BuyWithCoins();

    const int balance = c.gems ? game.Gems() : game.Coins();
    EXPECT_EQ(balance, c.bought ? c.balance - c.price : c.balance);
    EXPECT_EQ(c.gems ? game.Coins() : game.Gems(), otherBefore);
    EXPECT_EQ(Settings().GetInt("pay-test", 0), c.bought ? 1 : 0);
    EXPECT_EQ(Open("BuyCongratulations"), c.bought);
    EXPECT_EQ(Open("IAPShopMenu"), !c.bought) << "the currency shop opens when the player cannot pay";
    EXPECT_EQ(Open("BuyMenu"), !c.bought);
    if (c.bought) {
        EXPECT_TRUE(cell.transform().Find("ItemPurchased")->gameObject().activeSelf());
        c.gems ? shop->BuyWithGems() : shop->BuyWithCoins();  // a second press sells nothing twice
        EXPECT_EQ(c.gems ? game.Gems() : game.Coins(), c.balance - c.price);
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, Paying, ::testing::ValuesIn(kPays),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shop, AZeroPriceSellsNothingThatWay) {
    ItemElement &cell = Cell(Entry("videos-only", 0, 0, 2));
    a.game().SetCoins(500);
    cell.ItemClick();
    EXPECT_FALSE(shop->buyWithCoins->activeSelf());
    EXPECT_FALSE(shop->buyWithGems->activeSelf());
    shop->BuyWithCoins();
    shop->BuyWithGems();
    EXPECT_EQ(Settings().GetInt("videos-only", 0), 0);
    EXPECT_EQ(a.game().Coins(), 500);
}

// Each completed video counts one; the count reaching the price reads "获取" and the next press
// completes the purchase without another advert. A video closed early counts nothing.
TEST_F(Shop, VideoOfferCountsToItsPriceThenGives) {
    ItemElement &cell = Cell(Entry("video-test", 50, 0, 3));
    cell.ItemClick();
    EXPECT_TRUE(shop->buyWithCoins->activeSelf());
    EXPECT_TRUE(shop->buyWithVideos->activeSelf());
    EXPECT_EQ(OfferText(shop->buyWithVideos, "UIButton - Buy/TextPrice"), "0/3");

    shop->BuyWithVideos();
    ASSERT_NE(HostBridge::PendingVideo(), nullptr);
    EXPECT_EQ(HostBridge::PendingVideo()->action, "WatchToUnlcokItem");
    HostBridge::CloseVideo();
    EXPECT_EQ(Ownership::VideosWatched(cell.item), 0) << "closed early";

    const char *expected[] = {"1/3", "2/3", ""};
    for (const char *text : expected) {
        shop->BuyWithVideos();
        HostBridge::Advance(HostBridge::kSimulatedVideoSeconds - 0.1f);
        EXPECT_NE(HostBridge::PendingVideo(), nullptr);
        HostBridge::Advance(0.2f);
        EXPECT_EQ(OfferText(shop->buyWithVideos, "UIButton - Buy/TextPrice"), text);
    }
    EXPECT_EQ(OfferText(shop->buyWithVideos, "UIButton - Buy/Label"), "获取");
    EXPECT_EQ(Settings().GetInt("video-test_videos", 0), 3);
    EXPECT_EQ(Settings().GetInt("video-test", 0), 0) << "counting is not buying";

    const size_t adverts = HostBridge::calls().size();
    shop->BuyWithVideos();
    EXPECT_EQ(HostBridge::calls().size(), adverts) << "no advert once the count is reached";
    EXPECT_EQ(Settings().GetInt("video-test", 0), 1);
    EXPECT_TRUE(Open("BuyCongratulations"));
}

struct UseCase {
    const char *name;
    int stored;  // -1: absent
    bool testMode;
    bool picks;  // else the buy menu opens
};

const UseCase kUses[] = {
    {"Owned", 1, false, true},
    {"Absent", -1, false, false},
    {"Zero", 0, false, false},
    {"HandEditedSeven", 7, false, false},
    {"TestModeAbsent", -1, true, true},
    {"TestModeSeven", 7, true, true},
};

class Using : public Shop, public ::testing::WithParamInterface<UseCase> {};

TEST_P(Using, OnlyExactlyOneOrTheTestModeUsesTheEntry) {
    const UseCase &c = GetParam();
    std::string reason;
    ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", reason)) << reason;
    a.RunSeconds(0.5f);
    a.game().testMode = c.testMode;
    const Item &ball = shop->Stuff.items[2];
    if (c.stored >= 0) Settings().SetInt(ball.itemName, c.stored);
    else Settings().DeleteKey(ball.itemName);
    a.game().ShowStuffMenu(true);
    shop->CellOf(ball.itemName)->ItemClick();

    EXPECT_EQ(StuffHandler::instance->currentStuffObject.name == ball.obj.name, c.picks);
    EXPECT_EQ(Open("BuyMenu"), !c.picks);
    EXPECT_EQ(Open("StuffMenu"), !c.picks);
    EXPECT_EQ(a.game().state, c.picks ? GameState::play : GameState::pause);
    if (c.stored >= 0) {
        EXPECT_EQ(Settings().GetInt(ball.itemName, 0), c.stored) << "using writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, Using, ::testing::ValuesIn(kUses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shop, TappingTheSelectedItemOnlyResumesPlay) {
    std::string reason;
    ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", reason)) << reason;
    a.RunSeconds(0.5f);
    const Template before = StuffHandler::instance->currentStuffObject;
    a.game().ShowStuffMenu(true);
    shop->CellOf("拳套")->ItemClick();
    EXPECT_EQ(StuffHandler::instance->currentStuffObject.prototype(), before.prototype());
    EXPECT_EQ(a.game().state, GameState::play);
    EXPECT_FALSE(Open("StuffMenu"));
}

struct PageCase {
    const char *name;
    int entries;
    int pages;
    int lastPageCells;
};

const PageCase kPages[] = {{"None", 0, 1, 0}, {"OnePageFull", 6, 1, 6}, {"OneOver", 7, 2, 1}};

class Pages : public Shop, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Pages, ASectionHasAPagePerSixCellsAndAtLeastOne) {
    const PageCase &c = GetParam();
    ItemMenu section = shop->Stuff;
    section.items.assign(static_cast<size_t>(c.entries), shop->Stuff.items[2]);
    SceneObject &viewport = a.scene().CreateObject("Viewport", shop->Stuff.menuViewport->parent());
    viewport.AddComponent<RectTransform>();
    a.scene().CreateObject("PanelEmpty", &viewport.transform()).AddComponent<RectTransform>();
    section.menuViewport = &viewport.transform();
    shop->PopulateShopMenu(section);
    a.RunFrames(1);
    ASSERT_EQ(viewport.transform().Find("PanelEmpty"), nullptr);
    ASSERT_EQ(viewport.transform().childCount(), c.pages);
    const Transform *last = viewport.transform().GetChild(c.pages - 1);
    EXPECT_EQ(static_cast<int>(last->gameObject().GetComponentsInChildren<ItemElement>(true).size()), c.lastPageCells);
}

INSTANTIATE_TEST_SUITE_P(Entries, Pages, ::testing::ValuesIn(kPages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shop, GloveAndBlockAreOwnedFromEveryStart) {
    EXPECT_EQ(Settings().GetInt("拳套", 0), 1);
    EXPECT_EQ(Settings().GetInt("方块", 0), 1);
    Settings().DeleteAll();
    a.Restart();
    a.RunFrames(2);
    EXPECT_EQ(a.OnDisk("拳套"), 1);
    EXPECT_EQ(a.OnDisk("方块"), 1);
}

TEST_F(Shop, OwnershipOutlivesTheSceneAndTheProcess) {
    a.game().SetCoins(60);
    shop->ShowItemBuyMenuFor("球");
    shop->BuyWithCoins();
    a.RunFrames(1);
    EXPECT_EQ(a.OnDisk("球"), 1) << "written at the end of the frame of the purchase";
    EXPECT_EQ(a.OnDisk("Coins"), 0);
    a.Restart();
    a.RunFrames(2);
    ItemElement *cell = ShopManager::instance->CellOf("球");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->transform().Find("ItemPurchased")->gameObject().activeSelf());
    EXPECT_EQ(a.game().Coins(), 0);
}

struct PackCase {
    const char *name;
    int id;
    int gems;
    int coinsGained, gemsSpent;
};

// Pack prices and amounts are the scene's labels: bunch +300 for 5, chest +4000 for 45.
const PackCase kPacks[] = {
    {"BunchExactlyEnough", 1, 5, 300, 5},
    {"BunchOneTooFew", 1, 4, 0, 0},
    {"ChestPlenty", 4, 100, 4000, 45},
    {"ChestTooFew", 4, 44, 0, 0},
    {"IdZero", 0, 100, 0, 0},
    {"IdFive", 5, 100, 0, 0},
};

class CoinPacks : public Shop, public ::testing::WithParamInterface<PackCase> {};

TEST_P(CoinPacks, APackIsBoughtWithEnoughGemsOnly) {
    const PackCase &c = GetParam();
    Panels().ShowElement("IAPShopMenu", "MenuUI");
    AdsForGetFree *packs = a.scene().FindObjectOfType<AdsForGetFree>();
    ASSERT_NE(packs, nullptr);
    a.game().SetCoins(10);
    a.game().SetGems(c.gems);
    packs->OnPurchaseCoins(c.id);
    EXPECT_EQ(a.game().Coins(), 10 + c.coinsGained);
    EXPECT_EQ(a.game().Gems(), c.gems - c.gemsSpent);
}

INSTANTIATE_TEST_SUITE_P(Gems, CoinPacks, ::testing::ValuesIn(kPacks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shop, RewardedCurrencyPaysOnlyForAWatchedVideo) {
    Panels().ShowElement("IAPShopMenu", "MenuUI");
    AdsForGetFree *offers = a.scene().FindObjectOfType<AdsForGetFree>();
    ASSERT_NE(offers, nullptr);
    a.game().SetCoins(0);
    a.game().SetGems(0);
    offers->WatchToGetCoins();
    HostBridge::CloseVideo();
    EXPECT_EQ(a.game().Coins(), 0);
    offers->WatchToGetCoins();
    HostBridge::Advance(HostBridge::kSimulatedVideoSeconds + 0.1f);
    EXPECT_EQ(a.game().Coins(), 1588);
    offers->WatchToGetGems();
    HostBridge::Advance(HostBridge::kSimulatedVideoSeconds + 0.1f);
    EXPECT_EQ(a.game().Gems(), 88);
}

TEST_F(Shop, TheInterstitialClockAsksEveryThirtySecondsOnItsFirstFrameOver) {
    Add30AD *clock = a.scene().FindObjectOfType<Add30AD>();
    ASSERT_NE(clock, nullptr);
    clock->addAD = 0.0f;
    HostBridge::Reset();
    auto shows = [] { return std::count(HostBridge::calls().begin(), HostBridge::calls().end(), "Show30s"); };
    a.RunSeconds(29.9f);
    EXPECT_EQ(shows(), 0);
    a.RunSeconds(0.2f);
    EXPECT_EQ(shows(), 1);
    EXPECT_LT(clock->addAD, 0.2f) << "counts again from zero";
    a.RunSeconds(30.0f);
    EXPECT_EQ(shows(), 2);
}

TEST_F(Shop, AScreenAdvertSkipsItsFirstEnablingsWhileOpen) {
    SceneObject &screen = a.scene().CreateObject("Screen");
    JumpSceneOpenAD &ad = screen.AddComponent<JumpSceneOpenAD>();
    ad.gameUI = true;
    ad.isOpen = true;
    ad.indexMax = 2;
    HostBridge::Reset();
    int shown = 0;
    for (int enabling = 1; enabling <= 6; ++enabling) {
        screen.SetActive(false);
        screen.SetActive(true);
        const int now = static_cast<int>(HostBridge::calls().size());
        EXPECT_EQ(now - shown, enabling > 3 ? 1 : 0) << "enabling " << enabling;
        shown = now;
    }
    EXPECT_EQ(HostBridge::calls().back(), "OpenGameUI");
}

}  // namespace
}  // namespace arena
