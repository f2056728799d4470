// Currency flying to the coin and gem icons: the bonus count-up, reward badges, and the landing that
// plays the icon's arrival. Built on a real canvas at a phone-sized screen, with real tweens and frames.
#include "game/UICollectCurrency.h"

#include "game/GameManager.h"
#include "game/UICurrencyIconEffect.h"
#include "game/UIMoveCurrency.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr const char *kUnwritten = "-";  // put in the coin label before each frame to see every write

struct Icon {
    RectTransform *rect = nullptr;
    UICurrencyIconEffect *effect = nullptr;
    Text *label = nullptr;
    Image *glow = nullptr;  // the component switched on while currency flies here
    ParticleSystem *sparkle = nullptr;
};

struct Recording {
    std::vector<std::string> writes;  // every value the coin label was given, in order
    int lastWriteFrame = -1;
    int glowOffFrame = -1;            // first frame after which the coin icon's glow was off
};

/// The HUD icons, the success screen with its coin spawn marker, the reward popup panel, the flyer
/// templates, a game controller holding the totals, and the collector wired to all of them.
class UICollectCurrencyTest : public UiFixture {
protected:
    void SetUp() override {
        Mixer::SetCurrent(&mixer);
        UiFixture::SetUp();
        SetScreen(1280, 720);  // canvas scale 2/3: screen positions off the whole pixels, as on a phone

        SceneObject &speaker = world.Create("Speaker");
        speaker.tag = "AudioSource";
        audio = &speaker.AddComponent<AudioSource>();

        // Off the whole units, as a layout leaves them: where a landing has to be exact, not just near.
        coins = MakeIcon("CoinsIcon", {1503.37f, 957.81f});
        gems = MakeIcon("GemsIcon", {1702.19f, 957.81f});
        success = &Rect("Success", {0, 0}, {1920, 1080});
        spawn = &Rect("CoinSpawn", {960, 430}, {40, 40}, &success->gameObject());
        spawn->pivot = {0.5f, 0.5f};
        popup = &Rect("Popup", {700, 300}, {400, 200});
        popup->pivot = {0.5f, 0.5f};

        // Its own start-up (stages, menus, stored totals) is not under test: only its totals and labels are used.
        game = &world.CreateWith<GameManager>("Game");
        game->SetEnabled(false);
        GameManager::instance = game;
        game->guiCoins = coins.label;
        game->guiGems = gems.label;

        collector = &world.CreateWith<UICollectCurrency>("Collector");
        collector->coinsIcon = &coins.rect->transform();
        collector->gemsIcon = &gems.rect->transform();
        collector->coinsIconEffect = coins.glow;
        collector->gemsIconEffect = gems.glow;
        collector->coinPrefab = Flyer("Coin", false);
        collector->rewardCoinsPrefab = Flyer("RewardCoins", true);
        collector->rewardGemsPrefab = Flyer("RewardGems", true);
        collector->spawnPosSuccess = &spawn->transform();
        collector->popupPanel = &popup->transform();
        Frames(1);
    }
    void TearDown() override {
        GameManager::instance = nullptr;
        UICollectCurrency::instance = nullptr;
        UiFixture::TearDown();
        Mixer::SetCurrent(nullptr);
    }

    Icon MakeIcon(const std::string &name, Vector2 at) {
        Icon icon;
        icon.rect = &Rect(name, at, {80, 80});
        icon.rect->pivot = {0.5f, 0.5f};
        SceneObject &o = icon.rect->gameObject();
        icon.effect = &o.AddComponent<UICurrencyIconEffect>();
        icon.effect->coinSound = std::make_shared<const AudioClip>("clink", 1000, 1, std::vector<float>(5000, 0.0f));
        icon.label = &Rect(name + "Label", {90, 20}, {120, 40}, &o).gameObject().AddComponent<Text>();
        icon.label->text = "0";
        icon.glow = &Panel(name + "Glow", {0, 0}, {80, 80}, &o);
        icon.glow->SetEnabled(false);
        SceneObject &sparkle = world.Create(name + "Sparkle", &o);
        sparkle.SetActive(false);
        icon.sparkle = &sparkle.AddComponent<ParticleSystem>();
        icon.sparkle->playOnAwake = false;
        sparkle.SetActive(true);
        icon.effect->currencyLabel = icon.label;
        icon.effect->particles = icon.sparkle;
        return icon;
    }

