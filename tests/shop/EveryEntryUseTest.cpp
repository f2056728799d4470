// Every item of the catalogue as a player gets it and uses it on the real arena: owned, picked from the
// item menu's cell, then used at the standing dummy's chest with the item's own gesture (a tap for what
// is thrown and for melee, a held finger for guns, a swipe across the chest for melee that swings on
// one, a finger held at the dummy's feet and lifted for what drops from above, the strike's or the drone's
// own fire button, nothing at all for the rain cloud). Each use costs the dummy health; the spray can,
// which does no harm, paints the dummy instead.
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "items/sky/CloudRain.h"
#include "platform/effects/Paintable.h"
#include "platform/geometry/Texture2D.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "shop/ShopManager.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

enum class Gesture { Tap, Hold, Swipe, Drop, Fling, Stream, Spray, Fire, Rain };

struct UseCase {
    const char *name;      // test name
    const char *itemName;  // the catalogue entry
    Gesture gesture;
};

void PrintTo(const UseCase &c, std::ostream *os) { *os << c.name; }

const UseCase kUses[] = {
    {"Glove", "拳套", Gesture::Tap},         {"Block", "方块", Gesture::Tap},
    {"Ball", "球", Gesture::Tap},            {"Dart", "飞镖", Gesture::Tap},
    {"FryingPan", "平底锅", Gesture::Tap},   {"FryingPanSwipe", "平底锅", Gesture::Swipe},
    {"Pistol", "手枪", Gesture::Hold},       {"Bottle", "瓶子", Gesture::Tap},
    {"Bat", "球棒", Gesture::Tap},           {"BatSwipe", "球棒", Gesture::Swipe},
    {"Brick", "砖块", Gesture::Tap},         {"Knife", "飞刀", Gesture::Tap},
    {"Revolver", "左轮", Gesture::Hold},     {"Sword", "剑", Gesture::Tap},
    {"SwordSwipe", "剑", Gesture::Swipe},    {"Hammer", "锤子", Gesture::Tap},
    {"HammerSwipe", "锤子", Gesture::Swipe}, {"MachineGun", "机枪", Gesture::Hold},
    {"Shotgun", "霰弹枪", Gesture::Hold},    {"Sniper", "狙击枪", Gesture::Hold},
    {"Pebbles", "碎石", Gesture::Drop},      {"BowlingBalls", "保龄球", Gesture::Drop},
    {"Boulders", "巨石", Gesture::Drop},     {"Anvil", "铁砧", Gesture::Drop},
    {"Piano", "钢琴", Gesture::Drop},        {"Nunchaku", "双节棍", Gesture::Swipe},
    {"SlapMachine", "巴掌机", Gesture::Tap},
    {"Grenade", "手榴弹", Gesture::Tap},     {"Printer", "打印机", Gesture::Tap},
    {"Barrel", "爆炸桶", Gesture::Tap},      {"Shurikens", "飞镖星", Gesture::Tap},
    {"TNT", "TNT箱", Gesture::Tap},          {"BallLauncher", "发球器", Gesture::Hold},
    {"NailGun", "射钉枪", Gesture::Hold},    {"C4", "C4炸药", Gesture::Tap},
    {"RocketLauncher", "火箭筒", Gesture::Hold},
    {"ElasticBall", "弹力球", Gesture::Fling},  {"JellyCannon", "果冻炮", Gesture::Tap},
    {"SonicCannon", "声波炮", Gesture::Tap},
    {"WaterHose", "水枪", Gesture::Stream},    {"Flamethrower", "火焰喷射器", Gesture::Stream},
    {"BiohazardGas", "毒气罐", Gesture::Stream}, {"GooGun", "粘液枪", Gesture::Stream},
    {"CoinSprinkler", "金币喷泉", Gesture::Stream},
    {"RedSpray", "红色喷漆", Gesture::Spray},  {"BlueSpray", "蓝色喷漆", Gesture::Spray},
    {"YellowSpray", "黄色喷漆", Gesture::Spray}, {"OrbitalStrike", "轨道打击", Gesture::Fire},
    {"ShockDrone", "电击无人机", Gesture::Fire}, {"RainCloud", "雨云", Gesture::Rain},
};