    /// A flyer template, left wherever its designer put it; a badge has its amount text on a child.
    Template Flyer(const std::string &name, bool badge) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        RectTransform &rect = proto.AddComponent<RectTransform>();
        rect.sizeDelta = {60, 60};
        rect.anchoredPosition = {-321, 77};
        proto.AddComponent<Image>();
        proto.AddComponent<UIMoveCurrency>();
        if (badge) {
            SceneObject &amount = SceneBuilder(scene()).CreatePrototype("Amount", &proto.transform());
            amount.AddComponent<RectTransform>();
            amount.AddComponent<Text>().text = "+0";
        }
        return Template{"ui/" + name, Ref<SceneObject>(proto)};
    }

    static Vector2 PivotOnScreen(const RectTransform &rt) {
        const UiRect r = rt.screenRect();
        return r.min() + Vector2::Scale(r.size(), rt.pivot);
    }
    std::vector<UIMoveCurrency *> Flyers() { return scene().FindObjectsOfType<UIMoveCurrency>(); }

    void SetTotals(int coinTotal, int gemTotal) {
        game->currency.coins = coinTotal;
        game->currency.gems = gemTotal;
    }

    Recording Record(int frames) {
        Recording r;
        for (int f = 0; f < frames; ++f) {
            coins.label->text = kUnwritten;
            Frames(1);
            if (coins.label->text != kUnwritten) {
                r.writes.push_back(coins.label->text);
                r.lastWriteFrame = f;
            }
            if (r.glowOffFrame < 0 && !coins.glow->enabled()) r.glowOffFrame = f;
        }
        return r;
    }

    NullMixer mixer;
    AudioSource *audio = nullptr;
    Icon coins, gems;
    RectTransform *success = nullptr, *spawn = nullptr, *popup = nullptr;
    GameManager *game = nullptr;
    UICollectCurrency *collector = nullptr;
};

std::vector<std::string> Counting(int from, int step, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(std::to_string(from + i * step));
    return out;
}