constexpr const char *kChest = "/Dummy/Rig/CharacterModel/Hips/Spine/Chest";

class EveryEntry : public ::testing::TestWithParam<UseCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        InputSource::Reset();
        InputSource::SetScreenSize(1920, 1080);
        a.RunSeconds(0.5f);
        std::string why;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", why)) << why;
        Run(60);
        ASSERT_EQ(a.game().state, GameState::play);
    }
    void TearDown() override { InputSource::Reset(); }

    // Frames with the dummy's reactions held: a dodge would take it out of the line of use.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (SceneObject *o = a.scene().Find("/Dummy/Reactions"))
                if (Timer *t = o->GetComponent<Timer>()) t->PauseTimer();
            a.RunFrames(1);
        }
    }
    Vector2 Screen(const Vector3 &world) {
        const Vector3 s = Camera::main(a.scene())->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector3 Chest() { return a.scene().Find(kChest)->transform().position(); }

    // As a player picks it: the item-menu button, the page the entry is on, a tap on its cell.
    void Pick(const std::string &itemName) {
        ShopManager *shop = ShopManager::instance;
        ASSERT_NE(shop, nullptr);
        const auto entry = std::find_if(shop->Stuff.items.begin(), shop->Stuff.items.end(),
                                        [&](const Item &e) { return e.itemName == itemName; });
        ASSERT_NE(entry, shop->Stuff.items.end()) << itemName << " is not in the catalogue";
        a.settings().SetInt(itemName, 1);
        std::string why;
        ASSERT_TRUE(UiTree::Click(a.scene(), "PanelLeft/StuffButton", why)) << why;
        Run(1);
        const int page = static_cast<int>(entry - shop->Stuff.items.begin()) / shop->Stuff.elementsPerPanel;
        shop->scrollViewStuff->ScrollTo(page, false);
        Run(1);
        const std::string cell = "Shop/StuffMenu/Card/List/Content/Panel" + std::to_string(page + 1) + "/" + itemName;
        ASSERT_TRUE(UiTree::Click(a.scene(), cell, why)) << why;
        Run(2);
        if (entry->obj.prototype() && entry->obj.prototype()->GetComponent<CloudRain>()) {
            // The cloud stays raining and hands the default item back.
            ASSERT_NE(a.scene().Find(entry->obj.prototype()->name + "(Clone)"), nullptr);
            ASSERT_EQ(StuffHandler::instance->currentStuffObject.name, StuffHandler::instance->defaultStuffObject.name);
            return;
        }
        ASSERT_EQ(StuffHandler::instance->currentStuffObject.name, entry->obj.name);
        ASSERT_EQ(a.game().state, GameState::play);
    }

    void Use(Gesture g) {
        const Vector2 chest = Screen(Chest());
        switch (g) {
        case Gesture::Tap:
            InputSource::PointerDown(1, chest.x, chest.y);
            Run(1);
            InputSource::PointerUp(1, chest.x, chest.y);
            Run(1);
            break;
        case Gesture::Hold:
            // Held just long enough for one shot: the first shot aimed at the chest has to land.
            InputSource::PointerDown(1, chest.x, chest.y);
            Run(2);
            InputSource::PointerUp(1, chest.x, chest.y);
            Run(1);
            break;
        case Gesture::Stream:
            // A stream pays and costs by the many particles that strike: held a second and a half.
            InputSource::PointerDown(1, chest.x, chest.y);
            Run(90);
            InputSource::PointerUp(1, chest.x, chest.y);
            Run(1);
            break;
        case Gesture::Swipe: {
            // Across the chest, left to right, fast enough and long enough to be a swipe.
            const Vector2 from = chest - Vector2(150.0f, 0.0f), to = chest + Vector2(150.0f, 0.0f);
            InputSource::PointerDown(1, from.x, from.y);
            Run(1);
            for (int step = 1; step <= 6; ++step) {
                const Vector2 p = from + (to - from) * (static_cast<float>(step) / 6.0f);
                InputSource::PointerMove(1, p.x, p.y);
                Run(1);
            }
            InputSource::PointerUp(1, to.x, to.y);
            Run(1);
            break;
        }
        case Gesture::Spray:
            InputSource::PointerDown(1, chest.x, chest.y);
            Run(30);
            InputSource::PointerUp(1, chest.x, chest.y);
            Run(1);
            break;
        case Gesture::Fire: {
            // The dummy stands where the aim starts, over the middle of the arena.
            std::string why;
            ASSERT_TRUE(UiTree::Click(a.scene(), "UI/Fire", why)) << why;
            Run(1);
            break;
        }
        case Gesture::Rain:
            break;
        case Gesture::Drop: {
            // Held over the ground at the dummy's feet until what hangs there is above its head, then let go.
            const Vector3 at = Chest();
            const Vector2 feet = Screen({at.x, 0.0f, at.z});
            InputSource::PointerDown(1, feet.x, feet.y);
            Run(1);
            InputSource::PointerMove(1, feet.x, feet.y + 1.0f);
            Run(90);
            InputSource::PointerUp(1, feet.x, feet.y + 1.0f);
            Run(1);
            break;
        }
        case Gesture::Fling: {
            // Held beside the dummy until the ball hangs still, then pulled across it in half a second
            // so the ball, hanging about chest height, is dragged through the chest.
            const Vector3 grip = Chest() + Vector3(0.0f, 0.45f, 0.0f);
            const Vector2 from = Screen(grip - Vector3(1.3f, 0.0f, 0.0f)), to = Screen(grip + Vector3(1.3f, 0.0f, 0.0f));
            InputSource::PointerDown(1, from.x, from.y);
            Run(1);
            InputSource::PointerMove(1, from.x + 1.0f, from.y);
            Run(45);
            for (int step = 1; step <= 30; ++step) {
                const Vector2 p = from + (to - from) * (static_cast<float>(step) / 30.0f);
                InputSource::PointerMove(1, p.x, p.y);
                Run(1);
            }
            Run(20);
            InputSource::PointerUp(1, to.x, to.y);
            Run(1);
            break;
        }
        }
    }

    ArenaGame a;
};

TEST_P(EveryEntry, PickedFromTheMenuAndUsedAtTheChestItCostsTheDummyHealth) {
    const UseCase &c = GetParam();
    Pick(c.itemName);
    if (HasFatalFailure()) return;
    Run(30);  // the menu closes and the view settles, as a player's eye takes that long too
    const float health = a.dummy().health();
    Paintable *skin = a.scene().Find("/Dummy")->GetComponentInChildren<Paintable>();
    ASSERT_NE(skin, nullptr);
    const std::vector<std::uint8_t> clean = skin->texture()->pixels();
    Use(c.gesture);
    Run(120);  // a throw lands, a swing's hit comes, a shot's delayed hit strikes
    if (c.gesture == Gesture::Spray)
        EXPECT_NE(skin->texture()->pixels(), clean) << c.itemName << " sprayed at the chest left no paint on the dummy";
    else
        EXPECT_LT(a.dummy().health(), health) << c.itemName << " used at the chest did the dummy no harm";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryEntry, ::testing::ValuesIn(kUses),
                         [](const auto &info) { return std::string(info.param.name); });

// The table above holds a row for every item the catalogue sells.
TEST(EveryEntryTable, HasARowForEveryCatalogueItem) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunFrames(2);
    ASSERT_NE(ShopManager::instance, nullptr);
    for (const Item &entry : ShopManager::instance->Stuff.items)
        EXPECT_TRUE(std::any_of(std::begin(kUses), std::end(kUses),
                                [&](const UseCase &c) { return entry.itemName == c.itemName; }))
            << entry.itemName << " has no row";
}

}  // namespace
}  // namespace arena