TEST_F(UICollectCurrencyTest, BonusCountsUpInTenEqualStepsThenShowsTheExactTotal) {
    struct Case {
        int before, bonus;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {100, 25, {"102", "104", "106", "108", "110", "112", "114", "116", "118", "120", "125"}},
        {100, 5, {"100", "100", "100", "100", "100", "100", "100", "100", "100", "100", "105"}},  // step 0
        {7, 39, {"10", "13", "16", "19", "22", "25", "28", "31", "34", "37", "46"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("bonus " + std::to_string(c.bonus) + " on " + std::to_string(c.before));
        SetTotals(c.before + c.bonus, 10);  // the payer has already added the bonus
        coins.sparkle->Stop(true);
        collector->CollectEffect(c.bonus);

        // The first coin leaves at once, from the marker, under the marker's parent, at full size.
        EXPECT_EQ(collector->coinsToCollect, c.bonus);
        EXPECT_TRUE(coins.glow->enabled());
        const std::vector<UIMoveCurrency *> first = Flyers();
        ASSERT_EQ(first.size(), 1u);
        const RectTransform &coin = *first[0]->GetComponent<RectTransform>();
        EXPECT_EQ(coin.transform().parent(), &success->transform());
        EXPECT_EQ(coin.transform().localScale(), Vector3::one);
        EXPECT_LT((PivotOnScreen(coin) - PivotOnScreen(*spawn)).magnitude(), 1e-2f);

        const Recording r = Record(150);
        EXPECT_EQ(r.writes, c.writes);
        EXPECT_EQ(r.glowOffFrame, r.lastWriteFrame);  // the glow goes with the final refresh, not before
        EXPECT_TRUE(Flyers().empty());
        EXPECT_EQ(spawn->transform().localScale(), Vector3::one);
        EXPECT_EQ(coins.rect->transform().localScale(), Vector3::one);
        EXPECT_TRUE(coins.sparkle->isPlaying());
        EXPECT_EQ(gems.label->text, "10");
    }
}

TEST_F(UICollectCurrencyTest, SecondCollectStopsTheFirstAndCountsFromTheNewTotal) {
    SetTotals(125, 10);
    collector->CollectEffect(25);
    Frames(20);  // three coins (102, 104, 106) are on their way
    EXPECT_EQ(Flyers().size(), 3u);

    SetTotals(155, 10);
    collector->CollectEffect(30);
    const Recording r = Record(150);
    std::vector<std::string> expected = {"102", "104", "106"};
    for (const std::string &s : Counting(125, 3, 10)) expected.push_back(s);
    expected.push_back("155");
    EXPECT_EQ(r.writes, expected);
    // The first count's own ending would have switched the glow off while the second still ran.
    EXPECT_EQ(r.glowOffFrame, r.lastWriteFrame);
    EXPECT_TRUE(Flyers().empty());
    EXPECT_EQ(spawn->transform().localScale(), Vector3::one);
}

struct RewardCase {
    const char *currencyType;
    bool flies;
    bool toGems;
};

class UIRewardEffectTest : public UICollectCurrencyTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(UIRewardEffectTest, BadgeReadingTheGainFliesToItsIconWhichThenShowsTheTotal) {
    const RewardCase &c = GetParam();
    SetTotals(125, 15);  // the gems just went from 10 to 15, the coins stay
    coins.label->text = "120";
    gems.label->text = "10";
    const int objectsBefore = scene().objectCount();
    collector->RewardEffect(c.currencyType, 5, "+5");

    if (!c.flies) {
        Frames(100);
        EXPECT_EQ(scene().objectCount(), objectsBefore);
        EXPECT_FALSE(coins.glow->enabled());
        EXPECT_FALSE(gems.glow->enabled());
        EXPECT_EQ(coins.label->text, "120");
        EXPECT_EQ(gems.label->text, "10");
        return;
    }
    const Icon &to = c.toGems ? gems : coins;
    const Icon &other = c.toGems ? coins : gems;
    const std::string total = c.toGems ? "15" : "125";
    const std::string untouched = other.label->text;

    const std::vector<UIMoveCurrency *> flying = Flyers();
    ASSERT_EQ(flying.size(), 1u);
    SceneObject &badge = flying[0]->gameObject();
    Ref<SceneObject> alive(badge);
    EXPECT_EQ(badge.name, c.toGems ? "RewardGems(Clone)" : "RewardCoins(Clone)");
    EXPECT_EQ(badge.transform().parent(), &popup->transform());
    EXPECT_EQ(badge.GetComponentInChildren<Text>()->text, "+5");
    EXPECT_LT((PivotOnScreen(*badge.GetComponent<RectTransform>()) - PivotOnScreen(*popup)).magnitude(), 1e-2f);
    EXPECT_TRUE(to.glow->enabled());
    EXPECT_FALSE(other.glow->enabled());

    world.RunSeconds(1.3f);
    ASSERT_TRUE(alive);
    EXPECT_NE(to.label->text, total);
    EXPECT_EQ(audio->playingOneShots(), 0);
    const float scale = badge.transform().localScale().x;
    EXPECT_LT(scale, 0.5f);
    EXPECT_GT(scale, UIMoveCurrency::kArrivalScale);

    world.RunSeconds(0.2f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(to.label->text, total);
    EXPECT_EQ(other.label->text, untouched);
    EXPECT_EQ(audio->playingOneShots(), 1);
    EXPECT_TRUE(to.sparkle->isPlaying());
    EXPECT_FALSE(other.sparkle->isPlaying());
    EXPECT_TRUE(to.glow->enabled());  // nothing ends a reward's glow
}

INSTANTIATE_TEST_SUITE_P(CurrencyTexts, UIRewardEffectTest,
                         ::testing::Values(RewardCase{"gems", true, true}, RewardCase{"coins", true, false},
                                           RewardCase{"Gems", false, false}, RewardCase{"COINS", false, false},
                                           RewardCase{"coin", false, false}, RewardCase{"", false, false}));

TEST_F(UICollectCurrencyTest, FlyerEasesInAndLandsOnlyWhereTheIconIs) {
    RectTransform &flyerRect = Rect("Flyer", {200, 200}, {40, 40});
    UIMoveCurrency &flyer = flyerRect.gameObject().AddComponent<UIMoveCurrency>();
    Ref<SceneObject> alive(flyerRect.gameObject());
    const Vector2 start = PivotOnScreen(flyerRect);
    const Vector2 dest = PivotOnScreen(*coins.rect);
    coins.label->text = "7";
    flyer.MoveTo(&coins.rect->transform(), 0.4f, "42");

    Frames(12);  // halfway in time: a quadratic ease-in has covered about a quarter of the way
    const float along = (PivotOnScreen(flyerRect) - start).magnitude() / (dest - start).magnitude();
    EXPECT_GT(along, 0.15f);
    EXPECT_LT(along, 0.32f);

    // The icon steps aside before the coin gets there: the coin ends where the icon was and waits.
    coins.rect->anchoredPosition.x += 300.0f;
    Frames(30);
    ASSERT_TRUE(alive);
    EXPECT_LT((PivotOnScreen(flyerRect) - dest).magnitude(), 1e-2f);
    EXPECT_NEAR(flyerRect.transform().localScale().x, UIMoveCurrency::kArrivalScale, 1e-6f);
    EXPECT_EQ(coins.label->text, "7");
    EXPECT_EQ(audio->playingOneShots(), 0);

    coins.rect->anchoredPosition.x -= 300.0f;
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(coins.label->text, "42");
    EXPECT_EQ(audio->playingOneShots(), 1);
    EXPECT_TRUE(coins.sparkle->isPlaying());
    Frames(10);  // the punch is over and the icon back at its size
    EXPECT_EQ(coins.rect->transform().localScale(), Vector3::one);
}

/// The collector as scene data wires it: the effect fields name a component, and flyers or icons
/// that cannot play their part are scene faults.
class UICollectCurrencySceneData : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        ComponentRegistry::Register<UICollectCurrency>();
        ComponentRegistry::Register<UIMoveCurrency>();
        ComponentRegistry::Register<UICurrencyIconEffect>();
        root = std::filesystem::temp_directory_path() / ("arena-currency-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "scene");
        std::filesystem::create_directories(root / "templates" / "ui");
        Write("templates/ui/coin.json",
              R"({ "name": "Coin", "components": [ { "type": "RectTransform" }, { "type": "UIMoveCurrency" } ] })");
        Write("templates/ui/still.json", R"({ "name": "Still", "components": [ { "type": "RectTransform" } ] })");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string &file, const std::string &text) { std::ofstream(root / file) << text; }

    /// A canvas with both icons (the coin icon glows through a child image) and the collector.
    bool Load(Scene &scene, const std::string &coinPrefab, const std::string &gemsIconComponents,
              const std::string &coinsEffect) {
        Write("scene/test.json", R"({ "objects": [
          { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "CoinsIcon", "components": [ { "type": "RectTransform" }, { "type": "UICurrencyIconEffect" } ],
              "children": [ { "name": "Glow", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
            { "name": "GemsIcon", "components": [ { "type": "RectTransform" }, { "type": "Image" } )" +
                                     gemsIconComponents + R"( ] } ] },
          { "name": "Collector", "components": [ { "type": "UICollectCurrency",
              "coinsIcon": "/UI/CoinsIcon", "gemsIcon": "/UI/GemsIcon", "coinsIconEffect": )" +
                                     coinsEffect + R"(,
              "coinPrefab": ")" + coinPrefab + R"(",
              "rewardCoinsPrefab": "ui/coin", "rewardGemsPrefab": "ui/coin" } ] } ] })");
        return SceneLoader(root).Load(scene, "test", faults);
    }

    std::filesystem::path root;
    LoadFaults faults;
};

TEST_F(UICollectCurrencySceneData, EffectFieldNamesAComponentOnTheIcon) {
    TestScene world;
    ASSERT_TRUE(Load(world.scene(), "ui/coin", R"(, { "type": "UICurrencyIconEffect" })",
                     R"({ "ref": "/UI/CoinsIcon/Glow", "component": "Image" })"))
        << (faults.empty() ? "" : faults[0].ToString());
    const UICollectCurrency *collector = world.scene().FindObjectOfType<UICollectCurrency>();
    ASSERT_NE(collector, nullptr);
    const SceneObject *glow = world.scene().Find("UI/CoinsIcon/Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(collector->coinsIconEffect.Get(), glow->GetComponent<Image>());
    EXPECT_EQ(collector->gemsIconEffect.Get(), nullptr);
}

TEST_F(UICollectCurrencySceneData, PartsThatCannotPlayTheirRoleAreFaults) {
    struct Case {
        const char *what, *coinPrefab, *gemsIconComponents, *coinsEffect, *faultField;
    };
    const char *withEffect = R"(, { "type": "UICurrencyIconEffect" })";
    const char *glow = R"({ "ref": "/UI/CoinsIcon/Glow", "component": "Image" })";
    const Case cases[] = {
        {"coin without a mover", "ui/still", withEffect, glow, "coinPrefab"},
        {"gem icon without an arrival", "ui/coin", "", glow, "gemsIcon"},
        {"effect on the other icon", "ui/coin", withEffect, R"({ "ref": "/UI/GemsIcon", "component": "Image" })",
         "coinsIconEffect"},
        {"effect naming no component", "ui/coin", withEffect, R"("/UI/CoinsIcon/Glow")", "coinsIconEffect"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        faults.clear();
        TestScene world;
        EXPECT_FALSE(Load(world.scene(), c.coinPrefab, c.gemsIconComponents, c.coinsEffect));
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0].ToString());
        EXPECT_EQ(faults[0].component, "UICollectCurrency");
        EXPECT_EQ(faults[0].field, c.faultField);
    }
}

}  // namespace
}  // namespace arena
